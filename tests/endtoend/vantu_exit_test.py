#!/usr/bin/python3
"""Hosts that end while the warehouse driver still works for them, through unixODBC against the
stand-in: exit(), a return from main and a SIGTERM with a connection open, with the read-ahead of a
large result running (its pages answered late, so that the workers are inside their transfers),
with the host's own exit handler outlasting the driver's, and with a second thread waiting for a
held execution or token; pyodbc's interpreter shutdown with a connection and a half-read cursor.
Each ends within seconds with its own exit status and nothing more on its output. Then many exits
at moments spread over the rounds of a second thread that executes and fetches again and again, so
that some land while it runs the driver's code: none crashes. With --storage, over the storage read
path in the stand-in's default universe, also right after a read whose handshake with the read
service was held ended with the connect time-out, and while a second thread waits in such a
handshake.

    vantu_exit_test.py <driver library> <messages folder> <vantu_exit_client program> [--storage]
"""
import re
import signal
import sys
import time

import vantu_dm as v

DSN = "vantuexit"
STORAGE = "--storage" in sys.argv
BIG = "SELECT * FROM generated.rows_1000000"
STORAGE_BIG = "SELECT * FROM generated.rows_100000"
# Within this many seconds of its start a host has ended, its own wait included.
PROMPT = 20
# Every later page of a result answers this late, so that the read-ahead is inside its transfers.
LATE_PAGES = dict(service="corvanta", method="GET", path_regex=r".*/queries/.*", query_regex="pageToken",
                  answers=[{"pass": True, "delay_ms": 400, "repeat": 100}])
LATE_BLOCK = dict(service="read_api", method="ReadRows", answers=[{"rows_per_block": 100, "delay_ms": 400,
                                                                   "at_block": 30}])


def held(route, gate):
    return dict(route, answers=[{"pass": True, "hold": gate}])


HELD_EXECUTE = dict(service="corvanta", method="POST", path_regex=r"/corvanta/v2/projects/p/queries")
HELD_TOKEN = dict(service="oauth2", method="POST")
HELD_BLOCK = dict(service="read_api", method="ReadRows")

# name, scenario, statement, rows read, ending, late ms, threaded, expected status
PAGE_CASES = [
    ("connection open, return", None, "SELECT 1", 1, "return", 0, False, 3),
    ("connection open, exit", None, "SELECT 1", 1, "exit", 0, False, 3),
    ("read-ahead running, exit", LATE_PAGES, BIG, 1500, "exit", 0, False, 3),
    ("read-ahead running, exit, late host handler", LATE_PAGES, BIG, 1500, "exit", 1500, False, 3),
    ("read-ahead running, return, late host handler", LATE_PAGES, BIG, 1500, "return", 1500, False, 3),
    ("read-ahead running, SIGTERM", LATE_PAGES, BIG, 1500, "sigterm", 0, False, -signal.SIGTERM),
    ("a thread waits for a held execution, exit", held(HELD_EXECUTE, "execute"), "SELECT 1", 1, "exit", 500,
     True, 3),
]
STORAGE_CASES = [
    ("stream half read, exit, late host handler", LATE_BLOCK, STORAGE_BIG, 1500, "exit", 1500, False, 3),
    ("stream half read, return, late host handler", LATE_BLOCK, STORAGE_BIG, 1500, "return", 1500, False, 3),
    ("a thread waits for a held block, exit", dict(HELD_BLOCK, answers=[{"rows_per_block": 100, "hold": "block", "at_block": 2}]),
     STORAGE_BIG, 10 ** 9, "exit", 500, True, 3),
    ("a thread waits for a held token, exit", held(HELD_TOKEN, "token"), "SELECT 1", 1, "exit", 500, True, 3),
]
# name, keys after the DSN's, ending, threaded, the output: the read service's handshakes are held
HANDSHAKE_CASES = [
    ("the connect time-out of a held handshake, then exit", ";ConnectTimeout=1", "exit", False, ["rows 0", "ending"]),
    ("the connect time-out of a held handshake, then return", ";ConnectTimeout=1", "return", False,
     ["rows 0", "ending"]),
    ("a thread waits in a held handshake, exit", "", "exit", True, ["ending"]),
]

# Exits while a second thread executes and fetches again and again, each a moment later in its rounds.
CHURN = "SELECT id, name FROM ds1.people ORDER BY id"
CHURN_EXITS = 60


def churn_exits(setup, program, failures):
    crashed = []
    for number in range(CHURN_EXITS):
        delay = (number * 7919) % 100000
        got, out, took = run_host(setup, [program, "DSN=" + DSN, CHURN, "1000", "exit", "0", "churn", str(delay)])
        # Calls of the thread after the exit began are refused, with a line of the driver's each.
        if got != 3 or "ending" not in out.splitlines() or took > PROMPT:
            crashed.append("%d us: status %d after %.1f s: %r" % (delay, got, took, out[-300:]))
    print("exits during a thread's rounds: %d of %d ended otherwise\n    %s"
          % (len(crashed), CHURN_EXITS, "\n    ".join(crashed)))
    if crashed:
        failures.append("exits during a thread's rounds: %d of %d ended otherwise: %s"
                        % (len(crashed), CHURN_EXITS, crashed[:3]))


# The interpreter ends through sys.exit with the objects alive: its shutdown, then the C exit.
PYODBC = r'''
import sys
import pyodbc
pyodbc.pooling = False
connection = pyodbc.connect("DSN=" + sys.argv[1], autocommit=True)
cursor = connection.cursor()
cursor.execute(sys.argv[2])
rows = cursor.fetchmany(1500)
print("rows %d" % len(rows))
print("ending")
sys.stdout.flush()
sys.exit(3)
'''


# A sanitizer runtime's start-up warnings, which end without a line break.
SANITIZER_WARNING = re.compile(r"==\d+==WARNING: .*?to disable (?:it|them)\.")


def go_once_held(run, since):
    """Tells a threaded host to end (SIGUSR1) once its thread's request waits at a gate, or after
    PROMPT seconds."""
    def wait_then_go(host):
        end = time.monotonic() + PROMPT
        while time.monotonic() < end and host.poll() is None:
            if run.journal(since, "grpc_hold") or run.journal(since, "read_api_hold") or \
                    any(e.get("scenario") for e in run.journal(since)):
                break
            time.sleep(0.05)
        if host.poll() is None:
            host.send_signal(signal.SIGUSR1)
    return wait_then_go


def run_host(setup, argv, started=None):
    """Runs a host in a group of its own; its status, its output (without a sanitizer's start-up
    warnings) and how long it took."""
    start = time.monotonic()
    status, out = v.run_in_group(argv, setup.env(), 120, started)
    return status, SANITIZER_WARNING.sub("", out), time.monotonic() - start


def main():
    if STORAGE:
        code = v.in_default_universe(sys.argv)
        if code is not None:
            sys.exit(code)
    driver, messages, program = sys.argv[1], sys.argv[2], sys.argv[3]
    road = dict(v.STORAGE_ROAD if STORAGE else v.PAGE_ROAD, RowsFetchedPerBlock=1000)
    run = v.start_standin()
    setup = None
    failures = []
    try:
        setup = v.Setup(driver, messages, DSN, dict(v.standin_keys(run), **road))
        cases = [(name, scenario, sql, rows, ending, late, threaded, status, [program, "DSN=" + DSN, sql, str(rows),
                                                                               ending, str(late)]
                  + (["thread"] if threaded else []))
                 for name, scenario, sql, rows, ending, late, threaded, status in
                 (STORAGE_CASES if STORAGE else PAGE_CASES)]
        cases.append(("pyodbc, interpreter shutdown", LATE_BLOCK if STORAGE else LATE_PAGES,
                      STORAGE_BIG if STORAGE else BIG, 1500, "exit", 0, False, 3,
                      ["/usr/bin/python3", "-c", PYODBC, DSN, STORAGE_BIG if STORAGE else BIG]))
        held = run.info["read_api_held"]["connection"]
        for number, (name, keys, ending, threaded, want) in enumerate(HANDSHAKE_CASES if STORAGE else []):
            cases.append((name, None, STORAGE_BIG, 1500, ending, 0, threaded, 3,
                          [program, "DSN=%s;%s%s" % (DSN, held, keys), STORAGE_BIG, "1500", ending, "0"] +
                          (["thread"] if threaded else []), {"gate": "handshake-%d" % number}, want))
        for name, scenario, sql, rows, ending, late, threaded, status, argv, *handshake in cases:
            run.admin("/scenarios/clear", {})
            if scenario:
                run.scenario(**scenario)
            if handshake:
                run.admin("/read_api/hold", handshake[0])
            got, out, took = run_host(setup, argv, go_once_held(run, run.mark()) if threaded else None)
            for answer in (scenario or {}).get("answers", []):
                if "hold" in answer:
                    run.admin("/gate", {"name": answer["hold"], "open": True})
            run.admin("/read_api/hold", {})
            lines = out.splitlines()
            print("%s: status %d after %.1f s\n    %s" % (name, got, took, "\n    ".join(lines)))
            want = handshake[1] if handshake else ["ending"] if threaded else ["rows %d" % rows, "ending"]
            if late:
                want.append("late handler done")
            if got != status:
                failures.append("%s: status %d, not %d" % (name, got, status))
            if lines != want:
                failures.append("%s: the output %r, not %r" % (name, lines, want))
            if took > PROMPT:
                failures.append("%s: ended after %.1f s" % (name, took))
        if not STORAGE:
            run.admin("/scenarios/clear", {})
            churn_exits(setup, program, failures)
    finally:
        run.stop()
        if setup:
            setup.remove()
    if failures:
        v.fail("\n  ".join(failures))
    print("PASS")


if __name__ == "__main__":
    main()
