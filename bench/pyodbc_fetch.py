#!/usr/bin/python3
"""One fetch of the seeded eight-column result through pyodbc, in a process of its own, as
bench_peer_fetch does it in C: cursor.fetchall() or cursor.fetchmany(1000) until the end. The time
counts the execute and the fetch (the rows become Python objects); the checksum of every cell is made
after it, so that it is the same as the C program's without timing Python's arithmetic.

    pyodbc_fetch.py <connection string> <statement> <fetchall|fetchmany>"""
import os
import sys
import time

import pyodbc

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "service"))
import jobs_routes as jr  # noqa: E402  (the checksum)


def peak_kb():
    """The process's own peak RSS (ru_maxrss would keep the parent's across exec)."""
    with open("/proc/self/status") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmHWM:"))


def main():
    connection, sql, how = sys.argv[1:4]
    pyodbc.pooling = False
    db = pyodbc.connect(connection, autocommit=True)
    cursor = db.cursor()
    cpu = time.process_time()
    start = time.monotonic()
    cursor.execute(sql)
    executed = time.monotonic()
    if how == "fetchall":
        batches = [cursor.fetchall()]
    else:
        batches = []
        while True:
            batch = cursor.fetchmany(1000)
            if not batch:
                break
            batches.append(batch)
    end = time.monotonic()
    cpu_end = time.process_time()
    rows = [values for batch in batches for values in batch]
    print("rows=%d checksum=%d seconds=%.4f execute_seconds=%.4f cpu_seconds=%.4f peak_rss_kb=%d" % (
        len(rows), jr.rows_checksum(rows), end - start, executed - start, cpu_end - cpu, peak_kb()))


if __name__ == "__main__":
    main()
