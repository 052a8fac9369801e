#!/usr/bin/python3
"""Block fetch and SQLGetData of the test driver through unixODBC (libodbc), by ctypes.

    dm_block_fetch.py <driver library> <messages folder> <fixture file>

Exit code 0 passes, anything else fails.
"""
import ctypes
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from dm_testdriver import (SQL_C_CHAR, SQL_C_WCHAR, SQL_HANDLE_STMT, SQL_NO_DATA, SQL_NULL_DATA,  # noqa: E402
                           SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQLLEN, SQLULEN, expect, run)

SQL_ATTR_ROW_ARRAY_SIZE, SQL_ATTR_ROW_STATUS_PTR, SQL_ATTR_ROWS_FETCHED_PTR = 27, 25, 26
SQL_ATTR_ROW_BIND_TYPE, SQL_ATTR_ROW_BIND_OFFSET_PTR, SQL_ATTR_MAX_ROWS = 5, 23, 1
SQL_FETCH_NEXT = 1
SQL_C_DEFAULT = 99
ROW_SUCCESS, ROW_SUCCESS_WITH_INFO, ROW_NOROW, ROW_ERROR = 0, 6, 3, 5


def fetch(odbc, stmt):
    """The next rowset: its return code and diagnostics."""
    rc = odbc.lib.SQLFetchScroll(stmt, SQL_FETCH_NEXT, SQLLEN(0))
    return rc, odbc.diags(SQL_HANDLE_STMT, stmt)


def column_wise(odbc):
    status = (ctypes.c_ushort * 2)()
    fetched = SQLULEN()
    stmt = odbc.query("SELECT id, name FROM people", [
        (SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(2)), (SQL_ATTR_ROW_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p)),
        (SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.pointer(fetched), ctypes.c_void_p))])
    ids = (ctypes.c_char * 8 * 2)()
    id_ind = (SQLLEN * 2)()
    names = (ctypes.c_char * 8 * 2)()
    name_ind = (SQLLEN * 2)()
    odbc.lib.SQLBindCol(stmt, 1, SQL_C_CHAR, ids, SQLLEN(8), id_ind)
    odbc.lib.SQLBindCol(stmt, 2, SQL_C_CHAR, names, SQLLEN(8), name_ind)
    rc, diags = fetch(odbc, stmt)
    expect(rc == SQL_SUCCESS, "first rowset: %d %s" % (rc, diags))
    expect(fetched.value == 2 and list(status) == [ROW_SUCCESS, ROW_SUCCESS], "first statuses %s" % list(status))
    expect(ids[0].value == b"1" and names[1].value == b"beta", "values %s %s" % (ids[0].value, names[1].value))
    expect(name_ind[0] == 5, "length %d" % name_ind[0])
    rc, diags = fetch(odbc, stmt)
    expect(rc == SQL_SUCCESS and fetched.value == 1, "second rowset: %d %d" % (rc, fetched.value))
    expect(list(status) == [ROW_SUCCESS, ROW_NOROW] and name_ind[0] == SQL_NULL_DATA, "second statuses")
    rc, _ = fetch(odbc, stmt)
    expect(rc == SQL_NO_DATA and fetched.value == 0, "end: %d" % rc)
    odbc.free(stmt)


class Record(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char * 4), ("name_ind", SQLLEN), ("id", ctypes.c_char * 4), ("id_ind", SQLLEN)]


def row_wise_with_offset_truncation_and_max_rows(odbc):
    records = (Record * 4)()
    status = (ctypes.c_ushort * 3)()
    fetched = SQLULEN()
    offset = SQLLEN(ctypes.sizeof(Record))
    stmt = odbc.query("SELECT id, name FROM people", [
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
    rc, diags = fetch(odbc, stmt)
    # SQL_ATTR_MAX_ROWS 2 cuts the rowset of 3; both names are cut to 3 characters.
    expect(rc == SQL_SUCCESS_WITH_INFO, "rowset: %d %s" % (rc, diags))
    expect(fetched.value == 2, "fetched %d" % fetched.value)
    expect(list(status)[:2] == [ROW_SUCCESS_WITH_INFO, ROW_SUCCESS_WITH_INFO], "statuses %s" % list(status))
    expect(records[0].id == b"", "the offset moved the bindings past record 0")
    expect(records[1].name == b"alp" and records[1].name_ind == 5, "record 1 %s" % records[1].name)
    expect(records[2].name == b"bet" and records[2].id == b"2", "record 2")
    truncations = [(d[1], d[2]) for d in diags if d[0] == "01004"]
    expect(sorted(truncations) == [(1, 2), (2, 2)], "01004 cells %s" % truncations)
    rc, _ = fetch(odbc, stmt)
    expect(rc == SQL_NO_DATA, "after the row limit: %d" % rc)
    odbc.free(stmt)


def null_without_indicator(odbc):
    status = (ctypes.c_ushort * 3)()
    stmt = odbc.query("SELECT id, name FROM people", [
        (SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(3)), (SQL_ATTR_ROW_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p))])
    names = (ctypes.c_char * 8 * 3)()
    odbc.lib.SQLBindCol(stmt, 2, SQL_C_CHAR, names, SQLLEN(8), None)
    rc, diags = fetch(odbc, stmt)
    expect(rc == SQL_SUCCESS_WITH_INFO, "rowset: %d" % rc)
    expect(list(status) == [ROW_SUCCESS, ROW_SUCCESS, ROW_ERROR], "statuses %s" % list(status))
    expect(("22002", 3, 2) in [d[:3] for d in diags], "22002 for row 3: %s" % diags)
    odbc.free(stmt)


def default_type_column_wise(odbc):
    # SQL_C_DEFAULT of an INTEGER column stands for SQL_C_SLONG: its elements are 4 bytes apart,
    # whatever the buffer length says.
    for length in (0, 1, 64):
        stmt = odbc.query("SELECT id, name FROM people", [(SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(3))])
        ids = (ctypes.c_int32 * 4)(-1, -1, -1, -1)
        ind = (SQLLEN * 3)()
        odbc.lib.SQLBindCol(stmt, 1, SQL_C_DEFAULT, ids, SQLLEN(length), ind)
        rc, diags = fetch(odbc, stmt)
        expect(rc == SQL_SUCCESS, "rowset with buffer length %d: %d %s" % (length, rc, diags))
        expect(list(ids) == [1, 2, 3, -1], "buffer length %d: ids %s" % (length, list(ids)))
        expect(list(ind) == [4, 4, 4], "buffer length %d: lengths %s" % (length, list(ind)))
        odbc.free(stmt)


def get_data_in_parts(odbc):
    stmt = odbc.query("SELECT greeting FROM words")
    rc, _ = fetch(odbc, stmt)
    expect(rc == SQL_SUCCESS, "fetch %d" % rc)
    expected = "Grüße aus Köln"
    for c_type, unit, size in ((SQL_C_CHAR, 1, 5), (SQL_C_WCHAR, 2, 8)):
        if c_type == SQL_C_WCHAR:
            odbc.free(stmt)
            stmt = odbc.query("SELECT greeting FROM words")
            fetch(odbc, stmt)
        pieces = b""
        lengths = []
        for _ in range(40):
            buffer = ctypes.create_string_buffer(size)
            length = SQLLEN()
            rc = odbc.lib.SQLGetData(stmt, 1, c_type, buffer, SQLLEN(size), ctypes.byref(length))
            if rc == SQL_NO_DATA:
                break
            expect(rc in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO), "SQLGetData %d %s" % (rc, odbc.diags(SQL_HANDLE_STMT, stmt)))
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


if __name__ == "__main__":
    sys.exit(run((column_wise, row_wise_with_offset_truncation_and_max_rows, null_without_indicator,
                 default_type_column_wise, get_data_in_parts),
                 prefix="orvex-output-dm-"))
