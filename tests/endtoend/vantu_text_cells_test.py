#!/usr/bin/python3
"""Numbers, dates and timestamps of the warehouse driver as text through unixODBC against the
stand-in, each cell against the stand-in's own drawn value (a double's text by the bytes of the value
it reads back as, the decimal of a NUMERIC, the ISO forms of a date and a timestamp), not against
another road of the driver: row arrays of 1, 7 and 1000 rows over pages that end at rowset edges,
narrow and wide, with the columns bound anew between rowsets; a BIGINT, a double, a NUMERIC, a
timestamp and a date bound in turn as text and as SQL_C_SBIGINT, SQL_C_DOUBLE, SQL_C_NUMERIC,
SQL_C_TYPE_TIMESTAMP and SQL_C_TYPE_DATE, over small pages and over pages parsed in several
batches; SQLGetData row by row with the C type and the buffer length changed from row to row, and
its outcomes after calls that read a value whole or posted a record; columns got as text, then bound as their native types; a second thread that cancels a fetch in
progress; and a double column got as text row after row beside the same rows got as wide text.

    vantu_text_cells_test.py <driver library> <messages folder>
"""
import ctypes
import datetime
import decimal
import os
import struct
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402
import jobs_routes as j  # noqa: E402  (the drawn values: the oracle's input)

DSN = "vantu"
ROWS = 3000
PAGE = 1000
SEED = 7
SQL_ATTR_ROW_ARRAY_SIZE, SQL_ATTR_ROWS_FETCHED_PTR, SQL_ATTR_ROW_BIND_TYPE = 27, 26, 5
SQL_FETCH_NEXT = 1
D = decimal.Decimal
decimal.getcontext().prec = 60
failures = []
VALUES = j.seeded_values(SEED)


def check(condition, message):
    if not condition:
        failures.append(message)
        print("  FAIL: " + message)
    return condition


def numeric_text(text):
    """At the column's scale of 9; the character form writes no zero before the point, and zero as 0."""
    if D(text) == 0:
        return "0"
    out = format(D(text).quantize(D(1).scaleb(-9)), "f")
    return out.replace("0.", ".", 1) if out.lstrip("-").startswith("0.") else out


def expected(row):
    """The texts of the row's columns id, big, f, s, flag, num, ts, d (None for NULL)."""
    k = row % j.SEEDED_PERIOD
    big, f, s, flag, num, ts, d = (VALUES[c][k % size] for c, size in enumerate(j.SEEDED_SIZES))
    stamp = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=ts[0], microseconds=ts[1])
    return [str(row), str(big), bits(f), s, None if flag is None else str(int(flag)), numeric_text(num),
            stamp.strftime("%Y-%m-%d %H:%M:%S.%f"), datetime.date.fromordinal(d).isoformat()]


def decode(raw, c_type):
    return raw.decode("utf-16-le" if c_type == v.SQL_C_WCHAR else "utf-8")


class Columns:
    """Column-wise buffers of `rows` rows for every column, bound as text of the C type."""

    def __init__(self, statement, rows, c_type, width):
        self.c_type, self.width, self.rows = c_type, width, rows
        self.values = [(ctypes.c_char * (width * rows))() for _ in range(8)]
        self.lengths = [(v.SQLLEN * rows)() for _ in range(8)]
        for c in range(8):
            ctypes.memset(self.values[c], 0xA5, ctypes.sizeof(self.values[c]))
            statement.call("SQLBindCol", c + 1, c_type, ctypes.cast(self.values[c], ctypes.c_void_p), width,
                           ctypes.cast(self.lengths[c], ctypes.c_void_p))

    def cell(self, row, column):
        length = self.lengths[column][row]
        if length == v.SQL_NULL_DATA:
            return None
        raw = ctypes.string_at(ctypes.addressof(self.values[column]) + row * self.width, self.width)
        unit = 2 if self.c_type == v.SQL_C_WCHAR else 1
        if not check(0 <= length <= self.width - unit and raw[length:length + unit] == b"\0" * unit,
                     "length %d of a buffer of %d bytes, or no terminator" % (length, self.width)):
            return "?"
        return decode(raw[:length], self.c_type)


def bits(value):
    """A double as its bytes; its text (the driver's, of up to seventeen digits) as its value's bytes."""
    try:
        return struct.pack("<d", float(value)).hex()
    except (TypeError, ValueError):
        return value


def compare_row(name, row, got):
    """The row's cells (texts; a double's text or value is compared by its value's bytes)."""
    want = expected(row)
    got[2] = bits(got[2])
    return check(got == want, "%s: row %d: %r, drawn %r" % (name, row, got, want))


def row_arrays(run):
    """Rowsets of 1, 7 and 1000 rows as narrow and wide text, the columns bound anew before every
    rowset: narrow and wide in turn in the last two cases."""
    odbc = v.Odbc(v.connection_string(run, DSN, RowsFetchedPerBlock=PAGE, **v.PAGE_ROAD))
    statement = odbc.statement
    fetched = v.SQLULEN()
    try:
        for size, c_types in ((1, [v.SQL_C_CHAR]), (7, [v.SQL_C_WCHAR]), (1000, [v.SQL_C_CHAR]),
                              (1000, [v.SQL_C_WCHAR]), (7, [v.SQL_C_CHAR, v.SQL_C_WCHAR]),
                              (1000, [v.SQL_C_WCHAR, v.SQL_C_CHAR])):
            name = "rowsets of %d as %s" % (size, "/".join("wide" if t == v.SQL_C_WCHAR else "narrow"
                                                           for t in c_types))
            statement.set_attr(SQL_ATTR_ROW_BIND_TYPE, ctypes.c_void_p(0))
            statement.set_attr(SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(size))
            statement.set_attr(SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.pointer(fetched), ctypes.c_void_p))
            statement.exec_direct("SELECT * FROM generated.rows_%d_seed_%d" % (ROWS, SEED))
            row, rowsets, good = 0, 0, True
            while good:
                c_type = c_types[rowsets % len(c_types)]
                bound = Columns(statement, size, c_type, 128 if c_type == v.SQL_C_WCHAR else 64)
                if statement.call("SQLFetchScroll", SQL_FETCH_NEXT, v.SQLLEN(0)) == v.SQL_NO_DATA:
                    break
                for r in range(fetched.value):
                    good = good and compare_row(name, row + r, [bound.cell(r, c) for c in range(8)])
                row += fetched.value
                rowsets += 1
            check(not good or row == ROWS, "%s: %d rows" % (name, row))
            odbc.dm.lib.SQLFreeStmt(statement.h, v.SQL_CLOSE)
            odbc.dm.lib.SQLFreeStmt(statement.h, 2)  # SQL_UNBIND
            print("%s: %d rows in %d rowsets" % (name, row, rowsets))
        statement.set_attr(SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(1))
        statement.set_attr(SQL_ATTR_ROWS_FETCHED_PTR, None)
    finally:
        odbc.close()


SQL_ATTR_APP_ROW_DESC = 10010
SQL_DESC_INDICATOR_PTR, SQL_DESC_OCTET_LENGTH_PTR = 1009, 1004
# Per rowset, in turn, whether big, f, num, ts and d are bound as text or as SQL_C_SBIGINT, SQL_C_DOUBLE,
# SQL_C_NUMERIC at the column's precision and scale, SQL_C_TYPE_TIMESTAMP and SQL_C_TYPE_DATE: the pages
# read ahead while they were text hold no values.
REBINDS = ["text", "text", "text", "native", "native", "text", "native", "text", "text", "native"]


def bind_native(statement, values, lengths):
    """big as SQL_C_SBIGINT, f as SQL_C_DOUBLE, num as SQL_C_NUMERIC at (38, 9), ts as
    SQL_C_TYPE_TIMESTAMP and d as SQL_C_TYPE_DATE, column-wise into the buffers."""
    statement.call("SQLBindCol", 2, v.SQL_C_SBIGINT, ctypes.cast(values[1], ctypes.c_void_p), 8,
                   ctypes.cast(lengths[1], ctypes.c_void_p))
    statement.call("SQLBindCol", 3, v.SQL_C_DOUBLE, ctypes.cast(values[2], ctypes.c_void_p), 8,
                   ctypes.cast(lengths[2], ctypes.c_void_p))
    for column, c_type, struct_type in ((7, v.SQL_C_TYPE_TIMESTAMP, v.TIMESTAMP_STRUCT),
                                        (8, v.SQL_C_TYPE_DATE, v.DATE_STRUCT)):
        statement.call("SQLBindCol", column, c_type, ctypes.cast(values[column - 1], ctypes.c_void_p),
                       ctypes.sizeof(struct_type), ctypes.cast(lengths[column - 1], ctypes.c_void_p))
    desc = ctypes.c_void_p()
    statement.call("SQLGetStmtAttr", SQL_ATTR_APP_ROW_DESC, ctypes.byref(desc), 0, None)
    fields = ((v.SQL_DESC_TYPE, v.SQL_C_NUMERIC), (v.SQL_DESC_PRECISION, 38), (v.SQL_DESC_SCALE, 9),
              (SQL_DESC_INDICATOR_PTR, ctypes.addressof(lengths[5])),
              (SQL_DESC_OCTET_LENGTH_PTR, ctypes.addressof(lengths[5])),
              (v.SQL_DESC_DATA_PTR, ctypes.addressof(values[5])))
    for field, value in fields:
        odbc_rc = statement.dm.lib.SQLSetDescField(desc, 6, field, ctypes.c_void_p(value), 0)
        statement.dm.check(odbc_rc, v.SQL_HANDLE_DESC, desc, "SQLSetDescField")


def native_cells(values, lengths, row):
    """big's decimal text, f's bytes, num's decimal text (at scale 9, as the service writes it), and
    the ISO texts of ts and d of a bound row."""
    big = None if lengths[1][row] == v.SQL_NULL_DATA else str(ctypes.c_int64.from_address(
        ctypes.addressof(values[1]) + 8 * row).value)
    f = None if lengths[2][row] == v.SQL_NULL_DATA else ctypes.c_double.from_address(
        ctypes.addressof(values[2]) + 8 * row).value
    number = v.NUMERIC_STRUCT.from_address(ctypes.addressof(values[5]) + ctypes.sizeof(v.NUMERIC_STRUCT) * row)
    magnitude = int.from_bytes(bytes(number.val), "little")
    num = None if lengths[5][row] == v.SQL_NULL_DATA else (
        "%s%d.%09d" % ("" if number.sign else "-", magnitude // 10 ** 9, magnitude % 10 ** 9)
        if number.scale == 9 else "scale %d" % number.scale)
    stamps = [None if lengths[c][row] == v.SQL_NULL_DATA else native_text(c + 1, struct_type.from_address(
        ctypes.addressof(values[c]) + ctypes.sizeof(struct_type) * row))
        for c, struct_type in ((6, v.TIMESTAMP_STRUCT), (7, v.DATE_STRUCT))]
    return [big, bits(f), num] + stamps


def rebound(run, page=250, size=100, rows=ROWS):
    """Rowsets of 100 over pages of 250 rows, big, f, num, ts and d bound in turn as text and as
    SQL_C_SBIGINT, SQL_C_DOUBLE, SQL_C_NUMERIC, SQL_C_TYPE_TIMESTAMP and SQL_C_TYPE_DATE (REBINDS):
    every cell against the drawn value, whichever way its page was read."""
    odbc = v.Odbc(v.connection_string(run, DSN, RowsFetchedPerBlock=page, **v.PAGE_ROAD))
    statement = odbc.statement
    fetched = v.SQLULEN()
    try:
        statement.set_attr(SQL_ATTR_ROW_BIND_TYPE, ctypes.c_void_p(0))
        statement.set_attr(SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(size))
        statement.set_attr(SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.pointer(fetched), ctypes.c_void_p))
        statement.exec_direct("SELECT * FROM generated.rows_%d_seed_%d" % (rows, SEED))
        bound = Columns(statement, size, v.SQL_C_CHAR, 64)
        row, rowsets, natives, good = 0, 0, 0, True
        while good:
            native = "native" == REBINDS[rowsets % len(REBINDS)]
            if native != ("native" == REBINDS[(rowsets - 1) % len(REBINDS)]):
                if native:
                    bind_native(statement, bound.values, bound.lengths)
                else:
                    bound = Columns(statement, size, v.SQL_C_CHAR, 64)
            if statement.call("SQLFetchScroll", SQL_FETCH_NEXT, v.SQLLEN(0)) == v.SQL_NO_DATA:
                break
            for r in range(fetched.value):
                got = [bound.cell(r, c) if not native or c not in (1, 2, 5, 6, 7) else None for c in range(8)]
                want = expected(row + r)
                if native:
                    # The structure's text keeps the zero before the point that the character form
                    # leaves out: the drawn text as the service writes it.
                    got[1], got[2], got[5], got[6], got[7] = native_cells(bound.values, bound.lengths, r)
                    want[5] = VALUES[4][(row + r) % j.SEEDED_PERIOD % j.SEEDED_SIZES[4]]
                else:
                    got[2] = bits(got[2])
                good = good and check(got == want, "rebound: row %d: %r, drawn %r" % (row + r, got, want))
            natives += fetched.value if native else 0
            row += fetched.value
            rowsets += 1
        check(not good or row == rows, "rebound: %d rows" % row)
        print("rebound over pages of %d: %d rows in %d rowsets, %d of them with native big, f, num, ts and d" %
              (page, row, rowsets, natives))
        odbc.dm.lib.SQLFreeStmt(statement.h, v.SQL_CLOSE)
        odbc.dm.lib.SQLFreeStmt(statement.h, 2)  # SQL_UNBIND
        statement.set_attr(SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(1))
        statement.set_attr(SQL_ATTR_ROWS_FETCHED_PTR, None)
    finally:
        odbc.close()


def rebound_within_pages(run):
    """As rebound, in rowsets of 1000 over pages of 10000 rows, which the page workers parse in
    several batches: the columns change between text and native types while a page is parsed."""
    rebound(run, page=10000, size=1000, rows=25000)


def get_one(odbc, column, c_type, size):
    """One SQLGetData as text into a buffer of size bytes: (text, length or indicator, return code)."""
    buffer = ctypes.create_string_buffer(size)
    length = v.SQLLEN()
    rc = odbc.statement.call("SQLGetData", column, c_type, buffer, size, ctypes.byref(length))
    if length.value == v.SQL_NULL_DATA:
        return None, length.value, rc
    unit = 2 if c_type == v.SQL_C_WCHAR else 1
    return decode(buffer.raw[:min(length.value, size - unit)], c_type), length.value, rc


def got_then_bound(run):
    """big and num got as SQL_C_CHAR row by row over the first page and a half, then big, f, num, ts
    and d bound as their native types (bind_native) with the rest as text: the pages read ahead
    while they were got as text hold no values, and every cell still reads as drawn."""
    odbc = v.Odbc(v.connection_string(run, DSN, RowsFetchedPerBlock=PAGE, **v.PAGE_ROAD))
    statement = odbc.statement
    try:
        odbc.execute("SELECT * FROM generated.rows_%d_seed_%d" % (ROWS, SEED))
        row, good = 0, True
        while good and row < PAGE * 3 // 2 and odbc.fetch():
            want = expected(row)
            got = [None if t is None else t.decode() for t in (odbc.get(c, v.SQL_C_CHAR) for c in (2, 6))]
            good = check(got == [want[1], want[5]], "got as text: row %d: %r, drawn %r" % (row, got, want))
            row += 1
        bound = Columns(statement, 1, v.SQL_C_CHAR, 64)
        bind_native(statement, bound.values, bound.lengths)
        while good and odbc.fetch():
            got = [bound.cell(0, c) if c not in (1, 2, 5, 6, 7) else None for c in range(8)]
            got[1], got[2], got[5], got[6], got[7] = native_cells(bound.values, bound.lengths, 0)
            want = expected(row)
            want[5] = VALUES[4][row % j.SEEDED_PERIOD % j.SEEDED_SIZES[4]]
            good = check(got == want, "bound after got: row %d: %r, drawn %r" % (row, got, want))
            row += 1
        check(not good or row == ROWS, "got then bound: %d rows" % row)
        print("got then bound: %d rows, the first %d got as text" % (row, PAGE * 3 // 2))
        odbc.close_cursor()
        odbc.dm.lib.SQLFreeStmt(statement.h, 2)  # SQL_UNBIND
    finally:
        odbc.close()


NATIVE = {3: v.SQL_C_DOUBLE, 6: v.SQL_C_CHAR, 7: v.SQL_C_TYPE_TIMESTAMP, 8: v.SQL_C_TYPE_DATE}
# Per row, in turn, how f, num, ts and d are read: (C type, buffer bytes; "fit" for the text's
# characters and the terminator, "short" for one byte less), or None for the native types.
GETS = [(v.SQL_C_CHAR, 64), (v.SQL_C_WCHAR, 128), None, (v.SQL_C_CHAR, "fit"), (v.SQL_C_WCHAR, "fit"),
        (v.SQL_C_CHAR, "short"), (v.SQL_C_CHAR, 100), (v.SQL_C_WCHAR, 200)]


def native_text(column, value):
    if column == 3:
        return value
    if column == 6:
        return value.decode()
    if column == 7:
        return "%04d-%02d-%02d %02d:%02d:%02d.%06d" % (value.year, value.month, value.day, value.hour,
                                                       value.minute, value.second, value.fraction // 1000)
    return "%04d-%02d-%02d" % (value.year, value.month, value.day)


def get_data(run):
    """SQLGetData of every column row by row, the C type and the buffer length of the numbers and
    the dates changed from row to row: texts against the drawn texts, native values against the
    drawn values; a timestamp one byte short loses its last fraction digit (01004 when it is not 0)."""
    odbc = v.Odbc(v.connection_string(run, DSN, RowsFetchedPerBlock=PAGE, **v.PAGE_ROAD))
    try:
        odbc.execute("SELECT * FROM generated.rows_%d_seed_%d" % (ROWS, SEED))
        row = 0
        while odbc.fetch():
            want = expected(row)
            got = [odbc.get(c, v.SQL_C_CHAR) if c in (1, 2, 4, 5) else None for c in range(1, 9)]
            got = [None if t is None else t.decode() for t in got]
            get = GETS[row % len(GETS)]
            for c in (3, 6, 7, 8):
                if get is None:
                    got[c - 1] = native_text(c, odbc.get(c, NATIVE[c]))
                    continue
                c_type, size = get
                unit = 2 if c_type == v.SQL_C_WCHAR else 1
                if size == "short" and c == 7:
                    text, length, rc = get_one(odbc, c, c_type, len(want[c - 1]) * unit)
                    check(length == len(want[c - 1]) and rc == (v.SQL_SUCCESS if want[c - 1][-1] == "0" else
                                                                v.SQL_SUCCESS_WITH_INFO),
                          "row %d: a timestamp one byte short: length %d, return code %d" % (row, length, rc))
                    got[c - 1] = text + want[c - 1][-1] if text == want[c - 1][:-1] else text
                    continue
                # A double's text has at most 24 characters.
                characters = 24 if c == 3 else len(want[c - 1])
                if not isinstance(size, int):
                    size = (characters + 1) * unit
                text, length, rc = get_one(odbc, c, c_type, size)
                check(rc == v.SQL_SUCCESS and text is not None and length == len(text) * unit and
                      (c == 3 or length == characters * unit),
                      "row %d column %d as %s: length %d, return code %d" % (row, c, get, length, rc))
                got[c - 1] = text
            if not compare_row("SQLGetData as %s" % (get,), row, got):
                break
            row += 1
        check(row == ROWS, "SQLGetData: %d rows" % row)
        odbc.close_cursor()
    finally:
        odbc.close()


def get_data_outcomes(run):
    """SQLGetData where each column's cell is read as the column's last call read it, through
    unixODBC and on the driver loaded without a driver manager (which shows the driver's own
    records): a value read whole is SQL_NO_DATA when read again, and a read after a call that posted
    a record (01004 of a timestamp one byte short, 07009 of a column past the last) finds none of it
    left; every text against the drawn one."""
    get_data_outcomes_on(v.Odbc(v.connection_string(run, DSN, RowsFetchedPerBlock=PAGE, **v.PAGE_ROAD)))
    get_data_outcomes_on(v.Odbc(v.connection_string(run, None, RowsFetchedPerBlock=PAGE, **v.PAGE_ROAD),
                                library=sys.argv[1]))


def get_data_outcomes_on(odbc):
    statement = odbc.statement

    def raw_get(column):
        return odbc.dm.lib.SQLGetData(statement.h, column, v.SQL_C_CHAR, ctypes.create_string_buffer(64), 64,
                                      ctypes.byref(v.SQLLEN()))

    try:
        odbc.execute("SELECT * FROM generated.rows_%d_seed_%d" % (ROWS, SEED))
        row, good = 0, True
        while good and odbc.fetch():
            want = expected(row)
            text, _, rc = get_one(odbc, 1, v.SQL_C_CHAR, 64)
            again = raw_get(1)
            good = check(rc == v.SQL_SUCCESS and text == want[0] and again == v.SQL_NO_DATA,
                         "row %d: id %r (%d), read again %d" % (row, text, rc, again))
            if 0 == row % 3:
                text, length, rc = get_one(odbc, 7, v.SQL_C_CHAR, len(want[6]))
                cut = v.SQL_SUCCESS if want[6][-1] == "0" else v.SQL_SUCCESS_WITH_INFO
                good = good and check(text == want[6][:-1] and length == len(want[6]) and rc == cut,
                                      "row %d: a timestamp one byte short: %r, %d, %d" % (row, text, length, rc))
            elif 1 == row % 3:
                rc = raw_get(9)
                states = [r[0] for r in odbc.dm.diag(v.SQL_HANDLE_STMT, statement.h)]
                good = good and check(rc == v.SQL_ERROR and states == ["07009"],
                                      "row %d: column 9: %d, %r" % (row, rc, states))
            text, _, rc = get_one(odbc, 8, v.SQL_C_CHAR, 64)
            records = odbc.dm.diag(v.SQL_HANDLE_STMT, statement.h)
            good = good and check(rc == v.SQL_SUCCESS and text == want[7] and records == [],
                                  "row %d: d %r (%d), records %r" % (row, text, rc, records))
            row += 1
        check(not good or row == ROWS, "SQLGetData outcomes: %d rows" % row)
        odbc.close_cursor()
    finally:
        odbc.close()


def cancel(run):
    """A second thread cancels while rowsets are fetched: the rows fetched before are the drawn ones,
    the fetch ends with the cancel's error (HY008), with the driver manager's (HY010: a cancel
    between calls closes its cursor) or at the result's end, and the statement runs the query again
    to its end."""
    odbc = v.Odbc(v.connection_string(run, DSN, RowsFetchedPerBlock=PAGE, **v.PAGE_ROAD))
    statement = odbc.statement
    fetched = v.SQLULEN()
    try:
        statement.set_attr(SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(7))
        statement.set_attr(SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.pointer(fetched), ctypes.c_void_p))
        for attempt in range(2):
            statement.exec_direct("SELECT * FROM generated.rows_%d_seed_%d" % (ROWS, SEED))
            bound = Columns(statement, 7, v.SQL_C_CHAR, 64)
            started = threading.Event()
            canceller = threading.Thread(target=lambda: (started.wait(60), odbc.dm.lib.SQLCancel(statement.h)))
            canceller.start()
            row, state = 0, None
            while True:
                rc = odbc.dm.lib.SQLFetchScroll(statement.h, SQL_FETCH_NEXT, v.SQLLEN(0))
                started.set()
                if rc == v.SQL_NO_DATA:
                    break
                if rc not in (v.SQL_SUCCESS, v.SQL_SUCCESS_WITH_INFO):
                    records = odbc.dm.diag(v.SQL_HANDLE_STMT, statement.h)
                    state = records[0][0] if records else "return code %d" % rc
                    break
                for r in range(fetched.value):
                    if not compare_row("cancelled fetch", row + r, [bound.cell(r, c) for c in range(8)]):
                        return
                row += fetched.value
            canceller.join()
            check(state in (None, "HY008", "HY010") and (state is not None or row == ROWS),
                  "cancelled fetch %d: state %s after %d rows" % (attempt, state, row))
            print("cancelled fetch %d: %s after %d rows" % (attempt, state or "the end", row))
            odbc.dm.lib.SQLFreeStmt(statement.h, v.SQL_CLOSE)
            odbc.dm.lib.SQLFreeStmt(statement.h, 2)  # SQL_UNBIND
        statement.set_attr(SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(1000))
        statement.exec_direct("SELECT * FROM generated.rows_%d_seed_%d" % (ROWS, SEED))
        bound = Columns(statement, 1000, v.SQL_C_CHAR, 64)
        row = 0
        while statement.call("SQLFetchScroll", SQL_FETCH_NEXT, v.SQLLEN(0)) != v.SQL_NO_DATA:
            for r in range(fetched.value):
                if not compare_row("after the cancel", row + r, [bound.cell(r, c) for c in range(8)]):
                    return
            row += fetched.value
        check(row == ROWS, "after the cancel: %d rows" % row)
        odbc.dm.lib.SQLFreeStmt(statement.h, v.SQL_CLOSE)
        odbc.dm.lib.SQLFreeStmt(statement.h, 2)  # SQL_UNBIND
        statement.set_attr(SQL_ATTR_ROWS_FETCHED_PTR, None)
    finally:
        odbc.close()


AHEAD_TABLE = "ds1.doubles_ahead"
AHEAD_ROWS = 1200
AHEAD_PAGE = 250
AHEAD_EDGES = [0.0, -0.0, 1.7976931348623157e308, 5e-324, -2.2250738585072014e-308, float("nan"), float("inf"),
               float("-inf"), 1e15, 1.2345678901234568e17, 0.1, -1.5, 123456.0]


def ahead_value(row, draw):
    """Row's double: NULL every 11th row, an edge every 37th, else of a decimal exponent from -33 to 30
    and of 1 to 17 digits (the stand-in's shortest texts are seldom the driver's 17 digits)."""
    if row % 11 == 3:
        return None
    if row % 37 == 5:
        return AHEAD_EDGES[(row // 37) % len(AHEAD_EDGES)]
    return float("%.*g" % (draw.randint(1, 17), (draw.random() - 0.5) * 10.0 ** draw.randint(-32, 31)))


def same_double(text, value):
    """Whether a text reads back as the value (NaN as NaN; a zero's text has no sign)."""
    try:
        read = float(text)
    except ValueError:
        return False
    return (read != read and value != value) or struct.pack("<d", read) == struct.pack("<d", value or 0.0)


def raw_get(odbc, c_type, size):
    """One SQLGetData of column 2: (return code, SQLSTATEs, indicator, the bytes before the terminator)."""
    buffer = ctypes.create_string_buffer(max(size, 1))
    length = v.SQLLEN(-99)
    rc = odbc.dm.lib.SQLGetData(odbc.statement.h, 2, c_type, buffer, size, ctypes.byref(length))
    states = [r[0] for r in odbc.dm.diag(v.SQL_HANDLE_STMT, odbc.statement.h)] if rc != v.SQL_SUCCESS else []
    unit = 2 if c_type == v.SQL_C_WCHAR else 1
    text = b""
    if rc in (v.SQL_SUCCESS, v.SQL_SUCCESS_WITH_INFO) and length.value >= 0:
        text = buffer.raw[:max(0, min(length.value, size - unit))]
    return rc, states, length.value, text


def doubles_got_as_text(run):
    """A double column got as SQL_C_CHAR row after row over pages of 250 rows (the driver writes the
    texts of the next rows ahead), beside the same rows got as wide text, which it never writes ahead:
    into buffers that hold the text, that just hold it, one byte short, and much too short (01S07 or
    22003 as the wide text gets them, in the same characters and length), got again after the first
    read (SQL_NO_DATA), NULLs, NaN, the infinities, zeros and the extremes, now and then rows got as
    SQL_C_DOUBLE or not got at all; then the statement run again in the reverse order, whose rows of
    the same numbers hold other values. Each text read back is the stand-in's value."""
    import random
    draw = random.Random(11)
    values = [ahead_value(row, draw) for row in range(AHEAD_ROWS)]
    fields = [v.field("rid", "INTEGER", "REQUIRED"), v.field("f", "FLOAT")]
    cells = [[r, None if x is None else ("NaN" if x != x else "Infinity" if x == float("inf") else "-Infinity"
                                         if x == float("-inf") else x)] for r, x in enumerate(values)]
    run.admin("/tables/make", {"table": AHEAD_TABLE, "fields": fields, "rows": cells})
    keys = dict(RowsFetchedPerBlock=AHEAD_PAGE, **v.PAGE_ROAD)
    text, whole_wide, wide = (v.Odbc(v.connection_string(run, DSN, **keys)) for _ in range(3))
    try:
        select = "SELECT rid, f FROM %s ORDER BY rid" % AHEAD_TABLE
        for odbc in (text, whole_wide, wide):
            odbc.execute(select)
        row, good = 0, True
        while good and text.fetch():
            check(whole_wide.fetch() and wide.fetch(), "row %d: the wide reads ended early" % row)
            want = values[row]
            rc, _, length, whole = raw_get(whole_wide, v.SQL_C_WCHAR, 128)
            whole = whole.decode("utf-16-le")
            if want is None:
                good = check(length == v.SQL_NULL_DATA, "row %d: NULL as wide text: %d" % (row, length))
            else:
                good = check(rc == v.SQL_SUCCESS and same_double(whole, want),
                             "row %d: %r as wide text %r (%d)" % (row, want, whole, rc))
            if row % 97 in (50, 51):
                got = text.get(2, v.SQL_C_DOUBLE)
                good = good and check((got is None and want is None) or (want is not None and
                                      same_double(repr(got), want)), "row %d: %r as a double: %r" % (row, want, got))
            elif row % 89 != 20:
                # Of one length 16 rows in turn: the driver's converter is made anew for another.
                size = [64, len(whole) + 1, 64, len(whole), 8, 25, len(whole) - 3, 2][row // 16 % 8]
                size = max(size, 1)
                got = raw_get(text, v.SQL_C_CHAR, size)
                ref = raw_get(wide, v.SQL_C_WCHAR, 2 * size)
                ref = (ref[0], ref[1], ref[2] // 2 if ref[2] > 0 else ref[2], ref[3].decode("utf-16-le").encode())
                good = good and check(got == ref, "row %d: %r into %d bytes: %r, as wide text %r" %
                                      (row, want, size, got, ref))
                if got[0] == v.SQL_SUCCESS and size == 64 and want is not None:
                    good = good and check(got[3].decode() == whole, "row %d: %r, as wide text %r" % (row, got, whole))
                if row % 7 == 2:
                    again = (raw_get(text, v.SQL_C_CHAR, 64)[0], raw_get(wide, v.SQL_C_WCHAR, 128)[0])
                    good = good and check(again[0] == again[1] and (got[0] != v.SQL_SUCCESS or
                                                                    again[0] == v.SQL_NO_DATA),
                                          "row %d: got again after %r: %r" % (row, got, again))
            row += 1
        check(row == AHEAD_ROWS, "doubles got as text: %d rows" % row)
        text.close_cursor()
        text.execute("SELECT rid, f FROM %s ORDER BY rid DESC" % AHEAD_TABLE)
        row = 0
        while good and text.fetch():
            want = values[AHEAD_ROWS - 1 - row]
            got = text.get(2, v.SQL_C_CHAR)
            good = check((got is None and want is None) or (want is not None and got is not None and
                                                            same_double(got.decode(), want)),
                         "run again: row %d: %r, drawn %r" % (row, got, want))
            row += 1
        check(not good or row == AHEAD_ROWS, "run again: %d rows" % row)
    finally:
        for odbc in (text, whole_wide, wide):
            odbc.close()


def main():
    # The case with a table of its own comes first: the stand-in may still be rendering the other
    # cases' pages a while, longer than its admin calls wait on a loaded machine.
    v.main([doubles_got_as_text, row_arrays, rebound, rebound_within_pages, get_data, get_data_outcomes,
            got_then_bound, cancel], check,
           failures, DSN, driver_keys={"MaxThreads": 4})


if __name__ == "__main__":
    main()
