"""Text of a data-at-execution parameter sent with SQLPutData in pieces that end inside a character,
through unixODBC (UTF-16 SQLWCHAR) and iODBC (UTF-32 SQLWCHAR), against the stand-in: as
SQL_C_WCHAR and as UTF-8 SQL_C_CHAR, for SQL_WVARCHAR and SQL_VARCHAR parameters whose column size
is the text's number of characters, in two pieces cut at every byte of the value and in pieces of
one byte each. The piece lengths split code units, surrogate pairs and UTF-8 sequences; the value
read back is the text sent."""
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
    iodbc = "DRIVER=%s;Catalog=p;OAuthMechanism=0;KeyFile=%s;%s" % (
        sys.argv[1], run.info["fixtures"]["service_account"], run.info["connection"])
    return (("unixODBC", None, "utf-16-le", vs.connection_string(run, dsn="vantu")),
            ("iODBC", "libiodbc.so.2", "utf-32-le", iodbc))


def sent_in_pieces(odbc, c_type, sql_type, pieces):
    """The value of `SELECT ?` (UTF-8 bytes) after the parameter's data came in these pieces, or a
    description of the call that failed."""
    statement = odbc.statement
    odbc.close_cursor_if_open()
    odbc.dm.lib.SQLFreeStmt(statement.h, vs.SQL_RESET_PARAMS)
    indicator = vs.SQLLEN(-100)  # SQL_LEN_DATA_AT_EXEC(0)
    statement.keep = [indicator]
    statement.call("SQLBindParameter", 1, vs.SQL_PARAM_INPUT, c_type, sql_type, len(TEXT), 0, ctypes.c_void_p(1), 0,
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
    vs.main([pieces_inside_characters], check, failures)


if __name__ == "__main__":
    main()
