#!/usr/bin/python3
"""An application whose narrow text is Latin-1 (ANSIENCODING=ISO-8859-1 in the driver file), through
unixODBC against the stand-in: a statement text, a SQL_C_CHAR parameter, SQL_C_CHAR cells and the
names of the result's columns (narrow and wide) each in the encoding of its side, the column names
coming from the service's UTF-8 schema. With --shift-jis the application's narrow text is Shift_JIS,
whose characters take one or two bytes: names, a service's message, native SQL and the completed
connection string cut at every buffer length end on a whole character, as Python's codec reads them, and parameter text
sent with SQLPutData in pieces that end inside a character reads back whole.

    vantu_ansi_encoding_test.py <driver library> <messages folder> [--shift-jis]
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


def whole_characters(text, size):
    """The Shift_JIS bytes of the longest prefix of whole characters of text that leaves room for the
    terminator in a buffer of size bytes."""
    fits = ""
    for character in text:
        if len((fits + character).encode("shift_jis")) > size - 1:
            break
        fits += character
    return fits.encode("shift_jis")


def double_byte_cuts(run):
    """Every text an ANSI form reads, cut at every buffer length, ends on a whole character."""
    dm, connection = connect(run)
    lib = dm.lib
    lib.SQLNativeSql.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int,
                                 ctypes.POINTER(ctypes.c_int)]
    lib.SQLDriverConnect.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_char_p, ctypes.c_short, ctypes.c_void_p,
                                     ctypes.c_short, ctypes.POINTER(ctypes.c_short), ctypes.c_ushort]
    name = "\u5217\u540d\u3042z\u30a2"
    sql = "SELECT '\u8868' AS `%s`" % name
    description = "\u8868\u793a\u3042"
    try:
        statement = connection.statement()
        statement.call("SQLExecDirect", sql.encode("shift_jis"), v.SQL_NTS)

        def described(buffer, size, length):
            return lib.SQLDescribeCol(statement.h, 1, buffer, size, ctypes.byref(length), None, None, None, None)

        def labelled(buffer, size, length):
            return lib.SQLColAttribute(statement.h, 1, SQL_DESC_LABEL, buffer, size, ctypes.byref(length), None)

        def native(buffer, size, length):
            return lib.SQLNativeSql(connection.dbc, sql.encode("shift_jis"), v.SQL_NTS, buffer, size, ctypes.byref(length))

        completed = v.connection_string(run, DSN, Description=description)

        def connected(buffer, size, length):
            dbc = dm.alloc(v.SQL_HANDLE_DBC, dm.env)
            try:
                return lib.SQLDriverConnect(dbc, None, completed.encode("shift_jis"), v.SQL_NTS, buffer, size,
                                            ctypes.byref(length), v.SQL_DRIVER_NOPROMPT)
            finally:
                lib.SQLDisconnect(dbc)
                lib.SQLFreeHandle(v.SQL_HANDLE_DBC, dbc)

        whole_out = ctypes.create_string_buffer(4096)
        whole_length = ctypes.c_short()
        connected(whole_out, 4096, whole_length)
        out_text = whole_out.value.decode("shift_jis")
        check(description in out_text, "the completed connection string lacks the description: %r" % out_text)
        # A service error whose message quotes text of two-byte characters.
        quoted = "\u5217\u540d\u3042 \u8868"
        error = {"code": 400, "message": quoted, "errors": [{"reason": "invalidQuery", "message": quoted}]}
        run.admin("/scenarios/clear", {})
        run.scenario(service="corvanta", method="POST", path_regex=r"/corvanta/v2/projects/p/queries",
                     answers=[{"status": 400, "json": {"error": error}}])
        failed = connection.statement()
        check(lib.SQLExecDirect(failed.h, b"SELECT 1", v.SQL_NTS) == v.SQL_ERROR, "the refused statement succeeded")
        run.admin("/scenarios/clear", {})
        lib.SQLGetDiagRec.argtypes = [ctypes.c_short, ctypes.c_void_p, ctypes.c_short, ctypes.c_void_p, ctypes.c_void_p,
                                      ctypes.c_void_p, ctypes.c_short, ctypes.POINTER(ctypes.c_short)]

        def diagnosed(buffer, size, length):
            return lib.SQLGetDiagRec(v.SQL_HANDLE_STMT, failed.h, 1, None, None, buffer, size, ctypes.byref(length))

        whole_message = ctypes.create_string_buffer(4096)
        diagnosed(whole_message, 4096, ctypes.c_short())
        message = whole_message.value.decode("shift_jis")
        check(quoted in message, "the message lacks the service's text: %r" % message)
        reads = [("SQLDescribeCol", described, ctypes.c_short, name, range(1, 12)),
                 ("SQLGetDiagRec", diagnosed, ctypes.c_short, message,
                  [len(message.encode("shift_jis")) - k for k in range(-1, 10)]),
                 ("SQLColAttribute", labelled, ctypes.c_short, name, range(1, 12)),
                 ("SQLNativeSql", native, ctypes.c_int, sql, range(1, len(sql.encode("shift_jis")) + 2)),
                 ("SQLDriverConnect", connected, ctypes.c_short, out_text,
                  [out_text.index(description) + k for k in range(0, 9)])]
        for function, read, length_type, text, sizes in reads:
            full = text.encode("shift_jis")
            for size in sizes:
                buffer = ctypes.create_string_buffer(b"\xaa" * (size + 8), size + 8)
                length = length_type(-1)
                rc = read(buffer, size, length)
                got = buffer.raw[:buffer.raw.index(b"\0")] if b"\0" in buffer.raw[:size] else buffer.raw[:size]
                check(got == whole_characters(text, size) and length.value == len(full) and
                      rc == (v.SQL_SUCCESS_WITH_INFO if size <= len(full) else v.SQL_SUCCESS),
                      "%s into %d bytes: %d, %r of length %d, expected %r of length %d" % (
                          function, size, rc, got, length.value, whole_characters(text, size), len(full)))
        statement.close()
        failed.close()
    finally:
        connection.close()
        dm.close()


def double_byte_pieces(run):
    """Shift_JIS text of a data-at-execution SQL_C_CHAR parameter sent with SQLPutData in two pieces
    cut at every byte, and in pieces of one byte each, reads back as the text sent, for a
    SQL_VARCHAR and a SQL_WVARCHAR parameter."""
    text = "a\u5217\u540db\u3042x\u8868\u30a2"
    data = text.encode("shift_jis")
    splits = [("cut at %d" % cut, [data[:cut], data[cut:]]) for cut in range(1, len(data))]
    splits.append(("one byte a piece", [data[i:i + 1] for i in range(len(data))]))
    dm, connection = connect(run)
    lib = dm.lib
    try:
        statement = connection.statement()
        for sql_type in (v.SQL_VARCHAR, v.SQL_WVARCHAR):
            for name, pieces in splits:
                lib.SQLFreeStmt(statement.h, v.SQL_CLOSE)
                lib.SQLFreeStmt(statement.h, v.SQL_RESET_PARAMS)
                indicator = v.SQLLEN(-100)  # SQL_LEN_DATA_AT_EXEC(0)
                statement.keep = [indicator]
                statement.call("SQLBindParameter", 1, v.SQL_PARAM_INPUT, v.SQL_C_CHAR, sql_type, len(text), 0,
                               ctypes.c_void_p(1), 0, ctypes.byref(indicator))
                token = ctypes.c_void_p()
                rc = lib.SQLExecDirect(statement.h, b"SELECT ? AS v", v.SQL_NTS)
                if rc != v.SQL_NEED_DATA or lib.SQLParamData(statement.h, ctypes.byref(token)) != v.SQL_NEED_DATA:
                    check(False, "SQL type %d, %s: no data asked for (%d)" % (sql_type, name, rc))
                    continue
                try:
                    for piece in pieces:
                        buffer = ctypes.create_string_buffer(piece, len(piece))
                        statement.call("SQLPutData", buffer, len(piece))
                    statement.call("SQLParamData", ctypes.byref(token))
                    statement.call("SQLFetch")
                    buffer = ctypes.create_string_buffer(256)
                    length = v.SQLLEN()
                    statement.call("SQLGetData", 1, v.SQL_C_WCHAR, buffer, 256, ctypes.byref(length))
                    got = buffer.raw[:length.value].decode("utf-16-le", "replace")
                except v.OdbcError as e:
                    got = "%s %s" % (e.function, e.records[:1])
                check(got == text, "SQL type %d, %s: %r, expected %r" % (sql_type, name, got, text))
        statement.close()
    finally:
        connection.close()
        dm.close()


def main():
    if "--shift-jis" in sys.argv[3:]:
        v.main([double_byte_cuts, double_byte_pieces], check, failures, DSN, driver_keys={"ANSIENCODING": "Shift_JIS"})
        return
    v.main([names_and_cells, parameters], check, failures, DSN, driver_keys={"ANSIENCODING": "ISO-8859-1"})


if __name__ == "__main__":
    main()
