#!/usr/bin/python3
"""Every cell of a 1M-row result of eight columns, served by the stand-in in pages with the page
token before the rows on some pages and after them on others, fetched through unixODBC in row
arrays of native C types with several fetch workers: the checksum over the cells equals the one
the stand-in computes from its drawn values, and every page was asked for exactly once.

    checksum_test.py <driver library> <messages folder> <checksum program>
"""
import os
import re
import subprocess
import sys
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "odbc", "interface", "dm"))
import vantu_dm as v  # noqa: E402

ROWS = 1000000
SEED = 20261217
PAGE = 10000
THREADS = 4


def main():
    driver, messages, program = sys.argv[1:4]
    setup = v.Setup(driver, messages, log_level=None, driver_keys={"MaxThreads": THREADS}, prefix="orvex-e2e-")
    run = v.start_standin(time_limit=900)
    try:
        check(setup, run, program)
    finally:
        run.stop()
        setup.remove()
    print("PASS")


def check(setup, run, program):
    mark = run.mark()
    sql = "SELECT * FROM generated.rows_%d_seed_%d" % (ROWS, SEED)
    done = subprocess.run([program, v.connection_string(run, RowsFetchedPerBlock=PAGE), sql], env=setup.env(),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=800)
    out = done.stdout.decode("utf-8", "replace")
    if done.returncode != 0:
        v.fail("the fetch ended with %d:\n%s\n%s" % (done.returncode, out, done.stderr.decode("utf-8", "replace")))
    m = re.search(r"rows=(\d+) checksum=(\d+)", out)
    if m is None:
        v.fail("no checksum in: " + out)
    expected = run.admin("/generated/checksum", {"rows": ROWS, "seed": SEED})["checksum"]
    print("rows %s, checksum %s, the stand-in's %s" % (m.group(1), m.group(2), expected))
    if int(m.group(1)) != ROWS:
        v.fail("%s rows fetched, %d served" % (m.group(1), ROWS))
    if m.group(2) != expected:
        v.fail("the checksum differs from the stand-in's")

    # The first page comes with the query's answer, and once more without a token when the job
    # chose the storage read path (the first answer's rows are not kept then); every later page is
    # asked for once, by its token.
    tokens = []
    for e in run.journal(mark):
        if e.get("method") == "GET" and "/queries/" in (e.get("path") or ""):
            query = urllib.parse.parse_qs(e.get("query") or "")
            tokens.append(query.get("pageToken", [""])[0])
    pages = (ROWS + PAGE - 1) // PAGE
    by_token = [t for t in tokens if t]
    if len(by_token) != pages - 1 or len(set(by_token)) != len(by_token) or len(tokens) - len(by_token) > 1:
        v.fail("%d page requests, %d by token (%d distinct), for %d pages after the first" %
               (len(tokens), len(by_token), len(set(by_token)), pages - 1))


if __name__ == "__main__":
    main()
