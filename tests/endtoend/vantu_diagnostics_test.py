#!/usr/bin/python3
"""The message of a service error read back through unixODBC's C interface (ctypes): SQLGetDiagRec and
SQLGetDiagField report the whole message's length in bytes of UTF-8 whatever buffer they are given
(none, one byte, or one that cuts a character of several bytes), cut the text on a whole character
and terminate it, and tell of the cut by SQL_SUCCESS_WITH_INFO. Reading the record posts none. A message longer than a 16-bit length of
wide bytes counts is read whole by both, loaded directly and through unixODBC, its length capped at
32767 bytes. An ODBC 2 application reads ODBC 2 states through SQLError, each record once.

    vantu_diagnostics_test.py <driver library> <messages folder>
"""
import ctypes
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

DSN = "vantu"
SQL_DIAG_NUMBER, SQL_DIAG_MESSAGE_TEXT = 2, 6
# Characters of two, three and four bytes in UTF-8.
MESSAGE = "Syntax error: unexpected \u00c9t\u00e9 \u2713 \U0001F600 end"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def fitting(text, size):
    """The longest run of whole characters of the UTF-8 text that leaves room for the terminator."""
    end = min(len(text), size - 1)
    while 0 < end < len(text) and (text[end] & 0xC0) == 0x80:
        end -= 1
    return text[:end]


def failed_statement(run, connection, message=MESSAGE):
    """A statement whose execution the service refused with the message."""
    run.admin("/scenarios/clear", {})
    error = {"code": 400, "message": message, "errors": [{"reason": "invalidQuery", "message": message}]}
    run.scenario(service="corvanta", method="POST", path_regex=r"/corvanta/v2/projects/p/queries",
                 answers=[{"status": 400, "json": {"error": error}}])
    if connection is None:
        return None
    statement = connection.statement()
    rc = statement.dm.lib.SQLExecDirect(statement.h, b"SELECT 1", v.SQL_NTS)
    check(rc == v.SQL_ERROR, "the refused statement returned %d" % rc)
    return statement


def message_lengths(run):
    dm = v.DriverManager()
    lib = dm.lib
    lib.SQLGetDiagRec.argtypes = [ctypes.c_short, ctypes.c_void_p, ctypes.c_short, ctypes.c_void_p, ctypes.c_void_p,
                                  ctypes.c_void_p, ctypes.c_short, ctypes.POINTER(ctypes.c_short)]
    connection = dm.connect(v.connection_string(run, DSN))
    try:
        statement = failed_statement(run, connection)
        whole = ctypes.create_string_buffer(4096)
        length = ctypes.c_short()
        rc = lib.SQLGetDiagRec(v.SQL_HANDLE_STMT, statement.h, 1, None, None, whole, 4096, ctypes.byref(length))
        text = whole.value
        check(rc == v.SQL_SUCCESS and text.endswith(MESSAGE.encode("utf-8")) and length.value == len(text),
              "SQLGetDiagRec: %d, length %d, %r" % (rc, length.value, text))

        def rec(buffer, size, length):
            return lib.SQLGetDiagRec(v.SQL_HANDLE_STMT, statement.h, 1, None, None, buffer, size, length)

        def field(buffer, size, length):
            return lib.SQLGetDiagField(v.SQL_HANDLE_STMT, statement.h, 1, SQL_DIAG_MESSAGE_TEXT, buffer, size, length)

        smiley = text.index("\U0001F600".encode("utf-8"))
        sizes = [1, 2, 5, smiley, smiley + 1, smiley + 2, smiley + 4, len(text), len(text) + 1]
        for name, read in (("SQLGetDiagRec", rec), ("SQLGetDiagField", field)):
            measured = ctypes.c_short(-1)
            rc = read(None, 0, ctypes.byref(measured))
            check((rc, measured.value) == (v.SQL_SUCCESS, len(text)),
                  "%s without a buffer: %d, length %d of %d" % (name, rc, measured.value, len(text)))
            for size in sizes:
                buffer = ctypes.create_string_buffer(b"\xa5" * (size + 8))
                got = ctypes.c_short(-1)
                rc = read(buffer, size, ctypes.byref(got))
                want_rc = v.SQL_SUCCESS_WITH_INFO if size <= len(text) else v.SQL_SUCCESS
                check((rc, got.value, buffer.value, buffer.raw[size]) == (want_rc, len(text), fitting(text, size), 0xA5),
                      "%s into %d bytes: %d, length %d, %r" % (name, size, rc, got.value, buffer.raw[:size + 1]))
        records = ctypes.c_int(-1)
        lib.SQLGetDiagField(v.SQL_HANDLE_STMT, statement.h, 0, SQL_DIAG_NUMBER, ctypes.byref(records), 0, None)
        check(records.value == 1, "%d records after the reads" % records.value)
        statement.close()
    finally:
        run.admin("/scenarios/clear", {})
        connection.close()
        dm.close()


# The text the driver makes of a refused query's message.
PREFIX = "[Orvex][Corvanta] (1000206) Invalid query: "
LARGEST = 32767


def long_messages(run):
    # 20000 characters are 40000 bytes of UTF-16 and 80000 of UTF-32; 12000 of three UTF-8 bytes
    # each are more than the largest narrow buffer.
    for name, library, text in (("through unixODBC", None, v.connection_string(run, DSN)),
                                ("loaded directly", sys.argv[1], v.connection_string(run))):
        dm = v.DriverManager(library)
        lib = dm.lib
        lib.SQLGetDiagRec.argtypes = [ctypes.c_short, ctypes.c_void_p, ctypes.c_short, ctypes.c_void_p,
                                      ctypes.c_void_p, ctypes.c_void_p, ctypes.c_short, ctypes.POINTER(ctypes.c_short)]
        connection = dm.connect(text)
        try:
            for message in ("w" * 20000, "\u4e2d" * 12000):
                whole = (PREFIX + message).encode("utf-8")
                statement = failed_statement(run, connection, message)
                readers = (("SQLGetDiagRec", lambda b, n, l: lib.SQLGetDiagRec(v.SQL_HANDLE_STMT, statement.h, 1, None,
                                                                              None, b, n, l)),
                           ("SQLGetDiagField", lambda b, n, l: lib.SQLGetDiagField(v.SQL_HANDLE_STMT, statement.h, 1,
                                                                                  SQL_DIAG_MESSAGE_TEXT, b, n, l)))
                length = min(len(whole), LARGEST)
                cut = v.SQL_SUCCESS_WITH_INFO if len(whole) >= LARGEST else v.SQL_SUCCESS
                for reader, read in readers:
                    what = "%s %s, %d characters" % (name, reader, len(message))
                    measured = ctypes.c_short(-1)
                    rc = read(None, 0, ctypes.byref(measured))
                    check((rc, measured.value) == (v.SQL_SUCCESS, length), "%s without a buffer: %d, length %d"
                          % (what, rc, measured.value))
                    buffer = ctypes.create_string_buffer(LARGEST + 1)
                    got = ctypes.c_short(-1)
                    rc = read(buffer, LARGEST, ctypes.byref(got))
                    check((rc, got.value, buffer.value == fitting(whole, LARGEST)) == (cut, length, True),
                          "%s into %d bytes: %d, length %d, %d bytes read of %d" % (what, LARGEST, rc, got.value,
                                                                                   len(buffer.value), len(whole)))
                statement.close()
        finally:
            run.admin("/scenarios/clear", {})
            connection.close()
            dm.close()


def odbc2_errors(run):
    dm = v.DriverManager()
    lib = dm.lib
    h = ctypes.c_void_p
    lib.SQLError.argtypes = [h, h, h, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int), ctypes.c_char_p, ctypes.c_short,
                             ctypes.POINTER(ctypes.c_short)]
    env = dm.alloc(v.SQL_HANDLE_ENV, None)
    dm.check(lib.SQLSetEnvAttr(env, v.SQL_ATTR_ODBC_VERSION, ctypes.c_void_p(2), 0), v.SQL_HANDLE_ENV, env, "SQLSetEnvAttr")
    dbc = dm.alloc(v.SQL_HANDLE_DBC, env)
    dm.check(lib.SQLDriverConnect(dbc, None, v.connection_string(run, DSN).encode(), v.SQL_NTS, None, 0, None,
                                  v.SQL_DRIVER_NOPROMPT), v.SQL_HANDLE_DBC, dbc, "SQLDriverConnect")
    statement = v.Connection(dm, dbc).statement()

    def errors():
        """Every record SQLError gives for the statement, as (state, native, text)."""
        records = []
        for _ in range(5):
            state, native = ctypes.create_string_buffer(6), ctypes.c_int()
            text, size = ctypes.create_string_buffer(1024), ctypes.c_short()
            if lib.SQLError(None, None, statement.h, state, ctypes.byref(native), text, 1024, ctypes.byref(size)) != 0:
                break
            records.append((state.value.decode(), native.value, text.value.decode("utf-8", "replace")))
        return records

    # unixODBC narrows what SQLError reads from the wide form one code unit to a byte, so the
    # message is ASCII here; its format specifiers reach the application as they are.
    ascii_message = "Syntax error: 100% %s %n %d"

    def refused():
        failed_statement(run, None, ascii_message)
        return lib.SQLExecDirect(statement.h, b"SELECT 1", v.SQL_NTS)

    def column_out_of_range():
        lib.SQLFreeStmt(statement.h, v.SQL_CLOSE)
        statement.exec_direct("SELECT 1")
        statement.call("SQLFetch")
        return lib.SQLGetData(statement.h, 7, v.SQL_C_CHAR, ctypes.create_string_buffer(8), 8, None)

    try:
        # (what, call, its return code, ODBC 2 state, what the text ends with)
        for what, call, want_rc, state, ending in (
                ("a query the service refused", refused, v.SQL_ERROR, "37000", ascii_message),
                ("a column past the last", column_out_of_range, v.SQL_ERROR, "S1002", "no such column.")):
            rc = call()
            first, again = errors(), errors()
            check(rc == want_rc and [r[0] for r in first] == [state] and first[0][2].endswith(ending) and again == [],
                  "ODBC 2, %s: %d, %r, then %r" % (what, rc, first, again))
    finally:
        run.admin("/scenarios/clear", {})
        statement.close()
        lib.SQLDisconnect(dbc)
        lib.SQLFreeHandle(v.SQL_HANDLE_DBC, dbc)
        lib.SQLFreeHandle(v.SQL_HANDLE_ENV, env)
        dm.close()


def main():
    v.main([message_lengths, long_messages, odbc2_errors], check, failures, DSN)


if __name__ == "__main__":
    main()
