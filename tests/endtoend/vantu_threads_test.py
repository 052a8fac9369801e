#!/usr/bin/python3
"""Threads at once on the warehouse driver against the stand-in, with the driver loaded directly and
through unixODBC (Threading = 0, so that the calls reach the driver together):
- each thread on its own connection, or on its own statement of one connection, reads a seeded result
  of its own: every row comes, and the checksum of its cells is the stand-in's; a refused statement
  then leaves on each thread's statement the record that names its own table and no other's;
- a cancel of one of those statements from another thread ends that statement's read alone (HY008,
  or its whole result when it came first), and the others' results are whole;
- threads that fetch from one shared statement read every row array of its result once between them;
- statements allocated and freed on one thread while another switches the connection's asynchronous
  mode and sets its row limit, which the connection hands to each of its statements, and a third sets
  the row limit of one statement itself, none of them waiting for another (a statement being freed
  hears of no change);
- statements allocated and freed on eight connections while each connection's row limit changes, which
  reaches a statement while it is still being made;
- after each round past the first two, once every handle of the round is freed, the process holds as
  many descriptors as after the second and about as much memory (the allocator kept to one arena and
  small pools): 1000 connect, query and disconnect cycles on one
  environment, and cycles that each take a new environment (the driver torn down and made again).
With --storage the reads go over the storage read path, in the stand-in's namespace (the default
universe), and every thread's result comes from a read stream.

    vantu_threads_test.py <driver library> <messages folder> <vantu_threads program> [--storage]
"""
import os
import re
import subprocess
import sys

import vantu_dm as v

DSN = "vantuthreads"
STORAGE = "--storage" in sys.argv
ARRAY = 500  # the program's row array
# The allocator's own retention stays small and steady, so the levels of the rounds compare.
ALLOCATOR = {"MALLOC_ARENA_MAX": "1", "MALLOC_MMAP_THRESHOLD_": "131072", "MALLOC_TRIM_THRESHOLD_": "131072"}
# Memory in use a round may hold past the first round's level, in KB.
SLACK_KB = 2 * 1024

# (what, through unixODBC, case, threads, rows, seed, rounds)
CASES = [
    ("own connections, loaded directly", False, "connections", 16, 20000, 100, 3),
    ("own connections through unixODBC", True, "connections", 16, 20000, 200, 3),
    ("own statements of one connection, loaded directly", False, "statements", 12, 20000, 300, 3),
    ("own statements of one connection through unixODBC", True, "statements", 12, 20000, 400, 3),
    ("a cancel beside the others' reads, loaded directly", False, "cancel", 8, 100000, 500, 3),
    ("a cancel beside the others' reads through unixODBC", True, "cancel", 8, 100000, 600, 3),
    ("one statement fetched by every thread, loaded directly", False, "shared", 8, 100000, 700, 3),
]
CYCLES = [
    ("connect cycles on one environment", False, "cycles", 200, 1, 0, 5),
    ("connect cycles, each in a new environment", False, "envcycles", 100, 1, 0, 3),
    ("statements freed beside changes of the connection's asynchronous mode, loaded directly", False,
     "attributes", 20000, 1, 0, 1),
    ("statements freed beside changes of the connection's asynchronous mode through unixODBC", True,
     "attributes", 20000, 1, 0, 1),
    ("statements allocated beside changes of the connection's row limit, loaded directly", False,
     "inheriting", 10000, 1, 0, 1),
]
STORAGE_CASES = [
    ("own connections, loaded directly", False, "connections", 16, 30000, 800, 3),
    ("own statements of one connection through unixODBC", True, "statements", 12, 30000, 900, 3),
    ("a cancel beside the others' reads, loaded directly", False, "cancel", 8, 100000, 1000, 3),
]


def run_case(run, setup, program, driver, case, errors):
    what, managed, name, threads, rows, seed, rounds = case
    keys = dict(v.STORAGE_ROAD, RowsFetchedPerBlock=10000) if STORAGE else v.PAGE_ROAD
    if managed:
        library, text = "libodbc.so.2", "DSN=%s;%s" % (DSN, ";".join("%s=%s" % kv for kv in keys.items()))
    else:
        library, text = driver, v.connection_string(run, **keys)
    env = dict(setup.env(), **ALLOCATOR)
    mark = run.mark()
    try:
        done = subprocess.run([program, library, text, name, str(threads), str(rows), str(seed), str(rounds)],
                              env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=400)
    except subprocess.TimeoutExpired as e:
        print((e.output or b"").decode(errors="replace"))
        errors.append("%s: hung" % what)
        return
    # Standard error apart: a sanitizer's notes there end in no line break.
    out = done.stdout.decode(errors="replace")
    lines = out.splitlines()
    print("%s: exit %d, %d lines" % (what, done.returncode, len(lines)))
    if done.stderr:
        print(done.stderr.decode(errors="replace"))

    def check(condition, message):
        if not condition:
            errors.append("%s: %s" % (what, message))
            print("  not as expected: " + message)

    check(done.returncode == 0, "exit %d (a negative one is a signal)" % done.returncode)
    check(not any(line.startswith("unexpected") for line in lines),
          "unexpected calls: %s" % [line for line in lines if line.startswith("unexpected")][:3])
    if name in ("connections", "statements", "cancel"):
        expected = {t: run.admin("/generated/checksum", {"rows": rows, "seed": seed + t})["checksum"]
                    for t in range(threads)}
        results = [m.groups() for m in re.finditer(r"^thread (\d+) rows (\d+) checksum (\d+) (.*)$", out, re.M)]
        check(len(results) == threads * rounds, "%d results of %d" % (len(results), threads * rounds))
        for t, count, checksum, end in results:
            whole = int(count) == rows and checksum == expected[int(t)] and end == "end"
            if name == "cancel" and t == "0":
                # A cancel between two fetches closes the cursor: the next fetch finds none (HY010).
                check(whole or re.match(r"(execute|fetch) (HY008|HY010) ", end) is not None,
                      "the cancelled read ends otherwise: %s rows, %s" % (count, end))
            else:
                check(whole, "thread %s: %s rows, checksum %s (the stand-in's %s), %s" % (
                    t, count, checksum, expected[int(t)], end))
        records = re.findall(r"^diag (\d+) (\S+) (\d)$", out, re.M)
        check(len(records) == threads * rounds and all(state != "none" and own == "1" for _, state, own in records),
              "records of the refused statements: %s" % [r for r in records if r[1] == "none" or r[2] != "1"][:4])
        if STORAGE:
            streams = [e for e in run.journal(mark, "grpc") if e.get("method") == "ReadRows"]
            least = (threads - 1) * rounds if name == "cancel" else threads * rounds
            check(len(streams) >= least, "%d read streams for %d results" % (len(streams), threads * rounds))
    if name == "attributes":
        check(re.search(r"^attributes frees %d changes [1-9]" % threads, out, re.M) is not None,
              "the frees and changes end: %s" % [line for line in lines if "attributes" in line or "stuck" in line])
    if name == "inheriting":
        check(re.search(r"^inheriting allocations %d changes [1-9]" % (8 * threads), out, re.M) is not None,
              "the allocations and changes end: %s" % [line for line in lines if "inheriting" in line])
    if name == "shared":
        ends = re.findall(r"^shared \d+ last (-?\d+)", out, re.M)
        fetches = [int(n) for n in re.findall(r"^shared fetches (\d+)", out, re.M)]
        check(len(ends) == threads * rounds and set(ends) == {"100"}, "the fetches end with %s" % sorted(set(ends)))
        blocks = (rows + ARRAY - 1) // ARRAY
        check(fetches == [blocks] * rounds, "row arrays fetched %s, %d each time in the result" % (fetches, blocks))
    levels = [(int(r), int(fds), int(heap)) for r, fds, heap in re.findall(r"^round (-?\d+) fds (\d+) heap (\d+)$", out,
                                                                        re.M)]
    print("  levels (round, descriptors, KB): %s" % levels)
    check(len(levels) == rounds + 1, "%d levels of %d" % (len(levels), rounds + 1))
    if len(levels) > 3:
        # Round 0 fills the caches and the allocator's pools: the later ones compare with round 1.
        first = levels[2]
        check(all(fds == first[1] for _, fds, _ in levels[2:]), "descriptors left open: %s" % levels)
        check(all(heap <= first[2] + SLACK_KB for _, _, heap in levels[2:]), "memory grows: %s" % levels)


def main():
    driver, messages, program = sys.argv[1], sys.argv[2], sys.argv[3]
    if STORAGE:
        code = v.in_default_universe(sys.argv)
        if code is not None:
            sys.exit(code)
    run = v.start_standin(time_limit=900)
    setup = None
    errors = []
    try:
        setup = v.Setup(driver, messages, DSN, v.standin_keys(run), log_level=None)
        for case in (STORAGE_CASES if STORAGE else CASES + CYCLES):
            run_case(run, setup, program, driver, case, errors)
    finally:
        run.stop()
        if setup:
            setup.remove()
    if errors:
        v.fail("%d checks failed:\n  %s" % (len(errors), "\n  ".join(errors)))
    print("PASS")


if __name__ == "__main__":
    main()
