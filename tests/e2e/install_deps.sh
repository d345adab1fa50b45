#!/usr/bin/env bash
# scripts/install-deps before it installs: it names the missing packages,
# lists what apt will install with them and the download and installed
# sizes, and on a terminal asks, installing on yes (or Enter) and nothing on
# no; without a terminal, in CI and with -y it installs without asking. apt
# and dpkg are stand-ins here that record what they are asked, with one
# package of the run group missing; the terminal is script(1)'s.
# Usage: bash install_deps.sh PROGRAM (unused)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v script >/dev/null || { echo "SKIP: script(1) is not installed"; exit 77; }

# The stand-ins: every package but libpng-dev is installed; apt would bring
# libpng's library with it.
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
for last; do :; done
[ "$last" = libpng-dev ] && exit 1
printf 'install ok installed'
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >>"$STUB_LOG"
case " $* " in
  *" -s "*) printf 'Inst libpng16-16 (1.6.39-2 Debian:12/stable [amd64])\nInst libpng-dev (1.6.39-2 Debian:12/stable [amd64])\n' ;;
esac
EOF
cat >"$work/bin/apt-cache" <<'EOF'
#!/bin/sh
printf 'Package: libpng16-16\nVersion: 1.6.39-2\nInstalled-Size: 1024\nSize: 1048576\n\n'
printf 'Package: libpng-dev\nVersion: 1.6.39-2\nInstalled-Size: 2048\nSize: 2097152\n\n'
EOF
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
chmod +x "$work/bin/"*

# try NAME ANSWER [ARGUMENTS...]: install-deps run on a terminal (ANSWER typed
# there; "-" for no terminal), its output in NAME.out, apt's calls in NAME.log;
# outside CI unless $ci is set.
ci=
try() {
  local name=$1 answer=$2
  shift 2
  export STUB_LOG=$work/$name.log
  : >"$STUB_LOG"
  local command=(env -u CI ${ci:+CI=$ci} "$root/scripts/install-deps" "$@" run)
  set +e
  if [ "$answer" = - ]; then
    PATH="$work/bin:$PATH" "${command[@]}" </dev/null >"$work/$name.out" 2>&1
  else
    printf '%s\n' "$answer" | PATH="$work/bin:$PATH" script -qec "$(printf '%q ' "${command[@]}")" /dev/null \
      >"$work/$name.tty" 2>&1
  fi
  status=$?
  [ ! -e "$work/$name.tty" ] || tr -d '\r' <"$work/$name.tty" >"$work/$name.out"
  set -e
}
asked() { grep -q 'Install them? \[Y/n\]' "$work/$1.out"; }
installed() { grep -q '^apt-get install -y -q --no-install-recommends libpng-dev$' "$work/$1.log"; }
# expect NAME ASKED INSTALLED: whether the run asked, and installed (and then
# ended with status 0).
expect() {
  local name=$1 want_asked=$2 want_installed=$3 got_asked=no got_installed=no
  if asked "$name"; then got_asked=yes; fi
  if installed "$name"; then got_installed=yes; fi
  [ "$got_asked" = "$want_asked" ] || fail "$name: asked $got_asked, not $want_asked: $(cat "$work/$name.out")"
  [ "$got_installed" = "$want_installed" ] || fail "$name: installed $got_installed, not $want_installed: $(cat "$work/$name.out")"
  if [ "$want_installed" = yes ]; then
    [ "$status" -eq 0 ] || fail "$name: status $status: $(cat "$work/$name.out")"
  else
    [ "$status" -ne 0 ] || fail "$name: status 0 with nothing installed"
  fi
}

# The list and the sizes come first, whatever follows.
try no n
grep -q 'missing for run: libpng-dev$' "$work/no.out" || fail "the missing package is not named: $(cat "$work/no.out")"
grep -q '^  libpng16-16 libpng-dev' "$work/no.out" || fail "what apt installs is not listed: $(cat "$work/no.out")"
grep -q '^  2 packages: 3.0 MiB to download, 3.0 MiB once installed' "$work/no.out" ||
  fail "no sizes: $(cat "$work/no.out")"
expect no yes no
try yes y
expect yes yes yes
try enter ''
expect enter yes yes

# Without asking.
try pipe -
expect pipe no yes
ci=true try ci n
expect ci no yes
try flag n -y
expect flag no yes

echo "PASS: install-deps lists the packages and sizes, asks on a terminal, and not in CI, without one or with -y"
