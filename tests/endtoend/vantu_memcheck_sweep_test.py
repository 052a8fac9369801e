#!/usr/bin/python3
"""Runs the parts of vantu_memcheck_sweep.py (connects by each credential kind, parameters of each C
type, fetches on pages and over the storage read path, catalog functions, SQLGetInfo and
SQLColAttribute over every code, attributes and descriptors, failing statements, broken pages and
streams, and cancels from a second thread) through unixODBC under valgrind's memcheck, against the
stand-in in its default universe. Each part ends without a memcheck error and with status 0; nine
rounds of connect, statements and disconnect over the storage read path lose no more memory than
one. Exit 77 without valgrind or a namespace.

    vantu_memcheck_sweep_test.py <driver library> <messages folder> <suppressions> [part...]
"""
import os
import re
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CLIENT = os.path.join(HERE, "vantu_memcheck_sweep.py")
DSN = "vantumc"
PARTS = ["catalog", "repeat", "connect", "params", "pages", "storage", "info", "attrs", "failures"]


def main():
    if not shutil.which("valgrind"):
        print("SKIP: no valgrind")
        sys.exit(77)
    status = v.in_default_universe(sys.argv)
    if status is not None:
        sys.exit(status)
    driver, messages, suppressions = sys.argv[1:4]
    parts = sys.argv[4:] or PARTS
    run = v.start_standin(time_limit=2400)
    setup = None
    failures = []
    try:
        setup = v.Setup(driver, messages, DSN, v.standin_keys(run))
        env = dict(setup.env(), SWEEP_INFO=run.line, SWEEP_DSN=DSN, PYTHONMALLOC="malloc")
        memcheck = ["valgrind", "-q", "--error-exitcode=99", "--track-origins=yes", "--num-callers=40",
                    "--suppressions=" + suppressions]
        if os.environ.get("SWEEP_PLAIN"):  # the same calls without valgrind
            memcheck = []

        def one(part):
            done = subprocess.run(memcheck + ["/usr/bin/python3", CLIENT, part], env=env, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, timeout=2000)
            return part, done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8",
                                                                                                     "replace")

        def lost(count):
            """Bytes definitely and indirectly lost by a run of count connections of count rounds each."""
            leaks = [m for m in memcheck if m != "-q"] + ["--leak-check=summary"]
            keys = dict(env, SWEEP_REPEAT=str(count), SWEEP_TABLE="generated.rows_23_seed_3",
                        SWEEP_KEYS=";HTAPI_ActivationThreshold=1;RowsFetchedPerBlock=2")
            done = subprocess.run(leaks + ["/usr/bin/python3", CLIENT, "repeat"], env=keys, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, timeout=2000)
            errors = done.stderr.decode("utf-8", "replace")
            sizes = re.findall(r"(definitely|indirectly) lost: ([\d,]+) bytes", errors)
            if done.returncode != 0 or len(sizes) != 2:
                return "repeat %d: status %d\n%s" % (count, done.returncode, errors[-6000:])
            return sum(int(n.replace(",", "")) for _, n in sizes)

        def report(part, status, out, errors):
            print("== %s: status %d" % (part, status))
            sys.stdout.flush()
            if status != 0:
                failures.append("%s: status %d\n%s\n%s" % (part, status, out[-3000:], errors[-20000:]))
        # The failing statements set canned answers of the stand-in: they run after the others.
        with ThreadPoolExecutor(int(os.environ.get("SWEEP_JOBS", "4"))) as pool:
            # Leaks that grow with statements and connections: a short run and a longer one lose as much.
            if "repeat" in parts and memcheck:
                short, long = pool.submit(lost, 1), pool.submit(lost, 3)
            for result in pool.map(one, [p for p in parts if p not in ("failures", "repeat")]):
                report(*result)
            if "repeat" in parts and memcheck:
                short, long = short.result(), long.result()
                if not isinstance(short, str) and not isinstance(long, str) and long > short:
                    # A busy machine can add a one-off loss to either run; a leak comes back. The
                    # least of two runs of each.
                    again = pool.submit(lost, 1), pool.submit(lost, 3)
                    retried = again[0].result(), again[1].result()
                    print("== repeat: %r bytes lost by 1 round, %r by 9; again %r and %r" % ((short, long) + retried))
                    if not any(isinstance(r, str) for r in retried):
                        short, long = min(short, retried[0]), min(long, retried[1])
                print("== repeat: %r bytes lost by 1 round, %r by 9" % (short, long))
                if isinstance(short, str) or isinstance(long, str) or long > short:
                    failures.append("repeat: %r bytes lost by 1 round, %r by 9" % (short, long))
        if "failures" in parts:
            report(*one("failures"))
    finally:
        run.stop()
        if setup:
            setup.remove()
    if failures:
        v.fail("\n".join(failures))
    print("PASS")


if __name__ == "__main__":
    main()
