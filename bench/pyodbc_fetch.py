#!/usr/bin/python3
"""One fetch of the seeded eight-column result through pyodbc, in a process of its own, as
bench_peer_fetch does it in C: cursor.fetchall() or cursor.fetchmany(1000) until the end. The time
counts the execute and the fetch (the rows become Python objects); the checksum of every cell is made
after it, so that it is the same as the C program's without timing Python's arithmetic.

    pyodbc_fetch.py <connection string> <statement> <fetchall|fetchmany>"""
import datetime
import decimal
import struct
import sys
import time
import zlib

import pyodbc


def numeric(text):
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    if text in ("", "-", "-0"):
        return "0"
    return text


def canonical(column, value):
    if value is None:
        return b"\x00"
    if column == 2:
        return struct.pack(">d", value).hex().encode()
    if column == 4:
        return b"1" if value in (True, 1, "1", "t", "true") else b"0"
    if column == 5:
        return numeric(format(value, "f") if isinstance(value, decimal.Decimal) else value).encode()
    if isinstance(value, datetime.datetime):
        return value.strftime("%Y-%m-%d %H:%M:%S.%f").encode()
    if isinstance(value, datetime.date):
        return ("%04d-%02d-%02d" % (value.year, value.month, value.day)).encode()
    return str(value).encode("utf-8")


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
    checksum = 0
    row = 0
    for batch in batches:
        for values in batch:
            for c in range(8):
                checksum += (8 * row + c + 1) * zlib.crc32(canonical(c, values[c]))
            row += 1
    print("rows=%d checksum=%d seconds=%.4f execute_seconds=%.4f cpu_seconds=%.4f peak_rss_kb=%d" % (
        row, checksum & ((1 << 64) - 1), end - start, executed - start, cpu_end - cpu,
        peak_kb()))


if __name__ == "__main__":
    main()
