#!/usr/bin/env python3
"""Runs the program (best the sanitizer build) headless again and again with a
random mix of settings and random keys, for a number of seconds, and checks
every run: the exit status is one the program defines, no sanitizer report is
written, a trace (when one was asked for and the settings were good) ends with
"exit STATUS", a GIF ends with its trailer, and nothing is created in /dev.

Usage: whole_program.py PROGRAM SECONDS [SEED]
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

STATUSES = {1, 2, 106, 152, 159, 160, 162, 200, 205, 207, 255}
RUN_SECONDS = 15

VALUES = ["1", "2", "0.2", "0.5", "-0.2", "1.5", "0.1", "0", "-1", "3", "1e38", "1e-40", "7.", ".5", "1,5",
          "abc", "", "   ", "1e$A", "2e38", "0.025", "100", "1e8", "3e7", "-0.0", "1e-3", "+2", "--5"]


def keys(rng):
    """A key stream: the title's Enter, values, answers, noise."""
    out = ["\r"]
    for _ in range(rng.randint(0, 3)):
        values = [rng.choice(VALUES) for _ in range(10)]
        if rng.random() < 0.7:  # mostly a mechanism that moves for a short time
            values = ["1", "2", "0.2", "0.5", "-0.2", "1.5", rng.choice(["0.1", "1e8", "0"]), rng.choice(["1", "0"]),
                      rng.choice(["0.3", "0.5", "0", "2"]), rng.choice(["0.1", "0.05", "0.2"])]
            if rng.random() < 0.15:  # a long run: stopped by SIGTERM, with or without the overlay
                values[7] = rng.choice(["0", "0.5", "1"])
                values[8] = rng.choice(["1e38", "1e8", "100000"])
        for v in values:
            out.append(v + rng.choice(["\r", "\n", "\r\n"]))
        out.append(rng.choice(["\r", "\x1b", "y", "\x00\x3b"]))  # the confirmation
        out.append(rng.choice(["\r", "\x1b", "n", "\x03"]))      # the print question
        out.append(rng.choice(["\r", "\x1b", "x"]))              # the final question
    if rng.random() < 0.2:
        out.append("".join(chr(rng.randint(0, 255)) for _ in range(rng.randint(1, 40))))
    if rng.random() < 0.1:
        out.append(rng.choice(VALUES) * 80 + "\r")
    data = "".join(out).encode("latin-1")
    if rng.random() < 0.1:
        data += bytes(rng.randint(0x80, 0xFF) for _ in range(5))  # broken UTF-8
    return data


def settings(rng, work):
    """A random mix of settings, good and malformed, some outputs shared."""
    env = {"SLIDERCRANK_VIDEO": "headless"}
    files = ["out1", "out2", "sub/out3", "missing/out4", "/dev/null", "lnk", "dir"]
    folders = ["d1", "d2", "sub", "new1", "new1", "out1", "missing/new"]
    def pick(choices):
        return rng.choice(choices)
    if rng.random() < 0.9:
        env["SLIDERCRANK_PRINTER"] = pick(files + ["lpt", "lpt", "/dev/full"])
    for name in ("TRACE", "CSV"):
        if rng.random() < 0.5:
            env["SLIDERCRANK_" + name] = pick(files + [name.lower()])
    for name in ("SNAPSHOTS", "FRAMES", "GIF"):
        if rng.random() < 0.3:
            env["SLIDERCRANK_" + name] = pick(folders)
    if rng.random() < 0.3:
        env["SLIDERCRANK_PACE"] = pick(["refresh", "realtime", "25", "0.5", "1000", "0", "1e2", "", "x"])
    if rng.random() < 0.1:
        env["SLIDERCRANK_SCALE"] = pick(["1", "2", "17", "0", "a"])
    if rng.random() < 0.05:
        env["SLIDERCRANK_VIDEO"] = pick(["window", "bad", ""])
    if rng.random() < 0.4:
        env["SLIDERCRANK_VECTORS"] = pick(["off", "velocities", "accelerations", "both", "both,centre",
                                           "velocities,centre", "off,centre", "centre", "Both", ""])
    if rng.random() < 0.3:
        env["SLIDERCRANK_PATHS"] = pick(["on", "off", "yes"])
    return env


SEEN = {}


def check_run(program, rng, n):
    work = tempfile.mkdtemp(prefix="sc-fuzz-")
    try:
        for d in ("d1", "d2", "sub", "dir"):
            os.makedirs(os.path.join(work, d))
        open(os.path.join(work, "out1"), "w").close()
        os.symlink("/dev/sc-fuzz-probe", os.path.join(work, "lnk"))
        env = dict(os.environ)
        env.update(settings(rng, work))
        data = keys(rng)
        # A run that goes on (a final time far beyond what its step reaches,
        # with or without the overlay's look over the run before it) is
        # stopped with SIGTERM, which must end it within 2 s with 255; some
        # are stopped early, in their first seconds.
        problems = []
        p = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             cwd=work, env=env)
        patience = RUN_SECONDS if rng.random() < 0.5 else rng.uniform(0.5, 2)
        try:
            out, err_bytes = p.communicate(data, timeout=patience)
        except subprocess.TimeoutExpired:
            p.terminate()
            try:
                out, err_bytes = p.communicate(timeout=2)
                if p.returncode != 255:
                    problems.append(f"status {p.returncode} after SIGTERM")
            except subprocess.TimeoutExpired:
                p.kill()
                out, err_bytes = p.communicate()
                problems.append("SIGTERM did not end it within 2 s")
        r = subprocess.CompletedProcess(p.args, p.returncode, out, err_bytes)
        SEEN[r.returncode] = SEEN.get(r.returncode, 0) + 1
        if r.returncode not in STATUSES:
            problems.append(f"status {r.returncode}")
        err = r.stderr.decode("utf-8", "replace")
        if "Sanitizer" in err or "runtime error:" in err:
            problems.append("sanitizer report:\n" + err[:3000])
        trace = env.get("SLIDERCRANK_TRACE")
        if trace and r.returncode != 2 and trace not in ("/dev/null", "lnk") and os.path.isfile(os.path.join(work, trace)):
            with open(os.path.join(work, trace), "rb") as f:
                lines = f.read().splitlines()
            if lines and lines[-1].split(b" ", 1)[-1] != f"exit {r.returncode}".encode():
                problems.append(f"trace ends with {lines[-1][:80]!r}")
        gif = env.get("SLIDERCRANK_GIF")
        if gif and os.path.isdir(os.path.join(work, gif)):
            for name in os.listdir(os.path.join(work, gif)):
                if name.endswith(".gif"):
                    with open(os.path.join(work, gif, name), "rb") as f:
                        body = f.read()
                    if body and body[-1:] != b";":
                        problems.append(f"{name} has no trailer")
        if os.path.exists("/dev/sc-fuzz-probe"):
            problems.append("a file was created in /dev")
            os.unlink("/dev/sc-fuzz-probe")
        if problems:
            print(f"run {n}: settings {sorted((k, v) for k, v in env.items() if k.startswith('SLIDERCRANK_'))}")
            print(f"  keys {data!r}")
            for p in problems:
                print("  " + p)
            return False
        return True
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    program, seconds = os.path.realpath(sys.argv[1]), float(sys.argv[2])
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else int(time.time())
    rng = random.Random(seed)
    end = time.monotonic() + seconds
    runs = failures = 0
    while time.monotonic() < end:
        runs += 1
        if not check_run(program, rng, runs):
            failures += 1
    statuses = ", ".join(f"{k}: {v}" for k, v in sorted(SEEN.items()))
    print(f"whole program: {runs} runs in {seconds:.0f} s (seed {seed}), {failures} failed; statuses {statuses}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
