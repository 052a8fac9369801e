"""Text of a data-at-execution parameter sent with SQLPutData in pieces that end inside a character,
through unixODBC (UTF-16 SQLWCHAR) and iODBC (UTF-32 SQLWCHAR), against the stand-in: as
SQL_C_WCHAR and as UTF-8 SQL_C_CHAR, for SQL_WVARCHAR and SQL_VARCHAR parameters whose column size
is the text's number of characters, in two pieces cut at every byte of the value and in pieces of
one byte each. The piece lengths split code units, surrogate pairs and UTF-8 sequences; the value
read back is the text sent. A value whose last piece ends inside a character reads back as the
same value bound whole; hexadecimal digits for a SQL_VARBINARY parameter may be cut between the two
digits of a pair, and an odd count of them is refused when the value ends."""
import base64
import ctypes
import sys

import vantu_dm as vs

# One-, two-, three- and four-byte characters of UTF-8; a surrogate pair twice in UTF-16.
TEXT = "a\u00e9\U0001F600\u20ac\U0001F600z"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def managers(run):
    """(name, library, SQLWCHAR encoding, connection string) of each driver manager."""
    iodbc = vs.connection_string(run, driver=sys.argv[1])
    return (("unixODBC", None, "utf-16-le", vs.connection_string(run, dsn="vantu")),
            ("iODBC", "libiodbc.so.2", "utf-32-le", iodbc))


def sent_in_pieces(odbc, c_type, sql_type, pieces, size=len(TEXT)):
    """The value of `SELECT ?` (UTF-8 bytes) after the parameter's data came in these pieces, or a
    description of the call that failed."""
    statement = odbc.statement
    odbc.close_cursor_if_open()
    odbc.dm.lib.SQLFreeStmt(statement.h, vs.SQL_RESET_PARAMS)
    indicator = vs.SQLLEN(-100)  # SQL_LEN_DATA_AT_EXEC(0)
    statement.keep = [indicator]
    statement.call("SQLBindParameter", 1, vs.SQL_PARAM_INPUT, c_type, sql_type, size, 0, ctypes.c_void_p(1), 0,
                   ctypes.byref(indicator))
    lib = odbc.dm.lib
    rc = lib.SQLExecDirect(statement.h, b"SELECT ? AS v", vs.SQL_NTS)
    token = ctypes.c_void_p()
    if rc != vs.SQL_NEED_DATA or lib.SQLParamData(statement.h, ctypes.byref(token)) != vs.SQL_NEED_DATA:
        return "no data asked for: %d" % rc
    for piece in pieces:
        buffer = ctypes.create_string_buffer(piece, len(piece))
        rc = lib.SQLPutData(statement.h, buffer, len(piece))
        if rc != vs.SQL_SUCCESS:
            return "SQLPutData returned %d %s" % (rc, odbc.dm.diag(vs.SQL_HANDLE_STMT, statement.h))
    rc = lib.SQLParamData(statement.h, ctypes.byref(token))
    if rc != vs.SQL_SUCCESS:
        return "the last SQLParamData returned %d %s" % (rc, odbc.dm.diag(vs.SQL_HANDLE_STMT, statement.h))
    if not odbc.fetch():
        return "no row"
    return odbc.get(1, vs.SQL_C_CHAR)


def sent_whole(odbc, c_type, sql_type, data, size):
    """The value of `SELECT ?` (UTF-8 bytes) with the parameter's data bound at once."""
    statement = odbc.statement
    odbc.close_cursor_if_open()
    odbc.dm.lib.SQLFreeStmt(statement.h, vs.SQL_RESET_PARAMS)
    buffer = ctypes.create_string_buffer(data, len(data) + 4)
    statement.bind(1, c_type, sql_type, buffer, len(data), size)
    statement.exec_direct("SELECT ? AS v")
    if not odbc.fetch():
        return "no row"
    return odbc.get(1, vs.SQL_C_CHAR)


def cuts(data):
    """The value in one piece, in two cut at every byte, and in pieces of one byte each."""
    return ([("one piece", [data])] + [("cut at %d" % cut, [data[:cut], data[cut:]]) for cut in range(1, len(data))]
            + [("one byte a piece", [data[i:i + 1] for i in range(len(data))])])


def values_ending_inside_characters(run):
    # Text converted between the application's and the parameter's encoding, ending inside a
    # character: a lead surrogate, a part of a code unit, the start of a UTF-8 sequence.
    for manager, library, wide, connection in managers(run):
        odbc = vs.Odbc(connection + ";UseWVarChar=1", library)
        values = [(vs.SQL_C_WCHAR, vs.SQL_VARCHAR, "a\u00e9".encode(wide) + "\U0001F600".encode(wide)[:2]),
                  (vs.SQL_C_WCHAR, vs.SQL_VARCHAR, "a\u00e9".encode(wide) + b"\x63"),
                  (vs.SQL_C_CHAR, vs.SQL_WVARCHAR, "a\u00e9".encode() + "\U0001F600".encode()[:3]),
                  (vs.SQL_C_CHAR, vs.SQL_WVARCHAR, "a\u00e9".encode() + b"\xe2")]
        for c_type, sql_type, data in values:
            whole = sent_whole(odbc, c_type, sql_type, data, 20)
            check(isinstance(whole, bytes) and whole.startswith("a\u00e9".encode()) and "\ufffd".encode() in whole,
                  "%s, %r bound whole: %r" % (manager, data, whole))
            for name, pieces in cuts(data):
                got = sent_in_pieces(odbc, c_type, sql_type, pieces, 20)
                check(got == whole, "%s, C type %d, SQL type %d, %r %s: %r, bound whole %r" % (
                    manager, c_type, sql_type, data, name, got, whole))
        odbc.close()


def hexadecimal_pairs_across_pieces(run):
    # Hexadecimal digits of a SQL_VARBINARY value, narrow and wide: the stand-in reads back the
    # Base64 text of the bytes, which Python's decoders judge.
    digits = "00fF10Ab7e"
    for manager, library, wide, connection in managers(run):
        odbc = vs.Odbc(connection, library)
        for c_type, encoding in ((vs.SQL_C_WCHAR, wide), (vs.SQL_C_CHAR, "ascii")):
            data = digits.encode(encoding)
            want = base64.b64encode(bytes.fromhex(digits))
            for name, pieces in cuts(data):
                got = sent_in_pieces(odbc, c_type, vs.SQL_VARBINARY, pieces, 5)
                check(got == want, "%s, C type %d, %s: %r" % (manager, c_type, name, got))
            odd = digits[:-1].encode(encoding)
            for name, pieces in cuts(odd)[:3]:
                got = sent_in_pieces(odbc, c_type, vs.SQL_VARBINARY, pieces, 5)
                check(isinstance(got, str) and "22018" in got, "%s, C type %d, odd digits %s: %r" % (
                    manager, c_type, name, got))
        odbc.close()


def pieces_inside_characters(run):
    expected = TEXT.encode("utf-8")
    for manager, library, wide, connection in managers(run):
        odbc = vs.Odbc(connection + ";UseWVarChar=1", library)
        for c_type, encoding in ((vs.SQL_C_WCHAR, wide), (vs.SQL_C_CHAR, "utf-8")):
            data = TEXT.encode(encoding)
            splits = [("cut at %d" % cut, [data[:cut], data[cut:]]) for cut in range(1, len(data))]
            splits.append(("one byte a piece", [data[i:i + 1] for i in range(len(data))]))
            for sql_type in (vs.SQL_WVARCHAR, vs.SQL_VARCHAR):
                for name, pieces in splits:
                    got = sent_in_pieces(odbc, c_type, sql_type, pieces)
                    check(got == expected, "%s, C type %d, SQL type %d, %s: %r" % (
                        manager, c_type, sql_type, name, got if isinstance(got, str) else got.decode("utf-8", "replace")))
        odbc.close()


def main():
    vs.main([pieces_inside_characters, values_ending_inside_characters, hexadecimal_pairs_across_pieces], check,
            failures)


if __name__ == "__main__":
    main()
