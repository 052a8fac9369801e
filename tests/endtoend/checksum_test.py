#!/usr/bin/python3
"""Every cell of a 1M-row result of eight columns, fetched through unixODBC in row arrays of native
C types: the checksum over the cells equals the one the stand-in computes from its drawn values,
on both roads. On the page road the stand-in serves pages with the page token before the rows on
some pages and after them on others, fetched with several fetch workers, and every page is asked
for exactly once; on the storage read path it serves Avro blocks of one read session, whose stream
delivers every row once and no page is asked for after the first.

    checksum_test.py <driver library> <messages folder> <checksum program> [storage|getdata]

With "storage" the program runs again inside the stand-in's private namespace (the default
universe), where gRPC resolves the storage read service's name, and reads the result over the
storage read path. With "getdata" the program reads 200000 rows of the page road row by row with
SQLGetData per cell.

On the page road and the storage read path, pyodbc then reads a result that holds every entry of
the stand-in's value tables with fetchmany (SQLGetData per cell in the C types pyodbc picks): the
checksum of bench/pyodbc_fetch.py over the Python values equals the stand-in's too.
"""
import os
import re
import subprocess
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

ROWS = 1000000
GETDATA_ROWS = 200000
SEED = 20261217
PAGE = 10000
THREADS = 4
# Past the period of the seeded rows, so every entry of every value table is read.
PYODBC_ROWS = 70000


def main():
    driver, messages, program = sys.argv[1:4]
    storage = sys.argv[4:5] == ["storage"]
    getdata = sys.argv[4:5] == ["getdata"]
    if storage:
        code = v.in_default_universe(sys.argv)
        if code is not None:
            sys.exit(code)
    setup = v.Setup(driver, messages, log_level=None, driver_keys={"MaxThreads": THREADS}, prefix="orvex-e2e-")
    run = v.start_standin(time_limit=900)
    try:
        check_road(setup, run, program, storage, GETDATA_ROWS if getdata else ROWS, getdata)
        if not getdata:
            check_pyodbc(setup, run, storage)
    finally:
        run.stop()
        setup.remove()
    print("PASS")


def check_road(setup, run, program, storage, rows, getdata):
    mark = run.mark()
    sql = "SELECT * FROM generated.rows_%d_seed_%d" % (rows, SEED)
    keys = v.STORAGE_ROAD if storage else v.PAGE_ROAD
    done = subprocess.run([program, v.connection_string(run, RowsFetchedPerBlock=PAGE, **keys), sql] +
                          (["getdata"] if getdata else []),
                          env=setup.env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=800)
    out = done.stdout.decode("utf-8", "replace")
    if done.returncode != 0:
        v.fail("the fetch ended with %d:\n%s\n%s" % (done.returncode, out, done.stderr.decode("utf-8", "replace")))
    m = re.search(r"rows=(\d+) checksum=(\d+)", out)
    if m is None:
        v.fail("no checksum in: " + out)
    expected = run.admin("/generated/checksum", {"rows": rows, "seed": SEED})["checksum"]
    print("%s: rows %s, checksum %s, the stand-in's %s" % ("storage read path" if storage else "page road",
                                                          m.group(1), m.group(2), expected))
    if int(m.group(1)) != rows:
        v.fail("%s rows fetched, %d served" % (m.group(1), rows))
    if m.group(2) != expected:
        v.fail("the checksum differs from the stand-in's")

    if storage:
        # One stream from offset 0 that delivered every row once.
        # A call's entry is written when the call has ended on the service's side.
        calls = [e for e in run.wait_journal(mark, "grpc", count=2, timeout=8) if e.get("method") == "ReadRows"]
        blocks = [b for e in calls for b in e.get("blocks", [])]
        if [e.get("offset") for e in calls] != [0] or sum(b[1] for b in blocks) != rows or \
                [b[0] for b in blocks] != [sum(c[1] for c in blocks[:i]) for i in range(len(blocks))]:
            v.fail("the stream did not deliver every row once: %s" % [(e.get("offset"), e.get("rows")) for e in calls])
        if any("pageToken=" in (e.get("query") or "") for e in run.journal(mark) if e.get("method") == "GET"):
            v.fail("pages were asked for on the storage read path")
        return
    # The first page comes with the query's answer; every later page is asked for once, by its token.
    tokens = []
    for e in run.journal(mark):
        if e.get("method") == "GET" and "/queries/" in (e.get("path") or ""):
            query = urllib.parse.parse_qs(e.get("query") or "")
            tokens.append(query.get("pageToken", [""])[0])
    pages = (rows + PAGE - 1) // PAGE
    by_token = [t for t in tokens if t]
    if len(by_token) != pages - 1 or len(set(by_token)) != len(by_token) or len(tokens) - len(by_token) > 1:
        v.fail("%d page requests, %d by token (%d distinct), for %d pages after the first" %
               (len(tokens), len(by_token), len(set(by_token)), pages - 1))


def check_pyodbc(setup, run, storage):
    sql = "SELECT * FROM generated.rows_%d_seed_%d" % (PYODBC_ROWS, SEED)
    keys = v.STORAGE_ROAD if storage else v.PAGE_ROAD
    env = setup.env()
    # A sanitizer build's runtime goes before the interpreter, which is not built with it.
    if os.environ.get("ORVEX_CLIENT_PRELOAD"):
        env["LD_PRELOAD"] = os.environ["ORVEX_CLIENT_PRELOAD"]
        name, _, value = os.environ.get("ORVEX_CLIENT_OPTIONS", "").partition("=")
        if name:
            env[name] = value
    done = subprocess.run(["/usr/bin/python3", os.path.join(v.TOP, "bench", "pyodbc_fetch.py"),
                           v.connection_string(run, RowsFetchedPerBlock=PAGE, **keys), sql, "fetchmany"],
                          env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
    out = done.stdout.decode("utf-8", "replace")
    if done.returncode != 0:
        v.fail("pyodbc ended with %d:\n%s\n%s" % (done.returncode, out, done.stderr.decode("utf-8", "replace")))
    m = re.search(r"rows=(\d+) checksum=(\d+)", out)
    expected = run.admin("/generated/checksum", {"rows": PYODBC_ROWS, "seed": SEED})["checksum"]
    print("pyodbc: %s, the stand-in's checksum %s" % (m.group(0) if m else out, expected))
    if (m is None) or (int(m.group(1)) != PYODBC_ROWS) or (m.group(2) != expected):
        v.fail("pyodbc's rows or checksum differ from the stand-in's")


if __name__ == "__main__":
    main()
