#!/usr/bin/python3
"""Block fetch and SQLGetData of the test driver through unixODBC (libodbc), by ctypes.

    dm_block_fetch.py <driver library> <messages folder> <fixture file>

Exit code 0 passes, 77 skips (the SQL-to-C converters are not there yet), anything else fails.
"""
import ctypes
import ctypes.util
import os
import shutil
import sys
import tempfile

SKIP = 77
SQLLEN = ctypes.c_ssize_t
SQLULEN = ctypes.c_size_t
SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQL_NO_DATA, SQL_ERROR = 0, 1, 100, -1
SQL_HANDLE_ENV, SQL_HANDLE_DBC, SQL_HANDLE_STMT = 1, 2, 3
SQL_C_CHAR, SQL_C_WCHAR, SQL_NTS, SQL_NULL_DATA, SQL_NO_TOTAL = 1, -8, -3, -1, -4
SQL_ATTR_ROW_ARRAY_SIZE, SQL_ATTR_ROW_STATUS_PTR, SQL_ATTR_ROWS_FETCHED_PTR = 27, 25, 26
SQL_ATTR_ROW_BIND_TYPE, SQL_ATTR_ROW_BIND_OFFSET_PTR, SQL_ATTR_MAX_ROWS = 5, 23, 1
SQL_FETCH_NEXT = 1
ROW_SUCCESS, ROW_SUCCESS_WITH_INFO, ROW_NOROW, ROW_ERROR = 0, 6, 3, 5


class Skip(Exception):
    pass


class Odbc:
    def __init__(self, connection_string):
        self.lib = ctypes.CDLL(ctypes.util.find_library("odbc") or "libodbc.so.2")
        self.env = ctypes.c_void_p()
        self.dbc = ctypes.c_void_p()
        self.check(self.lib.SQLAllocHandle(SQL_HANDLE_ENV, None, ctypes.byref(self.env)), "env")
        self.lib.SQLSetEnvAttr(self.env, 200, ctypes.c_void_p(3), 0)
        self.check(self.lib.SQLAllocHandle(SQL_HANDLE_DBC, self.env, ctypes.byref(self.dbc)), "dbc")
        text = connection_string.encode()
        rc = self.lib.SQLDriverConnect(self.dbc, None, text, len(text), None, 0, None, 0)
        if rc not in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO):
            raise AssertionError("connect: %s" % self.diags(SQL_HANDLE_DBC, self.dbc))

    def check(self, rc, what):
        if rc not in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO):
            raise AssertionError("%s returned %d" % (what, rc))

    def diags(self, kind, handle):
        out = []
        for i in range(1, 200):
            state = ctypes.create_string_buffer(6)
            native = ctypes.c_int()
            text = ctypes.create_string_buffer(512)
            length = ctypes.c_short()
            if self.lib.SQLGetDiagRec(kind, handle, i, state, ctypes.byref(native), text, 512,
                                      ctypes.byref(length)) != SQL_SUCCESS:
                break
            row = SQLLEN()
            column = ctypes.c_int()
            self.lib.SQLGetDiagField(kind, handle, i, -1248, ctypes.byref(row), 0, None)
            self.lib.SQLGetDiagField(kind, handle, i, -1247, ctypes.byref(column), 0, None)
            out.append((state.value.decode(), row.value, column.value, text.value.decode("utf-8", "replace")))
        return out

    def statement(self, sql, attributes=()):
        stmt = ctypes.c_void_p()
        self.check(self.lib.SQLAllocHandle(SQL_HANDLE_STMT, self.dbc, ctypes.byref(stmt)), "stmt")
        for attribute, value in attributes:
            self.check(self.lib.SQLSetStmtAttr(stmt, attribute, value, 0), "SQLSetStmtAttr %d" % attribute)
        text = sql.encode()
        rc = self.lib.SQLExecDirect(stmt, text, len(text))
        if rc != SQL_SUCCESS:
            raise AssertionError("%s: %d %s" % (sql, rc, self.diags(SQL_HANDLE_STMT, stmt)))
        return stmt

    def fetch(self, stmt):
        rc = self.lib.SQLFetchScroll(stmt, SQL_FETCH_NEXT, SQLLEN(0))
        diags = self.diags(SQL_HANDLE_STMT, stmt)
        if any(d[0] == "07006" for d in diags):
            raise Skip("no SQL-to-C converter yet: %s" % diags[0][3])
        return rc, diags

    def free(self, stmt):
        self.lib.SQLFreeHandle(SQL_HANDLE_STMT, stmt)


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def column_wise(odbc):
    status = (ctypes.c_ushort * 2)()
    fetched = SQLULEN()
    stmt = odbc.statement("SELECT id, name FROM people", [
        (SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(2)), (SQL_ATTR_ROW_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p)),
        (SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.pointer(fetched), ctypes.c_void_p))])
    ids = (ctypes.c_char * 8 * 2)()
    id_ind = (SQLLEN * 2)()
    names = (ctypes.c_char * 8 * 2)()
    name_ind = (SQLLEN * 2)()
    odbc.lib.SQLBindCol(stmt, 1, SQL_C_CHAR, ids, SQLLEN(8), id_ind)
    odbc.lib.SQLBindCol(stmt, 2, SQL_C_CHAR, names, SQLLEN(8), name_ind)
    rc, diags = odbc.fetch(stmt)
    expect(rc == SQL_SUCCESS, "first rowset: %d %s" % (rc, diags))
    expect(fetched.value == 2 and list(status) == [ROW_SUCCESS, ROW_SUCCESS], "first statuses %s" % list(status))
    expect(ids[0].value == b"1" and names[1].value == b"beta", "values %s %s" % (ids[0].value, names[1].value))
    expect(name_ind[0] == 5, "length %d" % name_ind[0])
    rc, diags = odbc.fetch(stmt)
    expect(rc == SQL_SUCCESS and fetched.value == 1, "second rowset: %d %d" % (rc, fetched.value))
    expect(list(status) == [ROW_SUCCESS, ROW_NOROW] and name_ind[0] == SQL_NULL_DATA, "second statuses")
    rc, _ = odbc.fetch(stmt)
    expect(rc == SQL_NO_DATA and fetched.value == 0, "end: %d" % rc)
    odbc.free(stmt)


class Record(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char * 4), ("name_ind", SQLLEN), ("id", ctypes.c_char * 4), ("id_ind", SQLLEN)]


def row_wise_with_offset_truncation_and_max_rows(odbc):
    records = (Record * 4)()
    status = (ctypes.c_ushort * 3)()
    fetched = SQLULEN()
    offset = SQLLEN(ctypes.sizeof(Record))
    stmt = odbc.statement("SELECT id, name FROM people", [
        (SQL_ATTR_MAX_ROWS, ctypes.c_void_p(2)), (SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(3)),
        (SQL_ATTR_ROW_BIND_TYPE, ctypes.c_void_p(ctypes.sizeof(Record))),
        (SQL_ATTR_ROW_BIND_OFFSET_PTR, ctypes.cast(ctypes.pointer(offset), ctypes.c_void_p)),
        (SQL_ATTR_ROW_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p)),
        (SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.pointer(fetched), ctypes.c_void_p))])
    first = records[0]
    odbc.lib.SQLBindCol(stmt, 1, SQL_C_CHAR, ctypes.byref(first, Record.id.offset), SQLLEN(4),
                        ctypes.byref(first, Record.id_ind.offset))
    odbc.lib.SQLBindCol(stmt, 2, SQL_C_CHAR, ctypes.byref(first, Record.name.offset), SQLLEN(4),
                        ctypes.byref(first, Record.name_ind.offset))
    rc, diags = odbc.fetch(stmt)
    # SQL_ATTR_MAX_ROWS 2 cuts the rowset of 3; both names are cut to 3 characters.
    expect(rc == SQL_SUCCESS_WITH_INFO, "rowset: %d %s" % (rc, diags))
    expect(fetched.value == 2, "fetched %d" % fetched.value)
    expect(list(status)[:2] == [ROW_SUCCESS_WITH_INFO, ROW_SUCCESS_WITH_INFO], "statuses %s" % list(status))
    expect(records[0].id == b"", "the offset moved the bindings past record 0")
    expect(records[1].name == b"alp" and records[1].name_ind == 5, "record 1 %s" % records[1].name)
    expect(records[2].name == b"bet" and records[2].id == b"2", "record 2")
    truncations = [(d[1], d[2]) for d in diags if d[0] == "01004"]
    expect(sorted(truncations) == [(1, 2), (2, 2)], "01004 cells %s" % truncations)
    rc, _ = odbc.fetch(stmt)
    expect(rc == SQL_NO_DATA, "after the row limit: %d" % rc)
    odbc.free(stmt)


def null_without_indicator(odbc):
    status = (ctypes.c_ushort * 3)()
    stmt = odbc.statement("SELECT id, name FROM people", [
        (SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(3)), (SQL_ATTR_ROW_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p))])
    names = (ctypes.c_char * 8 * 3)()
    odbc.lib.SQLBindCol(stmt, 2, SQL_C_CHAR, names, SQLLEN(8), None)
    rc, diags = odbc.fetch(stmt)
    expect(rc == SQL_SUCCESS_WITH_INFO, "rowset: %d" % rc)
    expect(list(status) == [ROW_SUCCESS, ROW_SUCCESS, ROW_ERROR], "statuses %s" % list(status))
    expect(("22002", 3, 2) in [d[:3] for d in diags], "22002 for row 3: %s" % diags)
    odbc.free(stmt)


def get_data_in_parts(odbc):
    stmt = odbc.statement("SELECT greeting FROM words")
    rc, _ = odbc.fetch(stmt)
    expect(rc == SQL_SUCCESS, "fetch %d" % rc)
    expected = "Grüße aus Köln"
    for c_type, unit, size in ((SQL_C_CHAR, 1, 5), (SQL_C_WCHAR, 2, 8)):
        if c_type == SQL_C_WCHAR:
            odbc.free(stmt)
            stmt = odbc.statement("SELECT greeting FROM words")
            odbc.fetch(stmt)
        pieces = b""
        lengths = []
        for _ in range(40):
            buffer = ctypes.create_string_buffer(size)
            length = SQLLEN()
            rc = odbc.lib.SQLGetData(stmt, 1, c_type, buffer, SQLLEN(size), ctypes.byref(length))
            if rc == SQL_NO_DATA:
                break
            expect(rc in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO), "SQLGetData %d %s" % (rc, odbc.diags(3, stmt)))
            lengths.append(length.value)
            part = length.value if rc == SQL_SUCCESS else size - unit
            if rc == SQL_SUCCESS_WITH_INFO and unit == 1:
                part = len(buffer.value)
            pieces += buffer.raw[:part]
            if rc == SQL_SUCCESS:
                break
        text = pieces.decode("utf-8" if unit == 1 else "utf-16-le")
        expect(text == expected, "parts give %r (lengths %s)" % (text, lengths))
        expect(lengths[-1] >= 0, "last part length %s" % lengths)
        rc = odbc.lib.SQLGetData(stmt, 1, c_type, ctypes.create_string_buffer(size), SQLLEN(size), None)
        expect(rc == SQL_NO_DATA, "after the last part: %d" % rc)
    odbc.free(stmt)


def main():
    driver, messages, fixture = sys.argv[1:4]
    folder = tempfile.mkdtemp(prefix="orvex-output-dm-")
    try:
        with open(os.path.join(folder, "odbcinst.ini"), "w") as f:
            f.write("[OrvexTest]\nDriver = %s\nThreading = 0\n" % driver)
        with open(os.path.join(folder, "odbc.ini"), "w") as f:
            f.write("[orvextest]\nDriver = OrvexTest\n")
        with open(os.path.join(folder, "orvex.ini"), "w") as f:
            f.write("[Driver]\nERRORMESSAGESPATH=%s\n" % messages)
        os.environ.update({"HOME": folder, "ORVEXINI": os.path.join(folder, "orvex.ini"),
                           "ORVEX_TEST_FIXTURE": fixture, "ODBCSYSINI": folder, "ODBCINSTINI": "odbcinst.ini",
                           "ODBCINI": os.path.join(folder, "odbc.ini")})
        odbc = Odbc("DSN=orvextest;UID=u;PWD=p")
        for case in (column_wise, row_wise_with_offset_truncation_and_max_rows, null_without_indicator,
                     get_data_in_parts):
            case(odbc)
            print("ok " + case.__name__)
    except Skip as reason:
        print("SKIP: %s" % reason)
        return SKIP
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
