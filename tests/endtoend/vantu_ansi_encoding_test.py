#!/usr/bin/python3
"""An application whose narrow text is Latin-1 (ANSIENCODING=ISO-8859-1 in the driver file), through
unixODBC against the stand-in: a statement text, a SQL_C_CHAR parameter, SQL_C_CHAR cells and the
names of the result's columns (narrow and wide) each in the encoding of its side, the column names
coming from the service's UTF-8 schema.

    vantu_ansi_encoding_test.py <driver library> <messages folder>
"""
import ctypes
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

DSN = "vantu"
SQL_DESC_LABEL = 18
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def connect(run):
    dm = v.DriverManager()
    lib = dm.lib
    lib.SQLDescribeColW.argtypes = [ctypes.c_void_p, ctypes.c_ushort, ctypes.c_void_p, ctypes.c_short,
                                    ctypes.POINTER(ctypes.c_short), ctypes.c_void_p, ctypes.c_void_p,
                                    ctypes.c_void_p, ctypes.c_void_p]
    lib.SQLColAttribute.argtypes = [ctypes.c_void_p, ctypes.c_ushort, ctypes.c_ushort, ctypes.c_char_p,
                                    ctypes.c_short, ctypes.POINTER(ctypes.c_short), ctypes.c_void_p]
    for name in ("SQLDescribeColW", "SQLColAttribute"):
        getattr(lib, name).restype = ctypes.c_short
    return dm, dm.connect(v.connection_string(run, DSN))


def narrow_name(statement, column):
    name = ctypes.create_string_buffer(64)
    length = ctypes.c_short()
    statement.call("SQLDescribeCol", column, name, 64, ctypes.byref(length), None, None, None, None)
    label = ctypes.create_string_buffer(64)
    label_length = ctypes.c_short()
    statement.call("SQLColAttribute", column, SQL_DESC_LABEL, label, 64, ctypes.byref(label_length), None)
    return name.raw[:length.value], label.raw[:label_length.value]


def wide_name(statement, column):
    # SQLWCHAR is 2 bytes under unixODBC: read the UTF-16 units from a byte buffer.
    name = ctypes.create_string_buffer(128)
    length = ctypes.c_short()
    statement.call("SQLDescribeColW", column, name, 64, ctypes.byref(length),
                   None, None, None, None)
    return name.raw[:2 * length.value].decode("utf-16-le")


def cell(statement, column):
    buffer = ctypes.create_string_buffer(64)
    indicator = v.SQLLEN()
    statement.call("SQLGetData", column, v.SQL_C_CHAR, buffer, 64, ctypes.byref(indicator))
    return buffer.raw[:indicator.value]


def names_and_cells(run):
    """Names of the statement's own columns and the cells of its literal, in Latin-1 both ways."""
    dm, connection = connect(run)
    try:
        for sql, names, cells in (
                (b"SELECT 'caf\xe9' AS \"n\xe9\", 'x' AS \"\xc9t\xe9\"", [b"n\xe9", b"\xc9t\xe9"],
                 [b"caf\xe9", b"x"]),
                (b"SELECT name AS \"pr\xe9nom\" FROM ds1.people WHERE id = 5", [b"pr\xe9nom"], [b"\xc9mile"])):
            statement = connection.statement()
            statement.call("SQLExecDirect", sql, v.SQL_NTS)
            for column, name in enumerate(names, 1):
                got = narrow_name(statement, column)
                check(got == (name, name), "%r: column %d is named %r (SQLDescribeCol, SQLColAttribute)"
                      % (sql, column, got))
                wide = wide_name(statement, column)
                check(wide == name.decode("latin-1"), "%r: column %d is named %r (SQLDescribeColW)"
                      % (sql, column, wide))
            statement.call("SQLFetch")
            got = [cell(statement, column) for column in range(1, len(cells) + 1)]
            check(got == cells, "%r: cells %r" % (sql, got))
            statement.close()
    finally:
        connection.close()
        dm.close()


def parameters(run):
    """A Latin-1 SQL_C_CHAR parameter reaches the service as the same characters."""
    dm, connection = connect(run)
    try:
        statement = connection.statement()
        text = ctypes.create_string_buffer(b"\xc9mile")
        statement.bind(1, v.SQL_C_CHAR, v.SQL_VARCHAR, text, v.SQL_NTS, 20)
        statement.call("SQLExecDirect", b"SELECT id FROM ds1.people WHERE name = ?", v.SQL_NTS)
        statement.call("SQLFetch")
        check(cell(statement, 1) == b"5", "the Latin-1 parameter matched no row")
        statement.close()
    finally:
        connection.close()
        dm.close()


def main():
    v.main([names_and_cells, parameters], check, failures, DSN, driver_keys={"ANSIENCODING": "ISO-8859-1"})


if __name__ == "__main__":
    main()
