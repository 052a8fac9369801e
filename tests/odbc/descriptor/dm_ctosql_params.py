#!/usr/bin/python3
"""Parameter values of every C-to-SQL family through unixODBC (libodbc), by ctypes, against the
test driver: each value is bound with a C type and a SQL type, sent with the fixture's echo
statement and read back as text, or its execution fails with the SQLSTATE of the conversion.

    dm_ctosql_params.py <driver library> <messages folder> <fixture file>

Exit code 0 passes, anything else fails.
"""
import ctypes
import decimal
import os
import random
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from dm_testdriver import SQL_ERROR, SQL_HANDLE_STMT, SQL_PARAM_INPUT, SQLLEN, expect, run  # noqa: E402

SQL_C_CHAR, SQL_C_WCHAR, SQL_C_BIT, SQL_C_BINARY, SQL_C_NUMERIC = 1, -8, -7, -2, 2
SQL_C_SLONG, SQL_C_SBIGINT, SQL_C_FLOAT, SQL_C_DOUBLE, SQL_C_GUID = -16, -25, 7, 8, -11
SQL_C_TYPE_DATE, SQL_C_TYPE_TIMESTAMP = 91, 93
SQL_C_INTERVAL_MONTH, SQL_C_INTERVAL_DAY, SQL_C_INTERVAL_HOUR, SQL_C_INTERVAL_DAY_TO_SECOND = 102, 103, 104, 110
SQL_CHAR, SQL_VARCHAR, SQL_NUMERIC, SQL_INTEGER, SQL_TINYINT, SQL_BIT = 1, 12, 2, 4, -6, -7
SQL_BINARY, SQL_VARBINARY, SQL_GUID, SQL_TYPE_DATE, SQL_TYPE_TIMESTAMP = -2, -3, -11, 91, 93
SQL_INTERVAL_DAY, SQL_INTERVAL_HOUR, SQL_INTERVAL_DAY_TO_HOUR, SQL_INTERVAL_DAY_TO_SECOND = 103, 104, 108, 110


def interval(day=0, hour=0, minute=0, second=0, fraction=0, negative=False, year=0, month=0):
    """The bytes of an SQL_INTERVAL_STRUCT (the type field is not read)."""
    if year or month:
        fields = struct.pack("=II12x", year, month)
    else:
        fields = struct.pack("=5I", day, hour, minute, second, fraction)
    return struct.pack("=ih2x", 0, 1 if negative else 0) + fields


GUID = struct.pack("=IHH8B", 0x12345678, 0x9ABC, 0xDEF0, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF)

# (C type, SQL type, column size, decimal digits, the application's bytes, the echoed text or the
# SQLSTATE of the failed execution), at least one of each family of C-to-SQL converters.
CASES = [
    # Text into numbers, dates, binary values and intervals.
    (SQL_C_CHAR, SQL_INTEGER, 0, 0, b"  42 ", "42"),
    (SQL_C_CHAR, SQL_INTEGER, 0, 0, b"12.5", "22001"),
    (SQL_C_CHAR, SQL_NUMERIC, 10, 2, b"12.345", "22003"),
    (SQL_C_WCHAR, SQL_TYPE_DATE, 10, 0, "2024-02-29".encode("utf-16-le"), "2024-02-29"),
    (SQL_C_CHAR, SQL_TYPE_DATE, 10, 0, b"2023-02-29", "22018"),
    (SQL_C_CHAR, SQL_TYPE_DATE, 10, 0, b"2024-01-31 12:00:00", "22008"),
    (SQL_C_CHAR, SQL_VARBINARY, 10, 0, b"0x4142", "4142"),
    # Text into text: the column size counts characters, not bytes.
    (SQL_C_CHAR, SQL_VARCHAR, 3, 0, b"abcdefgh", "22001"),
    (SQL_C_WCHAR, SQL_VARCHAR, 3, 0, "abcdefgh".encode("utf-16-le"), "22001"),
    (SQL_C_CHAR, SQL_VARCHAR, 3, 0, "\u00e9\u00e9\u00e9".encode(), "\u00e9\u00e9\u00e9"),
    (SQL_C_CHAR, SQL_INTERVAL_DAY_TO_HOUR, 0, 0, b"1 25", "2 01"),
    (SQL_C_CHAR, SQL_INTERVAL_DAY, 0, 0, b"1 12", "22015"),
    # Floating point.
    (SQL_C_DOUBLE, SQL_VARCHAR, 24, 0, struct.pack("=d", 123.456), "123.456"),
    (SQL_C_FLOAT, SQL_VARCHAR, 20, 0, struct.pack("=f", 1.5e10), "1.5e+010"),
    (SQL_C_DOUBLE, SQL_TINYINT, 0, 0, struct.pack("=d", 300.0), "22003"),
    # Dates and timestamps.
    (SQL_C_TYPE_TIMESTAMP, SQL_VARCHAR, 30, 0, struct.pack("=hHHHHHI", 2024, 3, 5, 7, 8, 9, 123456000),
     "2024-03-05 07:08:09.123456"),
    (SQL_C_TYPE_DATE, SQL_TYPE_DATE, 0, 0, struct.pack("=hHH", 2024, 2, 30), "22007"),
    (SQL_C_TYPE_DATE, SQL_VARCHAR, 10, 0, struct.pack("=hHH", -44, 3, 15), "22003"),
    # Bits and GUIDs.
    (SQL_C_BIT, SQL_VARCHAR, 10, 0, b"\x07", "1"),
    (SQL_C_GUID, SQL_VARCHAR, 36, 0, GUID, "12345678-9ABC-DEF0-0123-456789ABCDEF"),
    (SQL_C_GUID, SQL_VARCHAR, 35, 0, GUID, "22003"),
    # Exact numbers and integers, and their text.
    (SQL_C_NUMERIC, SQL_NUMERIC, 10, 2, struct.pack("=BbB16s", 38, 0, 0, (12345).to_bytes(16, "little")),
     "-12345.00"),
    (SQL_C_SLONG, SQL_BIT, 0, 0, struct.pack("=i", 2), "22003"),
    (SQL_C_SBIGINT, SQL_INTEGER, 0, 0, struct.pack("=q", 2147483648), "22003"),
    (SQL_C_SLONG, SQL_VARCHAR, 11, 0, struct.pack("=i", -2147483648), "-2147483648"),
    (SQL_C_SLONG, SQL_VARCHAR, 10, 0, struct.pack("=i", -2147483648), "22003"),
    # Interval structures into intervals, text and numbers.
    (SQL_C_INTERVAL_HOUR, SQL_INTERVAL_DAY_TO_HOUR, 0, 0, interval(hour=25), "1 01"),
    (SQL_C_INTERVAL_DAY, SQL_INTERVAL_HOUR, 0, 0, interval(day=5), "22015"),
    (SQL_C_INTERVAL_DAY_TO_SECOND, SQL_VARCHAR, 20, 0, interval(3, 4, 5, 6, 7, negative=True), "-3 04:05:06.000007"),
    (SQL_C_INTERVAL_MONTH, SQL_TINYINT, 0, 0, interval(month=300), "22003"),
    (SQL_C_INTERVAL_MONTH, SQL_INTEGER, 0, 0, interval(month=300, negative=True), "-300"),
    # Raw bytes: the exact image of a fixed-length value.
    (SQL_C_BINARY, SQL_INTEGER, 0, 0, struct.pack("=i", -123456), "-123456"),
    (SQL_C_BINARY, SQL_INTEGER, 0, 0, b"\x01\x02\x03", "22003"),
]


def bind(odbc, stmt, c_type, sql_type, size, digits, data, buffer):
    length = SQLLEN(len(data))
    rc = odbc.lib.SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, c_type, sql_type, size, digits,
                                   ctypes.cast(buffer, ctypes.c_void_p), len(data),
                                   ctypes.cast(ctypes.pointer(length), ctypes.c_void_p))
    return rc, length


def each_family_sends_its_value_or_fails_with_its_sqlstate(odbc):
    failures = []
    for c_type, sql_type, size, digits, data, expected in CASES:
        label = "C %d to SQL %d (%d, %d) %r" % (c_type, sql_type, size, digits, data)
        stmt = odbc.statement()
        buffer = ctypes.create_string_buffer(data, max(len(data), 1))
        rc, length = bind(odbc, stmt, c_type, sql_type, size, digits, data, buffer)
        odbc.check(rc, "%s: SQLBindParameter: %s" % (label, odbc.diags(SQL_HANDLE_STMT, stmt)))
        rc = odbc.execute(stmt, "SELECT ?")
        if expected[:2].isdigit() and len(expected) == 5:
            states = [d[0] for d in odbc.diags(SQL_HANDLE_STMT, stmt)]
            if rc != SQL_ERROR or expected not in states:
                failures.append("%s: returned %d with %s, not %s" % (label, rc, states, expected))
        elif rc == SQL_ERROR:
            failures.append("%s: %s" % (label, odbc.diags(SQL_HANDLE_STMT, stmt)))
        else:
            rows = odbc.rows(stmt)
            if rows != [(expected,)]:
                failures.append("%s: echoed %r, not %r" % (label, rows, expected))
        odbc.free(stmt)
    expect(not failures, "\n  ".join(["values or outcomes differ:"] + failures))


def doubles_reach_numeric_as_their_shortest_text(odbc):
    """A C DOUBLE bound to NUMERIC(p, s) is the decimal of its shortest round-trip text (Python's repr)
    cut to the scale, with 01S07 only when digits of that text were cut."""
    rng = random.Random(3217)
    values = [0.3, 0.1 + 0.2, 2.675, 1.005, -0.07, 1e-7, 123456.785, 0.125]
    values += [rng.uniform(-1e6, 1e6) for _ in range(12)] + [rng.uniform(-1, 1) for _ in range(12)]
    failures = []
    for number, value in enumerate(values):
        scale = 2 + 2 * (number % 2)
        exact = decimal.Decimal(repr(value))
        kept = exact.quantize(decimal.Decimal(1).scaleb(-scale), rounding=decimal.ROUND_DOWN)
        stmt = odbc.statement()
        data = struct.pack("=d", value)
        buffer = ctypes.create_string_buffer(data, len(data))
        rc, _ = bind(odbc, stmt, SQL_C_DOUBLE, SQL_NUMERIC, 20, scale, data, buffer)
        odbc.check(rc, "SQLBindParameter")
        rc = odbc.execute(stmt, "SELECT ?")
        states = [d[0] for d in odbc.diags(SQL_HANDLE_STMT, stmt)]
        rows = odbc.rows(stmt) if rc != SQL_ERROR else []
        odbc.free(stmt)
        cut = kept != exact
        if len(rows) != 1 or decimal.Decimal(rows[0][0]) != kept or ("01S07" in states) != cut:
            failures.append("%r at scale %d: %r with %s, expected %s%s" % (value, scale, rows, states, kept,
                                                                            " and 01S07" if cut else ""))
    expect(not failures, "\n  ".join(["doubles differ from their shortest text:"] + failures))


def unsupported_pair_is_refused_when_bound(odbc):
    stmt = odbc.statement()
    data = b"\x01"
    buffer = ctypes.create_string_buffer(data, 1)
    rc, _ = bind(odbc, stmt, SQL_C_BIT, SQL_BINARY, 1, 0, data, buffer)
    states = [d[0] for d in odbc.diags(SQL_HANDLE_STMT, stmt)]
    expect(rc == SQL_ERROR and "07006" in states, "SQL_C_BIT to SQL_BINARY: %d %s" % (rc, states))
    odbc.free(stmt)


if __name__ == "__main__":
    sys.exit(run((each_family_sends_its_value_or_fails_with_its_sqlstate, doubles_reach_numeric_as_their_shortest_text,
                  unsupported_pair_is_refused_when_bound),
                 prefix="orvex-params-dm-"))
