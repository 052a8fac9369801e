#!/usr/bin/python3
"""Row arrays of the warehouse driver through unixODBC against the stand-in. Rowsets of many rows,
whose columns the driver converts on several threads, give what the same bindings give fetched one
row at a time: every byte of the bound buffers (past the values too), the lengths and indicators,
the row statuses, the return codes and the diagnostics of truncated and refused cells. The pages
end inside rowsets; the bindings are column-wise and row-wise, as text, wide text and native types,
at a bind offset, without indicators, with a short last rowset, over longer strings, and with
unbound columns that SQLGetData reads after rowsets of one row between the large ones.

    vantu_row_arrays_test.py <driver library> <messages folder> [--one-core]
"""
import ctypes
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

DSN = "vantu"
ROWS = 1500
PAGE = 400
ARRAY = 250
FILL = 0xA5
SQL_ATTR_ROW_ARRAY_SIZE, SQL_ATTR_ROW_STATUS_PTR, SQL_ATTR_ROWS_FETCHED_PTR = 27, 25, 26
SQL_ATTR_ROW_BIND_TYPE = 5
SQL_ATTR_ROW_BIND_OFFSET_PTR = 23
SQL_ATTR_APP_ROW_DESC = 10010
SQL_DESC_OCTET_LENGTH_PTR = 1004
SQL_FETCH_NEXT = 1
ROW_SUCCESS, ROW_SUCCESS_WITH_INFO, ROW_ERROR = 0, 6, 5
failures = []

# The eight columns of the generated rows: id, big (INTEGER), f (FLOAT), s (STRING), flag (BOOLEAN),
# num (NUMERIC), ts (TIMESTAMP), d (DATE).
NATIVE = [(v.SQL_C_SBIGINT, 8), (v.SQL_C_SBIGINT, 8), (v.SQL_C_DOUBLE, 8), (v.SQL_C_CHAR, 64), (v.SQL_C_BIT, 1),
          (v.SQL_C_CHAR, 64), (v.SQL_C_TYPE_TIMESTAMP, ctypes.sizeof(v.TIMESTAMP_STRUCT)),
          (v.SQL_C_TYPE_DATE, ctypes.sizeof(v.DATE_STRUCT))]
TEXT = [(v.SQL_C_CHAR, 64)] * 8
BINDINGS = [
    # (name, [(C type, element size), or None for an unbound column] per column, row-wise[, options]):
    # options are a bind offset in bytes, no indicators, the rowset sizes taken in turn, strings of
    # about that many characters, lengths apart from the indicators.
    ("text", [(v.SQL_C_CHAR, 64)] * 8, False),
    ("wide text", [(v.SQL_C_WCHAR, 128)] * 8, False),
    ("native", NATIVE, False),
    # Every NUMERIC loses its fraction to the default scale (01S07).
    ("native, numeric structures", NATIVE[:5] + [(v.SQL_C_NUMERIC, ctypes.sizeof(v.NUMERIC_STRUCT))] + NATIVE[6:],
     False),
    # Narrow integers: every id fits, most other integers do not (22003).
    ("native, narrow integers", [(v.SQL_C_SSHORT, 2), (v.SQL_C_SLONG, 4)] + NATIVE[2:], False),
    ("native, a narrow id, row-wise", [(v.SQL_C_SLONG, 4)] + NATIVE[1:], True),
    # Too narrow for most values: truncated texts (01004) and numbers that do not fit (22003).
    ("narrow text", [(v.SQL_C_CHAR, 9)] * 8, False),
    ("text, row-wise", [(v.SQL_C_CHAR, 40)] * 8, True),
    # As wide as the shorter NUMERIC texts: those fit, longer ones lose fraction digits (01004), the
    # widest their integer digits (22003).
    ("narrow text, as wide as short numerics", [(v.SQL_C_CHAR, 22)] * 8, False),
    ("narrow wide text, as wide as short numerics, row-wise", [(v.SQL_C_WCHAR, 44)] * 8, True),
    ("narrow wide text, row-wise", [(v.SQL_C_WCHAR, 14)] * 8, True),
    # Few columns: the rows of one column are split among several threads even on two processors.
    ("one column", [(v.SQL_C_DOUBLE, 8)], False),
    ("two columns of short text", [(v.SQL_C_CHAR, 9)] * 2, False),
    ("native, row-wise, at an offset", NATIVE, True, {"offset": 40}),
    ("text at an offset, a short last rowset", TEXT, False, {"offset": 24, "sizes": [333]}),
    # Strings of 11 to 34 bytes: each length a block's run copies, the longest past its short copy.
    ("text of longer strings", TEXT, False, {"wide": 34}),
    # NULL cells without an indicator are refused (22002), row by row.
    ("text without indicators", TEXT, False, {"indicators": False}),
    # The lengths in arrays of their own beside the indicators, as text and native types.
    ("text, lengths apart from the indicators", TEXT, False, {"lengths": True}),
    ("native, row-wise, lengths apart from the indicators", NATIVE, True, {"lengths": True}),
    ("unbound columns read between rowsets",
     [(v.SQL_C_CHAR, 64), None, (v.SQL_C_DOUBLE, 8), None, (v.SQL_C_BIT, 1), None, (v.SQL_C_CHAR, 30),
      (v.SQL_C_TYPE_DATE, ctypes.sizeof(v.DATE_STRUCT))], False, {"sizes": [ARRAY, 1]}),
]


def check(condition, message):
    if not condition:
        failures.append(message)
        print("  FAIL: " + message)
    return condition


class Bound:
    """Buffers for `rows` rows of the columns, bound column-wise or row-wise and filled with FILL before
    each fetch; element(row, column) is the bytes of one cell, (value, length/indicator), and its
    length where the lengths are apart from the indicators (SQL_DESC_OCTET_LENGTH_PTR)."""

    def __init__(self, statement, columns, rows, row_wise, offset=0, indicators=True, lengths=False):
        self.columns, self.rows, self.row_wise, self.indicated = columns, rows, row_wise, indicators
        self.lengths = [0 if c is None else (c[1] + 7) // 8 * 8 for c in columns]
        # The buffers are bound at their addresses less the offset, which the driver adds back.
        self.offset = offset
        self.offset_value = v.SQLLEN(offset)
        statement.set_attr(SQL_ATTR_ROW_BIND_OFFSET_PTR, ctypes.cast(ctypes.pointer(self.offset_value),
                                                                     ctypes.c_void_p) if offset else None)
        if row_wise:
            self.stride = sum(self.lengths) + 8 * len(columns)
            self.data = (ctypes.c_char * (self.stride * rows))()
            statement.set_attr(SQL_ATTR_ROW_BIND_TYPE, ctypes.c_void_p(self.stride))
        else:
            statement.set_attr(SQL_ATTR_ROW_BIND_TYPE, ctypes.c_void_p(0))  # SQL_BIND_BY_COLUMN
            self.values = [(ctypes.c_char * (max(length, 1) * rows))() for length in self.lengths]
            self.indicators = [(v.SQLLEN * rows)() for _ in columns]
        # The lengths apart: in an array a column, or row-wise at the rows' stride in a buffer of their own.
        self.octets = None
        if lengths:
            self.octets = ((ctypes.c_char * (self.stride * rows))() if row_wise else
                           (v.SQLLEN * (len(columns) * rows))())
        for c, column in enumerate(columns):
            if column is not None:
                value, indicator = self.address(0, c)
                statement.call("SQLBindCol", c + 1, column[0], ctypes.c_void_p(value - offset), column[1],
                               ctypes.c_void_p(indicator - offset) if indicators else None)
                if lengths:
                    desc = ctypes.c_void_p()
                    statement.call("SQLGetStmtAttr", SQL_ATTR_APP_ROW_DESC, ctypes.byref(desc), 0, None)
                    rc = statement.dm.lib.SQLSetDescField(desc, c + 1, SQL_DESC_OCTET_LENGTH_PTR,
                                                          ctypes.c_void_p(self.octet_address(0, c) - offset), 0)
                    statement.dm.check(rc, v.SQL_HANDLE_DESC, desc, "SQLSetDescField")

    def address(self, row, column):
        if self.row_wise:
            base = ctypes.addressof(self.data) + row * self.stride
            offset = sum(self.lengths[:column])
            return base + offset, base + sum(self.lengths) + 8 * column
        size = self.columns[column][1]
        return (ctypes.addressof(self.values[column]) + row * size,
                ctypes.addressof(self.indicators[column]) + row * ctypes.sizeof(v.SQLLEN))

    def octet_address(self, row, column):
        base = ctypes.addressof(self.octets)
        if self.row_wise:
            return base + row * self.stride + 8 * column
        return base + (column * self.rows + row) * ctypes.sizeof(v.SQLLEN)

    def fill(self):
        for buffer in ([self.data] if self.row_wise else self.values + self.indicators):
            ctypes.memset(buffer, FILL, ctypes.sizeof(buffer))
        if self.octets is not None:
            ctypes.memset(self.octets, FILL, ctypes.sizeof(self.octets))

    def element(self, row, column):
        if self.columns[column] is None:
            return None
        value, indicator = self.address(row, column)
        element = (ctypes.string_at(value, self.columns[column][1]),
                   v.SQLLEN.from_address(indicator).value if self.indicated else None)
        if self.octets is None:
            return element
        return element + (v.SQLLEN.from_address(self.octet_address(row, column)).value,)


def diagnostics(odbc, statement, first_row):
    """(row of the result, column, state, text) of every record of the last call."""
    records = []
    for state, _, text, row, column in odbc.dm.diag(v.SQL_HANDLE_STMT, statement.h, most=100000, cells=True):
        # The text names the cell by its place in the rowset.
        plain = re.sub(r" \(column \d+, row \d+\)", "", text)
        records.append((first_row + row - 1 if row > 0 else row, column, state, plain))
    return records


def get_data(odbc, columns):
    """(return code, bytes, length) of SQLGetData as SQL_C_CHAR for every unbound column."""
    got = []
    for c, column in enumerate(columns):
        if column is None:
            buffer = (ctypes.c_char * 48)()
            ctypes.memset(buffer, FILL, ctypes.sizeof(buffer))
            length = v.SQLLEN(FILL)
            rc = odbc.dm.lib.SQLGetData(odbc.statement.h, c + 1, v.SQL_C_CHAR, buffer, ctypes.sizeof(buffer),
                                        ctypes.byref(length))
            got.append((rc, buffer.raw, length.value))
    return got


def fetch_all(odbc, columns, rows, row_wise, options=None):
    """Every rowset of the generated result: (return code, rows fetched, statuses, cells, diagnostics,
    SQLGetData after a rowset of one row). The rowsets take the options' sizes in turn, else rows."""
    options = options or {}
    sizes = options.get("sizes", [rows]) if rows > 1 else [1]
    statement = odbc.statement
    status = (ctypes.c_ushort * max(sizes))()
    fetched = v.SQLULEN()
    statement.set_attr(SQL_ATTR_ROW_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p))
    statement.set_attr(SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.pointer(fetched), ctypes.c_void_p))
    wide = options.get("wide")
    statement.exec_direct("SELECT * FROM generated.rows_%d_seed_7%s" % (ROWS, "_wide_%d" % wide if wide else ""))
    bound = Bound(statement, columns, max(sizes), row_wise, options.get("offset", 0), options.get("indicators", True),
                  options.get("lengths", False))
    rowsets = []
    first = 1
    while True:
        statement.set_attr(SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(sizes[len(rowsets) % len(sizes)]))
        bound.fill()
        rc = odbc.dm.lib.SQLFetchScroll(statement.h, SQL_FETCH_NEXT, v.SQLLEN(0))
        if rc == v.SQL_NO_DATA:
            break
        n = fetched.value
        cells = [[bound.element(r, c) for c in range(len(columns))] for r in range(n)]
        records = diagnostics(odbc, statement, first)
        rowsets.append((rc, n, list(status[:n]), cells, records, get_data(odbc, columns) if n == 1 else None))
        first += n
    odbc.dm.lib.SQLFreeStmt(statement.h, v.SQL_CLOSE)
    odbc.dm.lib.SQLFreeStmt(statement.h, 2)  # SQL_UNBIND
    return rowsets


def compare(name, arrays, single):
    """The rowsets of ARRAY rows against the rows fetched one at a time."""
    rows = [r for rowset in single for r in range(rowset[1])]
    check(len(single) == ROWS and len(rows) == ROWS, "%s: %d single rows" % (name, len(rows)))
    check(sum(rowset[1] for rowset in arrays) == ROWS, "%s: the rowsets hold %d rows" %
          (name, sum(rowset[1] for rowset in arrays)))
    first = 0
    counted = {}
    for rc, n, statuses, cells, diags, got_data in arrays:
        reference = single[first:first + n]
        want = [s[2][0] for s in reference]
        if not check(statuses == want, "%s: rows %d-%d: statuses %s, one at a time %s" %
                     (name, first + 1, first + n, statuses, want)):
            return
        errors = want.count(ROW_ERROR)
        want_diags = [d for s in reference for d in s[4]]
        expected_rc = (v.SQL_ERROR if errors == n else
                       v.SQL_SUCCESS_WITH_INFO if errors or want_diags or ROW_SUCCESS_WITH_INFO in want else
                       v.SQL_SUCCESS)
        check(rc == expected_rc, "%s: rows %d-%d: return code %d, expected %d" % (name, first + 1, first + n, rc,
                                                                                expected_rc))
        for k in range(n):
            for c, (got, expected) in enumerate(zip(cells[k], reference[k][3][0])):
                if not check(got == expected, "%s: row %d column %d: %r, one at a time %r" %
                             (name, first + k + 1, c + 1, got, expected)):
                    return
        if n == 1 and not check(got_data == reference[0][5], "%s: row %d: SQLGetData %r, one at a time %r" %
                                (name, first + 1, got_data, reference[0][5])):
            return
        # In the order one row at a time gives them: row by row, each row's as its cells posted them.
        if not check(diags == want_diags, "%s: rows %d-%d: diagnostics %s, one at a time %s" %
                     (name, first + 1, first + n, diags[:6], want_diags[:6])):
            return
        for d in want_diags:
            counted[d[2]] = counted.get(d[2], 0) + 1
        first += n
    print("%s: %d rows in %d rowsets; diagnostics %s" % (name, ROWS, len(arrays), sorted(counted.items())))
    return counted


def row_arrays(run):
    odbc = v.Odbc(v.connection_string(run, DSN, RowsFetchedPerBlock=PAGE, **v.PAGE_ROAD))
    try:
        for name, columns, row_wise, *options in BINDINGS:
            options = options[0] if options else {}
            arrays = fetch_all(odbc, columns, ARRAY, row_wise, options)
            counted = compare(name, arrays, fetch_all(odbc, columns, 1, row_wise, options))
            if options.get("lengths"):
                # Apart, an indicator is 0 beside the length, or SQL_NULL_DATA with the length left alone.
                untouched = v.SQLLEN.from_buffer_copy(bytes([FILL]) * ctypes.sizeof(v.SQLLEN)).value
                cells = [cell for rowset in arrays for row in rowset[3] for cell in row if cell is not None]
                check(all((i == 0 and n >= 0) or (i == v.SQL_NULL_DATA and n == untouched) for _, i, n in cells) and
                      any(i == v.SQL_NULL_DATA for _, i, _ in cells), "%s: indicators and lengths" % name)
            if counted is not None and name.startswith("narrow"):
                check(counted.get("01004") and counted.get("22003"), "%s: no truncated or refused cells" % name)
    finally:
        odbc.close()


def row_arrays_on_one_processor(run):
    """The same on one processor, where no conversion helper runs: the stand-in started before keeps
    its own."""
    os.sched_setaffinity(0, {min(os.sched_getaffinity(0))})
    row_arrays(run)


def main():
    one_core = "--one-core" in sys.argv[3:]
    v.main([row_arrays_on_one_processor if one_core else row_arrays], check, failures, DSN,
           driver_keys={"MaxThreads": 4}, time_limit=900)


if __name__ == "__main__":
    main()
