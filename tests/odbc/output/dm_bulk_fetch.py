#!/usr/bin/python3
"""The bulk column path of the test driver through a driver manager, by ctypes: results that offer
bulk fetch (bulk_fixture.txt), fetched in row arrays of 1000 (column segments through the
column-at-a-time converters) and one row at a time (cell by cell), give the same data, lengths,
row statuses and diagnostics; a result whose segments have a custom layout fails its fetch with
the converters' refusal and leaves the bound buffers and counters as they were.

    dm_bulk_fetch.py unixodbc|iodbc <driver library> <messages folder> <fixture file>

Exit code 0 passes, anything else fails.
"""
import ctypes
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from dm_testdriver import (SQL_C_CHAR, SQL_C_WCHAR, SQL_ERROR, SQL_HANDLE_STMT, SQL_NO_DATA,  # noqa: E402
                           SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQLLEN, SQLULEN, IOdbc, Odbc, expect, run)

SQL_ATTR_ROW_ARRAY_SIZE, SQL_ATTR_ROW_STATUS_PTR, SQL_ATTR_ROWS_FETCHED_PTR = 27, 25, 26
SQL_C_SLONG, SQL_C_SBIGINT, SQL_C_STINYINT, SQL_C_BIT, SQL_C_TYPE_TIMESTAMP = -16, -25, -26, -7, 93
ROW_SUCCESS, ROW_SUCCESS_WITH_INFO, ROW_ERROR = 0, 6, 5
FILL = 0xA5


def wide_unit(odbc):
    return 4 if isinstance(odbc, IOdbc) else 2


class Binding:
    """One column's buffers for a row array: elements of a C type and their length values."""

    def __init__(self, column, c_type, size, rows):
        self.column, self.c_type, self.size = column, c_type, size
        self.data = (ctypes.c_ubyte * (size * rows))()
        self.lengths = (SQLLEN * rows)()

    def fill(self):
        ctypes.memset(self.data, FILL, ctypes.sizeof(self.data))
        ctypes.memset(self.lengths, FILL, ctypes.sizeof(self.lengths))

    def bind(self, odbc, stmt):
        rc = odbc.lib.SQLBindCol(stmt, self.column, self.c_type, self.data, SQLLEN(self.size), self.lengths)
        expect(rc == SQL_SUCCESS, "SQLBindCol %d: %s" % (self.column, odbc.diags(SQL_HANDLE_STMT, stmt)))

    def row(self, i):
        return bytes(self.data[i * self.size:(i + 1) * self.size]), self.lengths[i]


def fetch_all(odbc, sql, array_size, columns):
    """Every row of sql fetched in row arrays of array_size: per row its cells (bytes and length
    values), its status and its diagnostics (SQLSTATE, column, native code, text); and the return
    codes of the fetches."""
    status = (ctypes.c_ushort * array_size)()
    fetched = SQLULEN()
    stmt = odbc.query(sql, [(SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(array_size)),
                            (SQL_ATTR_ROW_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p)),
                            (SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.pointer(fetched), ctypes.c_void_p))])
    bindings = [Binding(column, c_type, size, array_size) for column, c_type, size in columns]
    for binding in bindings:
        binding.bind(odbc, stmt)
    rows, codes = [], []
    while True:
        for binding in bindings:
            binding.fill()
        rc = odbc.lib.SQLFetch(stmt)
        if rc == SQL_NO_DATA:
            break
        expect(rc in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQL_ERROR), "SQLFetch returned %d" % rc)
        diags = odbc.diags(SQL_HANDLE_STMT, stmt)
        codes.append(rc)
        first = len(rows)
        for i in range(fetched.value):
            rows.append({"cells": [b.row(i) for b in bindings], "status": status[i], "diags": []})
        for state, row, column, text in diags:
            expect(1 <= row <= fetched.value, "diagnostic %s names row %d of %d" % (state, row, fetched.value))
            # A text that names the row names it within the row array.
            text = text.replace("row %d)" % row, "row %d)" % (first + row))
            rows[first + row - 1]["diags"].append((state, column, text))
    odbc.free(stmt)
    return rows, codes


def same_as_one_row_at_a_time(odbc, sql, columns):
    bulk, bulk_codes = fetch_all(odbc, sql, 1000, columns)
    single, single_codes = fetch_all(odbc, sql, 1, columns)
    expect(len(bulk) == len(single), "%d rows against %d" % (len(bulk), len(single)))
    for n, (b, s) in enumerate(zip(bulk, single), 1):
        # What a cell with an error leaves in its buffers is not defined.
        failed = {d[1] for d in s["diags"] if not d[0].startswith("01")}
        for column, (bc, sc) in enumerate(zip(b["cells"], s["cells"]), 1):
            expect(column in failed or bc == sc, "row %d column %d: %s against %s" % (n, column, bc, sc))
        expect(b["status"] == s["status"], "row %d: status %d against %d" % (n, b["status"], s["status"]))
        expect(sorted(b["diags"]) == sorted(s["diags"]), "row %d: %s against %s" % (n, b["diags"], s["diags"]))
    # One row at a time a row error fails the fetch; a row array with other rows only reports it.
    expect(single_codes == [SQL_ERROR if s["status"] == ROW_ERROR else
                            SQL_SUCCESS_WITH_INFO if s["diags"] else SQL_SUCCESS for s in single],
           "return codes %s" % single_codes)
    expect(all(code == SQL_SUCCESS_WITH_INFO for code in bulk_codes), "row array return codes %s" % bulk_codes)
    return single


def cell_columns(odbc):
    """The bindings of bulk_cells: short text buffers (01004 from row 101, 01S07 from row 1001), a
    number too long for its text buffer (22003 from row 1001), the limits of a C integer (22003
    from row 14)."""
    unit = wide_unit(odbc)
    return [(1, SQL_C_CHAR, 5), (2, SQL_C_CHAR, 6), (3, SQL_C_CHAR, 6), (4, SQL_C_WCHAR, 7 * unit),
            (5, SQL_C_TYPE_TIMESTAMP, 16), (6, SQL_C_BIT, 1), (7, SQL_C_SBIGINT, 8), (8, SQL_C_STINYINT, 1)]


# Texts into a C integer: invalid characters (22018), out of range (22003), a dropped fraction
# (01S07), NULL.
TEXT_COLUMNS = [(1, SQL_C_SLONG, 4)]


def generated_cells(odbc):
    unit = wide_unit(odbc)
    rows = same_as_one_row_at_a_time(odbc, "SELECT * FROM bulk_cells", cell_columns(odbc))
    expect(len(rows) == 2500, "%d rows" % len(rows))
    states = {d[0] for r in rows for d in r["diags"]}
    expect(states == {"01004", "01S07", "22003"}, "diagnostics %s" % states)
    statuses = {r["status"] for r in rows}
    expect(statuses == {ROW_SUCCESS, ROW_SUCCESS_WITH_INFO, ROW_ERROR}, "statuses %s" % statuses)
    # A truncation in column 3 and an error in column 8: the row is an error row.
    expect(sorted(d[0] for d in rows[100]["diags"]) == ["01004", "22003"] and rows[100]["status"] == ROW_ERROR,
           "row 101 %s" % rows[100])
    expect(rows[6]["cells"][0][1] == -1 and rows[7]["cells"][0][0][:3] == b"70\0", "row 7 %s" % (rows[6]["cells"],))
    expect(rows[1]["cells"][3][0][:3 * unit] == "r1c3".encode("utf-32-le" if unit == 4 else "utf-16-le")[:3 * unit],
           "wide text %s" % rows[1]["cells"][3][0])


def texts_into_numbers(odbc):
    rows = same_as_one_row_at_a_time(odbc, "SELECT n FROM bulk_texts", TEXT_COLUMNS)
    expect([r["diags"][0][0] if r["diags"] else "" for r in rows] == ["", "22018", "", "", "22003", "01S07", ""],
           "diagnostics %s" % [r["diags"] for r in rows])
    expect(rows[6]["cells"][0] == ((1000).to_bytes(4, "little"), 4), "1e3 gives %s" % (rows[6]["cells"][0],))
    expect(rows[5]["status"] == ROW_SUCCESS_WITH_INFO, "the row of 01S07 has status %d" % rows[5]["status"])


def custom_segments_are_refused(odbc):
    # The bindings of the two cases above: every one of their pairs has a column-at-a-time
    # converter, or the fetch would go cell by cell.
    status = (ctypes.c_ushort * 10)(*([7] * 10))
    fetched = SQLULEN(12345)
    stmt = odbc.query("SELECT * FROM bulk_custom", [
        (SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(10)), (SQL_ATTR_ROW_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p)),
        (SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.pointer(fetched), ctypes.c_void_p))])
    bindings = [Binding(column, c_type, size, 10) for column, c_type, size in
                cell_columns(odbc) + [(9, c_type, size) for _, c_type, size in TEXT_COLUMNS]]
    for binding in bindings:
        binding.bind(odbc, stmt)
        binding.fill()
    rc = odbc.lib.SQLFetch(stmt)
    diags = odbc.diags(SQL_HANDLE_STMT, stmt)
    expect(rc == SQL_ERROR, "fetch returned %d" % rc)
    expect(len(diags) == 1 and diags[0][0] == "HY000", "diagnostics %s" % diags)
    expect(diags[0][3].endswith("(30034) Invalid operation SqlToCBulkConverter::ConvertCustom "
                                "(Include/Support/TypedDataWrapper/SqlToCBulkConverter, line 369)."),
           "text %s" % diags[0][3])
    for binding in bindings:
        expect(set(binding.data) == {FILL} and set(bytes(binding.lengths)) == {FILL}, "column %d written" % binding.column)
    expect(fetched.value == 12345 and list(status) == [7] * 10, "counters %d %s" % (fetched.value, list(status)))
    odbc.free(stmt)


if __name__ == "__main__":
    manager = sys.argv.pop(1)
    sys.exit(run((generated_cells, texts_into_numbers, custom_segments_are_refused),
                 connect=IOdbc if manager == "iodbc" else Odbc, prefix="orvex-bulk-dm-"))
