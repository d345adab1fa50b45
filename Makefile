# Thin wrapper over the CMake presets. Each target installs the Debian
# packages it needs first (scripts/install-deps GROUP): `run` only what the
# program needs, `check` the whole development toolchain.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20
# The nested makes of cmake --build need not announce their folders.
MAKEFLAGS += --no-print-directory
PRINTOUT_FUZZ_SECONDS ?= 10
PROGRAM_FUZZ_SECONDS ?= 30

.PHONY: run check deps deps-run deps-package deps-web deps-check configure configure-tests build \
        tests asan fuzz web serve bench package clean

# Builds the program and the printout converter, and runs the program; ARGS
# are passed on (make run ARGS=--help).
run: configure
	cmake --build --preset release -j $(JOBS) --target slidercrank slidercrank-printout
	@scripts/run ./build/slidercrank $(ARGS)

check: tests asan fuzz web tests/web/node_modules/.package-lock.json
	@scripts/check $(FUZZ_SECONDS) $(PRINTOUT_FUZZ_SECONDS) $(PROGRAM_FUZZ_SECONDS)

deps: deps-check
deps-run:
	@scripts/install-deps run
deps-package:
	@scripts/install-deps package
deps-web:
	@scripts/install-deps web
deps-check:
	@scripts/install-deps check

# The release build as configured so far: the program alone in a fresh tree,
# with the tests and benchmarks once `make check` (or configure-tests) has
# turned them on.
configure: deps-run
	cmake --preset release >/dev/null

configure-tests: deps-check
	cmake --preset release -DSC_TESTS=ON >/dev/null

build: configure
	cmake --build --preset release -j $(JOBS)

tests: configure-tests
	cmake --build --preset release -j $(JOBS)

asan: deps-check
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

fuzz: deps-check
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_parse_real fuzz_printout
	mkdir -p build-fuzz/corpus build-fuzz/corpus_printout

# build/slidercrank_<version>_<arch>.deb
package: deps-package configure
	cmake --build --preset release -j $(JOBS)
	cmake --build --preset release --target package

# The program in a web page: build-web/ holds the page (index.html and its
# files, slidercrank.js, slidercrank.wasm) to be served as static files, and
# slidercrank.html, the same in one file; the build ends with what a browser
# downloads. The page's icon is the program's, drawn by the native build;
# its QR codes come from an npm package pinned in tests/web. It also writes
# slidercrank-scorm.zip, the page as a SCORM 1.2 package.
web: deps-web configure tests/web/node_modules/.package-lock.json
	cmake --build --preset release -j $(JOBS) --target sc_icon
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

# Serves build-web/ to the local network for a class (PORT=8000 by default).
serve: web
	@scripts/serve build-web

# The Node packages of the web page's test, from the lock file.
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund

bench: tests
	./build/benchmarks

clean:
	rm -rf build build-asan build-fuzz build-web tests/web/node_modules
