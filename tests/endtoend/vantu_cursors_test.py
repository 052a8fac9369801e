#!/usr/bin/python3
"""The forward-only cursor of the warehouse driver through unixODBC against the stand-in: what
SQLGetInfo says of it and what it does. SQLFetchScroll moves to the next rowset only; the row limit
bounds query results of several pages and catalog results; an ODBC 2 application sets its rowset
through SQLSetScrollOptions (which the driver manager builds on those answers) and reads it with
SQLExtendedFetch; row-wise bindings move with the bind offset between fetches, and the statuses
mark the rows missing from the last rowset; the row number is the rowset's first row's; with
SQL_ATTR_RETRIEVE_DATA off a fetch moves without writing the bound buffers; the largest rowset,
without status array or bound columns, counts every row in one fetch.

    vantu_cursors_test.py <driver library> <messages folder> [check...]
"""
import ctypes

import vantu_dm as v
from vantu_dm import OdbcError

DSN = "vantucursors"
# Pages of three rows on the page road: the row limits end inside and between pages.
PAGES = "RowsFetchedPerBlock=3;HTAPI_ActivationThreshold=4294967295"
SQL_OV_ODBC2 = 2
SQL_FORWARD_ONLY_CURSOR_ATTRIBUTES1, SQL_FORWARD_ONLY_CURSOR_ATTRIBUTES2 = 146, 147
SQL_CA1_NEXT = 0x1
SQL_CA2_READ_ONLY_CONCURRENCY, SQL_CA2_MAX_ROWS_SELECT, SQL_CA2_MAX_ROWS_CATALOG = 0x1, 0x80, 0x800
SQL_ATTR_MAX_ROWS, SQL_ATTR_CONCURRENCY, SQL_ROWSET_SIZE, SQL_ATTR_RETRIEVE_DATA, SQL_ATTR_ROW_NUMBER = 1, 7, 9, 11, 14
SQL_ATTR_ROW_BIND_TYPE, SQL_ATTR_ROW_BIND_OFFSET_PTR = 5, 23
SQL_ATTR_ROW_STATUS_PTR, SQL_ATTR_ROWS_FETCHED_PTR, SQL_ATTR_ROW_ARRAY_SIZE = 25, 26, 27
SQL_CONCUR_READ_ONLY, SQL_SCROLL_FORWARD_ONLY = 1, 0
SQL_FETCH_NEXT, SQL_FETCH_FIRST, SQL_FETCH_LAST, SQL_FETCH_PRIOR, SQL_FETCH_ABSOLUTE, SQL_FETCH_RELATIVE = 1, 2, 3, 4, 5, 6
ROW_SUCCESS, ROW_NOROW = 0, 3
PEOPLE = [(1, "Ada"), (2, "Brian"), (3, "Chen"), (4, "Dara"), (5, "\u00c9mile")]


class Context(v.Checks):
    def __init__(self, run):
        self.run = run
        v.Checks.__init__(self)

    def connect(self, odbc2=False):
        dm = v.DriverManager()
        lib = dm.lib
        lib.SQLSetScrollOptions.argtypes = [ctypes.c_void_p, ctypes.c_ushort, v.SQLLEN, ctypes.c_ushort]
        lib.SQLExtendedFetch.argtypes = [ctypes.c_void_p, ctypes.c_ushort, v.SQLLEN, ctypes.POINTER(v.SQLULEN),
                                         ctypes.POINTER(ctypes.c_ushort)]
        lib.SQLSetStmtOption.argtypes = [ctypes.c_void_p, ctypes.c_ushort, v.SQLULEN]
        lib.SQLTables.argtypes = [ctypes.c_void_p] + [ctypes.c_char_p, ctypes.c_short] * 4
        lib.SQLSetConnectAttr.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        lib.SQLSetConnectAttr.restype = ctypes.c_short
        lib.SQLSetStmtOption.restype = lib.SQLSetScrollOptions.restype = ctypes.c_short
        lib.SQLExtendedFetch.restype = lib.SQLTables.restype = ctypes.c_short
        if odbc2:
            dm.check(lib.SQLSetEnvAttr(dm.env, v.SQL_ATTR_ODBC_VERSION, ctypes.c_void_p(SQL_OV_ODBC2), 0),
                     v.SQL_HANDLE_ENV, dm.env, "SQLSetEnvAttr")
        return dm.connect("DSN=%s;%s" % (DSN, PAGES))


def bound_ids(st, rows):
    """Binds column 1 as 32-bit integers for a rowset of `rows`, with statuses and a fetched count."""
    ids, statuses, fetched = (ctypes.c_int * rows)(), (ctypes.c_ushort * rows)(), v.SQLULEN()
    st.set_attr(SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(rows))
    st.set_attr(SQL_ATTR_ROW_STATUS_PTR, ctypes.cast(statuses, ctypes.c_void_p))
    st.set_attr(SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.byref(fetched), ctypes.c_void_p))
    st.call("SQLBindCol", 1, v.SQL_C_SLONG, ctypes.cast(ids, ctypes.c_void_p), 4, None)
    st.keep += [ids, statuses, fetched]
    return ids, statuses, fetched


def fetched_rowsets(st, ids, statuses, fetched, rows):
    """(ids, statuses) of every rowset until SQL_NO_DATA; the statuses are filled with 77 before each fetch."""
    out = []
    while True:
        ctypes.memmove(statuses, (ctypes.c_ushort * rows)(*[77] * rows), ctypes.sizeof(statuses))
        if st.call("SQLFetch") == v.SQL_NO_DATA:
            return out
        out.append((list(ids[:fetched.value]), list(statuses)))


def check_row_limit(c):
    """SQL_ATTR_MAX_ROWS bounds a result of seven pages, in rowsets that end inside pages, whose last
    one marks the rows past the limit SQL_ROW_NOROW, and a catalog result."""
    cn = c.connect()
    try:
        for limit, rows in ((7, 4), (8, 4), (1, 1), (5, 3), (50, 3)):
            st = cn.statement()
            st.set_attr(SQL_ATTR_MAX_ROWS, ctypes.c_void_p(limit))
            ids, statuses, fetched = bound_ids(st, rows)
            st.exec_direct("SELECT * FROM generated.rows_20")
            got = fetched_rowsets(st, ids, statuses, fetched, rows)
            count = min(limit, 20)
            want = [(list(range(first, min(first + rows, count))),
                     [ROW_SUCCESS] * min(rows, count - first) + [ROW_NOROW] * max(0, first + rows - count))
                    for first in range(0, count, rows)]
            c.expect(got == want, "at most %d rows in rowsets of %d: %r" % (limit, rows, got))
            st.close()
        for limit in (1, 2):
            st = cn.statement()
            st.set_attr(SQL_ATTR_MAX_ROWS, ctypes.c_void_p(limit))
            st.call("SQLTables", None, 0, None, 0, b"%", v.SQL_NTS, None, 0)
            got = st.fetch_all()
            c.expect(len(got) == limit, "SQLTables gives at most %d rows: %r" % (limit, got))
            st.close()
    finally:
        cn.close()


def check_forward_only_claims(c):
    """What SQLGetInfo says of a forward-only cursor, against what it does: SQL_FETCH_NEXT alone (the
    other orientations are refused and leave the cursor on its row, which SQLGetData still reads),
    read-only concurrency, and the row limit over queries and catalog results (check_row_limit)."""
    cn = c.connect()
    try:
        got = cn.get_info(SQL_FORWARD_ONLY_CURSOR_ATTRIBUTES1, "i")
        c.expect(got == SQL_CA1_NEXT, "forward-only attributes 1: %#x" % got)
        want = SQL_CA2_READ_ONLY_CONCURRENCY | SQL_CA2_MAX_ROWS_SELECT | SQL_CA2_MAX_ROWS_CATALOG
        got = cn.get_info(SQL_FORWARD_ONLY_CURSOR_ATTRIBUTES2, "i")
        c.expect(got == want, "forward-only attributes 2: %#x, expected %#x" % (got, want))
        st = cn.statement()
        concurrency = v.SQLULEN()
        st.call("SQLGetStmtAttr", SQL_ATTR_CONCURRENCY, ctypes.byref(concurrency), 0, None)
        c.expect(concurrency.value == SQL_CONCUR_READ_ONLY, "the concurrency is read-only: %d" % concurrency.value)
        ids, statuses, fetched = bound_ids(st, 1)
        st.exec_direct("SELECT id, name FROM ds1.people ORDER BY id")
        st.call("SQLFetchScroll", SQL_FETCH_NEXT, 0)
        c.expect(ids[0] == 1, "SQL_FETCH_NEXT gives the first row: %d" % ids[0])
        name, length = ctypes.create_string_buffer(16), v.SQLLEN()
        for orientation, offset in ((SQL_FETCH_FIRST, 0), (SQL_FETCH_LAST, 0), (SQL_FETCH_PRIOR, 0),
                                    (SQL_FETCH_ABSOLUTE, 3), (SQL_FETCH_RELATIVE, 1)):
            try:
                st.call("SQLFetchScroll", orientation, offset)
                c.expect(False, "orientation %d is refused" % orientation)
            except OdbcError as e:
                c.expect(e.state == "HY106", "orientation %d: %s" % (orientation, e))
            try:
                st.call("SQLGetData", 2, v.SQL_C_CHAR, name, 16, ctypes.byref(length))
                c.expect(name.value == b"Ada", "SQLGetData after orientation %d: %r" % (orientation, name.value))
            except OdbcError as e:
                c.expect(False, "SQLGetData reads the row after orientation %d: %s" % (orientation, e))
        st.call("SQLFetchScroll", SQL_FETCH_NEXT, 0)
        c.expect(ids[0] == 2, "the refused orientations leave the cursor where it was: %d" % ids[0])
        st.close()
    finally:
        cn.close()


def check_odbc2_scroll_options(c):
    """An ODBC 2 application's rowset: SQLSetScrollOptions, then SQLExtendedFetch and the row limit
    set by SQLSetStmtOption."""
    cn = c.connect(odbc2=True)
    try:
        st = cn.statement()
        lib = st.dm.lib
        try:
            st.call("SQLSetScrollOptions", SQL_CONCUR_READ_ONLY, SQL_SCROLL_FORWARD_ONLY, 2)
        except OdbcError as e:
            c.expect(False, "SQLSetScrollOptions of a forward-only read-only rowset of 2: %s" % e)
        size = v.SQLULEN()
        st.call("SQLGetStmtAttr", SQL_ROWSET_SIZE, ctypes.byref(size), 0, None)
        c.expect(size.value == 2, "the rowset size is 2: %d" % size.value)
        st.call("SQLSetStmtOption", SQL_ATTR_MAX_ROWS, 5)
        ids = (ctypes.c_int * 2)()
        st.call("SQLBindCol", 1, v.SQL_C_SLONG, ctypes.cast(ids, ctypes.c_void_p), 4, None)
        st.exec_direct("SELECT * FROM generated.rows_20")
        rowsets = []
        while True:
            count, statuses = v.SQLULEN(99), (ctypes.c_ushort * 2)(77, 77)
            rc = lib.SQLExtendedFetch(st.h, SQL_FETCH_NEXT, 0, ctypes.byref(count), statuses)
            if rc == v.SQL_NO_DATA:
                break
            st.dm.check(rc, v.SQL_HANDLE_STMT, st.h, "SQLExtendedFetch")
            rowsets.append((list(ids[:count.value]), list(statuses)))
        want = [([0, 1], [ROW_SUCCESS] * 2), ([2, 3], [ROW_SUCCESS] * 2), ([4], [ROW_SUCCESS, ROW_NOROW])]
        c.expect(rowsets == want, "rowsets of 2 up to the limit of 5: %r" % rowsets)
        st.close()
    finally:
        cn.close()


def check_row_number(c):
    """SQL_ATTR_ROW_NUMBER is the number of the rowset's first row, the last rowset's too when the
    result ends inside it."""
    cn = c.connect()
    try:
        for count, rows in ((8, 3), (9, 3), (7, 1)):
            st = cn.statement()
            ids, statuses, fetched = bound_ids(st, rows)
            st.exec_direct("SELECT * FROM generated.rows_%d" % count)
            got = []
            while st.call("SQLFetch") != v.SQL_NO_DATA:
                number = v.SQLULEN()
                try:
                    st.call("SQLGetStmtAttr", SQL_ATTR_ROW_NUMBER, ctypes.byref(number), 0, None)
                    got.append(number.value)
                except OdbcError as e:
                    got.append(e.state)
            c.expect(got == list(range(1, count + 1, rows)),
                     "row numbers of %d rows in rowsets of %d: %r" % (count, rows, got))
            st.close()
    finally:
        cn.close()


def check_retrieve_data_off(c):
    """With SQL_ATTR_RETRIEVE_DATA off a fetch moves over its rows and leaves the bound buffers as they
    are; on again, the next rowset is read where the cursor stands. Rowsets of 4 over pages of 3,
    then rows one by one (switched between two plain fetches), a row SQLGetData reads, and the
    setting taken from the connection."""
    cn = c.connect()
    try:
        st = cn.statement()
        ids, statuses, fetched = bound_ids(st, 4)
        st.exec_direct("SELECT * FROM generated.rows_13")
        got = []
        for retrieve, rows in ((0, 4), (1, 4), (0, 4), (1, 1), (1, 1), (0, 1), (1, 1)):
            st.set_attr(SQL_ATTR_RETRIEVE_DATA, ctypes.c_void_p(retrieve))
            st.set_attr(SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(rows))
            ctypes.memset(ids, 0xEE, ctypes.sizeof(ids))
            rc = st.call("SQLFetch")
            got.append((rc, fetched.value, [i if i != -0x11111112 else None for i in ids[:rows]], list(statuses[:rows])))
        want = [(v.SQL_SUCCESS, 4, [None] * 4, [ROW_SUCCESS] * 4), (v.SQL_SUCCESS, 4, [4, 5, 6, 7], [ROW_SUCCESS] * 4),
                (v.SQL_SUCCESS, 4, [None] * 4, [ROW_SUCCESS] * 4), (v.SQL_SUCCESS, 1, [12], [ROW_SUCCESS]),
                (v.SQL_NO_DATA, 0, [None], [ROW_SUCCESS]), (v.SQL_NO_DATA, 0, [None], [ROW_SUCCESS]),
                (v.SQL_NO_DATA, 0, [None], [ROW_SUCCESS])]
        c.expect(got[:4] == want[:4] and [g[:3] for g in got[4:]] == [w[:3] for w in want[4:]],
                 "rowsets read and skipped: %r" % got)
        st.close()
        st = cn.statement()
        ids, statuses, fetched = bound_ids(st, 1)
        st.exec_direct("SELECT id, name FROM ds1.people ORDER BY id")
        seen = []
        for retrieve in (1, 1, 0, 1):
            st.set_attr(SQL_ATTR_RETRIEVE_DATA, ctypes.c_void_p(retrieve))
            ids[0] = -1
            st.call("SQLFetch")
            seen.append(ids[0])
        name, length = ctypes.create_string_buffer(16), v.SQLLEN()
        st.set_attr(SQL_ATTR_RETRIEVE_DATA, ctypes.c_void_p(0))
        ids[0] = -1
        st.call("SQLFetch")
        st.call("SQLGetData", 2, v.SQL_C_CHAR, name, 16, ctypes.byref(length))
        c.expect(seen == [1, 2, -1, 4] and ids[0] == -1 and name.value == "\u00c9mile".encode("utf-8"),
                 "plain fetches switched off and on: %r, then SQLGetData of a skipped row: %r (%d)" %
                 (seen, name.value, ids[0]))
        st.close()
    finally:
        cn.close()
    cn = c.connect()
    try:
        cn.dm.check(cn.dm.lib.SQLSetConnectAttr(cn.dbc, SQL_ATTR_RETRIEVE_DATA, ctypes.c_void_p(0), 0),
                    v.SQL_HANDLE_DBC, cn.dbc, "SQLSetConnectAttr")
        st = cn.statement()
        ids, statuses, fetched = bound_ids(st, 2)
        ids[0] = ids[1] = -1
        st.exec_direct("SELECT id FROM ds1.people ORDER BY id")
        st.call("SQLFetch")
        c.expect(list(ids) == [-1, -1] and fetched.value == 2,
                 "the connection's setting: %r, %d fetched" % (list(ids), fetched.value))
        st.close()
    finally:
        cn.close()


def check_counted_rowsets(c):
    """An application that only counts rows: the largest rowset, no status array and no bound
    column; one fetch gives every row of a result of several pages, or of the row limit, and the
    next one SQL_NO_DATA."""
    largest = ctypes.c_void_p(2 ** (8 * ctypes.sizeof(v.SQLULEN)) - 1)
    cn = c.connect()
    try:
        for table, limit, count in (("generated.rows_20", 0, 20), ("generated.rows_20", 7, 7), ("ds1.people", 0, 5)):
            st = cn.statement()
            fetched = v.SQLULEN(99)
            st.set_attr(SQL_ATTR_MAX_ROWS, ctypes.c_void_p(limit))
            st.set_attr(SQL_ATTR_ROW_ARRAY_SIZE, largest)
            st.set_attr(SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.byref(fetched), ctypes.c_void_p))
            st.exec_direct("SELECT * FROM %s" % table)
            got = [(st.call("SQLFetch"), fetched.value)]
            fetched.value = 99
            got.append((st.call("SQLFetch"), fetched.value))
            c.expect(got == [(v.SQL_SUCCESS, count), (v.SQL_NO_DATA, 0)],
                     "%s, limit %d, counted in one rowset: %r" % (table, limit, got))
            st.close()
    finally:
        cn.close()


class Row(ctypes.Structure):
    _fields_ = [("id", ctypes.c_int), ("id_ind", v.SQLLEN), ("name", ctypes.c_char * 12), ("name_ind", v.SQLLEN)]


def check_row_wise_offsets(c):
    """Rowsets of 3 bound row-wise, at a bind offset changed before each fetch."""
    cn = c.connect()
    try:
        st = cn.statement()
        rows = (Row * 8)()
        ctypes.memset(rows, 0xEE, ctypes.sizeof(rows))
        offset, statuses, fetched = v.SQLULEN(0), (ctypes.c_ushort * 3)(), v.SQLULEN()
        st.set_attr(SQL_ATTR_ROW_BIND_TYPE, ctypes.c_void_p(ctypes.sizeof(Row)))
        st.set_attr(SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(3))
        st.set_attr(SQL_ATTR_ROW_STATUS_PTR, ctypes.cast(statuses, ctypes.c_void_p))
        st.set_attr(SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.byref(fetched), ctypes.c_void_p))
        st.set_attr(SQL_ATTR_ROW_BIND_OFFSET_PTR, ctypes.cast(ctypes.byref(offset), ctypes.c_void_p))
        base = ctypes.addressof(rows[0])
        st.call("SQLBindCol", 1, v.SQL_C_SLONG, ctypes.c_void_p(base + Row.id.offset), 0,
                ctypes.c_void_p(base + Row.id_ind.offset))
        st.call("SQLBindCol", 2, v.SQL_C_CHAR, ctypes.c_void_p(base + Row.name.offset), 12,
                ctypes.c_void_p(base + Row.name_ind.offset))
        st.exec_direct("SELECT id, name FROM ds1.people ORDER BY id")
        got = []
        for first in (0, 4, 6):
            offset.value = first * ctypes.sizeof(Row)
            ctypes.memset(statuses, 0x55, ctypes.sizeof(statuses))
            rc = st.call("SQLFetch")
            got.append((rc, fetched.value, list(statuses)))
        want = [(v.SQL_SUCCESS, 3, [ROW_SUCCESS] * 3), (v.SQL_SUCCESS, 2, [ROW_SUCCESS, ROW_SUCCESS, ROW_NOROW])]
        c.expect(got[:2] == want, "the rowsets: %r" % got)
        c.expect(got[2][:2] == (v.SQL_NO_DATA, 0), "after the end: %r" % (got[2],))
        untouched = b"\xee" * ctypes.sizeof(Row)
        cells = []
        for i, row in enumerate(rows):
            if bytes(row) == untouched:
                cells.append(None)
            else:
                cells.append((row.id, row.id_ind, row.name.decode("utf-8"), row.name_ind))
        want = [(i, 4, n, len(n.encode("utf-8"))) for i, n in PEOPLE[:3]] + [None] + \
               [(i, 4, n, len(n.encode("utf-8"))) for i, n in PEOPLE[3:]] + [None, None]
        c.expect(cells == want, "the rows land at the offsets, the others stay as they were: %r" % cells)
        st.close()
    finally:
        cn.close()


CHECKS = [check_row_limit, check_row_wise_offsets, check_forward_only_claims, check_odbc2_scroll_options,
          check_row_number, check_retrieve_data_off, check_counted_rowsets]


def main():
    import sys
    chosen = [a for a in sys.argv[3:] if not a.startswith("--")]
    v.run_checks(CHECKS, DSN, lambda run, setup, pyodbc: Context(run), chosen)


if __name__ == "__main__":
    main()
