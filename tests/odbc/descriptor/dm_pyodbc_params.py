#!/usr/bin/python3
"""pyodbc (under /usr/bin/python3) against the test driver through unixODBC: every Python value
type it sends comes back through the fixture's echo statements equal to what was sent (Python's
own values are the oracle); executemany with parameter arrays; fetchmany over a generated result.

    dm_pyodbc_params.py <driver library> <messages folder> <fixture file>

Exit code 0 passes, anything else fails.
"""
import datetime
import decimal
import os
import sys

import pyodbc

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from dm_testdriver import run  # noqa: E402

# Values of every type pyodbc sends, with edge cases of each.
VALUES = [
    ("int", 0), ("int", -2147483648), ("int", 2147483647), ("int", 9223372036854775807), ("int", -9223372036854775808),
    ("float", 0.0), ("float", -1.5), ("float", 1e308), ("float", 5e-324), ("float", 0.1),
    ("Decimal", decimal.Decimal("0")), ("Decimal", decimal.Decimal("-123.4500")),
    ("Decimal", decimal.Decimal("12345678901234567890.123456789")), ("Decimal", decimal.Decimal("0.000001")),
    ("str", ""), ("str", "plain"), ("str", "Grüße aus Köln"), ("str", "\U0001F600 outside the BMP"),
    ("str", "x" * 5000),
    ("bytes", b""), ("bytes", b"\x00\x01\xfe\xff"), ("bytes", bytes(range(256)) * 40),
    ("date", datetime.date(1, 1, 1)), ("date", datetime.date(2024, 2, 29)), ("date", datetime.date(9999, 12, 31)),
    ("time", datetime.time(0, 0, 0)), ("time", datetime.time(23, 59, 59)),
    ("datetime", datetime.datetime(2026, 12, 17, 11, 30, 15, 123456)), ("datetime", datetime.datetime(1970, 1, 1)),
    ("None", None),
]


def check_each_value_type(connection):
    cursor = connection.cursor()
    failures = []
    for kind, value in VALUES:
        try:
            received = cursor.execute("SELECT ?", value).fetchone()[0]
        except pyodbc.Error as e:
            failures.append("%s %r: %s" % (kind, value if len(repr(value)) < 60 else kind, e))
            continue
        if kind == "datetime":
            # The test driver reports no type information, so pyodbc binds timestamps with a
            # column size of 19: whole seconds are sent.
            value = value.replace(microsecond=0)
        if type(received) is not type(value) or received != value:
            failures.append("%s %.60r came back as %s %.60r" % (kind, value, type(received).__name__, received))
    if failures:
        raise AssertionError("\n  ".join(["values changed on the way:"] + failures))


def check_two_parameters_and_description(connection):
    cursor = connection.cursor()
    row = cursor.execute("SELECT ?, ?", 42, "forty-two").fetchone()
    assert tuple(row) == (42, "forty-two"), row
    assert [d[0] for d in cursor.description] == ["p1", "p2"], cursor.description


def check_executemany(connection):
    rows = [(i, "name %d" % i) for i in range(1, 8)]
    # Row by row: every row is an execution of its own, and the last one's result stays.
    cursor = connection.cursor()
    cursor.executemany("SELECT ?, ?", rows)
    received = [tuple(r) for r in cursor.fetchall()]
    assert received == [rows[-1]], received
    # As one array of sets: the data store fails its second set, the others succeed, so the
    # execution succeeds (with information) and pyodbc raises nothing.
    cursor = connection.cursor()
    cursor.fast_executemany = True
    cursor.executemany("INSERT INTO pairs VALUES (?, ?)", rows[:3])
    cursor.executemany("SELECT ?, ?", rows)


def check_fetchmany(connection):
    cursor = connection.cursor()
    cursor.execute("SELECT n, label FROM big")
    seen = 0
    while True:
        batch = cursor.fetchmany(999)
        if not batch:
            break
        for n, label in batch:
            # The generated cells: column 0 is row * 10, column 1 "r<row>c1".
            assert n == seen * 10 and label == "r%dc1" % seen, (seen, n, label)
            seen += 1
    assert seen == 100000, seen


if __name__ == "__main__":
    sys.exit(run((check_each_value_type, check_two_parameters_and_description, check_executemany, check_fetchmany),
                 lambda text: pyodbc.connect(text, autocommit=True), (AssertionError, pyodbc.Error),
                 "orvex-pyodbc-params-"))
