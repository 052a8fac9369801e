#!/usr/bin/python3
"""Row arrays fetched through the column-at-a-time converters against SQLGetData, cell by cell,
through a driver manager (ctypes): every column of bulk_edges, bulk_more and bulk_long (edge
values of each source type, long and padded text) into every C type, with buffer lengths 0, 1,
one short, exact and roomy, fetched in row arrays of odd sizes (the last one partial, one larger
than the result) with column-wise and row-wise binding (structures with gaps, a bind offset),
separate length and indicator buffers, lengths without indicators, no indicator, and the C type,
buffer length, array size, bind offset and bind type changed between rowsets. Each cell must hold
the bytes, length and diagnostics that SQLGetData gives for it, each row the status those imply,
and nothing may be written outside the bound elements.

    dm_bulk_binding.py unixodbc|iodbc <driver library> <messages folder> <fixture file>

Exit code 0 passes, anything else fails.
"""
import ctypes
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from dm_testdriver import (SQL_C_CHAR, SQL_C_WCHAR, SQL_ERROR, SQL_HANDLE_STMT, SQL_NO_DATA,  # noqa: E402
                           SQL_NO_TOTAL, SQL_NULL_DATA, SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQLLEN, SQLULEN, IOdbc,
                           Odbc, expect, run)

SQL_ATTR_ROW_BIND_TYPE, SQL_ATTR_ROW_BIND_OFFSET_PTR = 5, 23
SQL_ATTR_ROW_ARRAY_SIZE, SQL_ATTR_ROW_STATUS_PTR, SQL_ATTR_ROWS_FETCHED_PTR = 27, 25, 26
SQL_ATTR_APP_ROW_DESC, SQL_DESC_INDICATOR_PTR = 10010, 1009
ROW_SUCCESS, ROW_SUCCESS_WITH_INFO, ROW_ERROR, ROW_NOROW = 0, 6, 5, 3
FILL, GUARD = 0xA5, 0x5C

# C types with their element sizes (None: the buffer length is the element size).
C_TYPES = {
    "CHAR": (SQL_C_CHAR, None), "WCHAR": (SQL_C_WCHAR, None), "BINARY": (-2, None), "BIT": (-7, 1),
    "STINYINT": (-26, 1), "UTINYINT": (-28, 1), "SSHORT": (-15, 2), "USHORT": (-17, 2), "SLONG": (-16, 4),
    "ULONG": (-18, 4), "SBIGINT": (-25, 8), "UBIGINT": (-27, 8), "FLOAT": (7, 4), "DOUBLE": (8, 8),
    "NUMERIC": (2, 19), "DATE": (91, 6), "TIME": (92, 6), "TIMESTAMP": (93, 16), "GUID": (-11, 16),
    "INTERVAL_YEAR": (101, 28), "INTERVAL_SECOND": (106, 28), "INTERVAL_DAY_TO_SECOND": (110, 28),
    "DEFAULT": (99, None), "LONG": (4, 4), "SHORT": (5, 2), "TINYINT": (-6, 1),
}

# The columns of the two results, by table and number, and the C types worth trying for each.
NUMBERS = ["BIT", "STINYINT", "UTINYINT", "SSHORT", "USHORT", "SLONG", "ULONG", "SBIGINT", "UBIGINT", "FLOAT",
           "DOUBLE", "NUMERIC", "INTERVAL_YEAR", "INTERVAL_SECOND", "LONG", "SHORT", "TINYINT"]
TEXTUAL = ["CHAR", "WCHAR", "BINARY", "DEFAULT"]
EDGES, MORE, LONG = "bulk_edges", "bulk_more", "bulk_long"
TEXT_TARGETS = NUMBERS + TEXTUAL + ["DATE", "TIME", "TIMESTAMP", "GUID", "INTERVAL_DAY_TO_SECOND"]
COLUMNS = {
    (EDGES, 1): NUMBERS + TEXTUAL,                                             # INTEGER
    (EDGES, 2): NUMBERS + TEXTUAL,                                             # BIGINT
    (EDGES, 3): NUMBERS + TEXTUAL,                                             # SMALLINT
    (EDGES, 4): NUMBERS + TEXTUAL,                                             # DOUBLE
    (EDGES, 5): TEXT_TARGETS,                                                  # VARCHAR
    (EDGES, 6): TEXT_TARGETS,                                                  # WVARCHAR
    (EDGES, 7): NUMBERS + TEXTUAL,                                             # BIT
    (EDGES, 8): ["CHAR", "WCHAR", "BINARY", "DATE", "TIME", "TIMESTAMP", "DEFAULT"],  # TIMESTAMP
    (MORE, 1): NUMBERS + TEXTUAL,                                              # TINYINT
    (MORE, 2): NUMBERS + TEXTUAL,                                              # REAL
    (MORE, 3): NUMBERS + TEXTUAL,                                              # NUMERIC
    (MORE, 4): ["CHAR", "WCHAR", "BINARY", "DATE", "TIMESTAMP", "DEFAULT"],    # DATE
    (MORE, 5): ["CHAR", "WCHAR", "BINARY", "TIME", "TIMESTAMP", "DEFAULT"],    # TIME
    (MORE, 6): TEXTUAL,                                                        # VARBINARY
    (MORE, 7): ["CHAR", "WCHAR", "BINARY", "GUID", "DEFAULT"],                 # GUID
    (LONG, 1): TEXTUAL + ["SLONG"],                                            # LONGVARCHAR
    (LONG, 2): TEXTUAL + ["SLONG"],                                            # CHAR
    (LONG, 3): TEXTUAL + ["SLONG"],                                            # WVARCHAR
}
BINARY_SOURCES = {(MORE, 6)}
# The sizes of the fixed C types that SQL_C_DEFAULT stands for, by source: column-wise, those are
# the element sizes, whatever the buffer length.
DEFAULT_SIZES = {(EDGES, 1): 4, (EDGES, 2): 8, (EDGES, 3): 2, (EDGES, 4): 8, (EDGES, 7): 1, (EDGES, 8): 16,
                 (MORE, 1): 1, (MORE, 2): 4, (MORE, 4): 6, (MORE, 5): 6, (MORE, 7): 16}
ROWS = 23


def unit(odbc):
    return 4 if isinstance(odbc, IOdbc) else 2


def buffer_lengths(odbc, name):
    """Buffer lengths of a variable-length target: 0, 1, one code unit short of the longest
    value's text, exactly it and roomy; a fixed-length target ignores its buffer length."""
    size = C_TYPES[name][1]
    if size is not None:
        return [size]
    if name == "DEFAULT":
        return [64]
    if name == "WCHAR":
        return [0, 1, 7 * unit(odbc), 8 * unit(odbc), 400 * unit(odbc)]
    return [0, 1, 7, 8, 400]


def element_size(source, c_type, length, row_wise=False):
    """The bytes between two elements of a column-wise array (of a row-wise one, the room for one)."""
    if c_type == C_TYPES["DEFAULT"][0] and source in DEFAULT_SIZES and not row_wise:
        return DEFAULT_SIZES[source]
    return max(length, 1)


def diags_of(odbc, stmt):
    return odbc.diags(SQL_HANDLE_STMT, stmt)


def oracle(odbc, source, c_type, length, indicator=True):
    """Every row's cell of a column through SQLGetData: (bytes of a length-byte buffer, length
    value or None, [(SQLSTATE, text)], error) per row. Where SQLGetData cannot tell the length of
    a cut value (SQL_NO_TOTAL), the length is that of the whole value, read by a second
    SQLGetData into a buffer that holds it."""
    table, column = source
    stmt = odbc.query("SELECT * FROM " + table)
    size = max(length, 1)
    rows = []
    while True:
        rc = odbc.lib.SQLFetch(stmt)
        if rc == SQL_NO_DATA:
            break
        expect(rc == SQL_SUCCESS, "oracle fetch %d: %s" % (rc, diags_of(odbc, stmt)))
        data = (ctypes.c_ubyte * (size + 8))()
        ctypes.memset(data, FILL, ctypes.sizeof(data))
        value = SQLLEN(-77)
        rc = odbc.lib.SQLGetData(stmt, column, c_type, data, SQLLEN(length),
                                 ctypes.byref(value) if indicator else None)
        expect(rc in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQL_ERROR), "SQLGetData returned %d" % rc)
        found = [(state, text) for state, _, _, text in diags_of(odbc, stmt)]
        expect(set(data[size:]) == {FILL}, "SQLGetData column %d wrote past its buffer" % column)
        rows.append((bytes(data[:size]), value.value if indicator else None, found, rc == SQL_ERROR))
    odbc.free(stmt)
    expect(len(rows) == ROWS, "%d rows" % len(rows))
    if any(row[1] == SQL_NO_TOTAL for row in rows):
        expect(length < 65536, "SQL_NO_TOTAL from SQLGetData into %d bytes" % length)
        whole = oracle(odbc, source, c_type, 65536)
        rows = [(d, whole[n][1] if v == SQL_NO_TOTAL else v, f, e) for n, (d, v, f, e) in enumerate(rows)]
    return rows


def text_of(data, width):
    """The text before the first terminator of a character buffer with code units of width bytes."""
    for at in range(0, len(data) - width + 1, width):
        if data[at:at + width] == bytes(width):
            return data[:at]
    return None


def same_text(bulk, single, width, hexadecimal=False):
    """Whether the bulk text is the per-cell text, or that text without the part of a character
    that the per-cell copy left at its cut, or, for the hexadecimal digits of binary data, without
    the first digit of a byte that the per-cell conversion gives alone at its cut (the column
    converters cut between characters and between bytes only)."""
    if bulk == single:
        return True
    if bulk is None or single is None or not single.startswith(bulk) or len(single) - len(bulk) > max(3, width):
        return False
    if hexadecimal:
        return len(single) - len(bulk) == width and (len(single) // width) % 2 == 1
    encoding = "utf-8" if width == 1 else "utf-16-le" if width == 2 else "utf-32-le"
    try:
        single.decode(encoding)
        return False
    except UnicodeDecodeError as e:
        return e.start == len(bulk) and e.reason == "unexpected end of data"


def normal_text(state, text):
    """A diagnostic's text as it is compared: a text that names its row names it within its own
    rowset; of a truncation only the SQLSTATE counts (the row-array fetch posts every 01004 of a
    rowset in one batch with the ODBC layer's text, a single cell's conversion with its own)."""
    return "" if state == "01004" else re.sub(r"row \d+\)", "row)", text)


def same_diagnostics(found, wanted):
    """Whether two cells' diagnostics have the same SQLSTATEs and texts."""
    def normal(records):
        return sorted((state, normal_text(state, text)) for state, text in records)
    return normal(found) == normal(wanted)


class Layout:
    """The buffers of one bound column for a row array: column-wise (elements after each other,
    lengths in their own array, indicators in another when separate) or row-wise (one structure
    per row: element, guard gap, length, indicator, guard tail), all inside one block with guard
    bytes around it and a bind offset. Length values are aligned for SQLLEN, as the application's
    own structures would place them; the gaps between the parts hold guards."""

    def __init__(self, rows, element, row_wise, separate, offset):
        self.rows, self.element, self.row_wise, self.separate, self.offset = rows, element, row_wise, separate, offset
        length_size = ctypes.sizeof(SQLLEN)

        def aligned(size):
            return (size + length_size - 1) // length_size * length_size
        if row_wise:
            # A structure size no plain layout has: a gap after the element and a tail.
            self.length_at = aligned(element + 3)
            self.indicator_at = self.length_at + length_size
            self.struct_size = self.indicator_at + 2 * length_size
            self.data_at = 0
            self.data_stride = self.length_stride = self.struct_size
            total = rows * self.struct_size
        else:
            self.struct_size = 0
            self.data_stride, self.length_stride = element, length_size
            self.data_at = 0
            self.length_at = aligned(rows * element + 5)
            self.indicator_at = aligned(self.length_at + rows * length_size + 3)
            total = self.indicator_at + rows * length_size
        self.block = (ctypes.c_ubyte * (total + 64 + offset))()
        self.base = ctypes.addressof(self.block) + 32

    def fill(self):
        ctypes.memset(self.block, GUARD, ctypes.sizeof(self.block))
        for row in range(self.rows):
            start = self.base + self.offset + self.data_at + row * self.data_stride
            ctypes.memset(start, FILL, self.element)
            for at in (self.length_at, self.indicator_at):
                ctypes.memset(self.base + self.offset + at + row * self.length_stride, FILL, ctypes.sizeof(SQLLEN))

    def element_bytes(self, row):
        return ctypes.string_at(self.base + self.offset + self.data_at + row * self.data_stride, self.element)

    def value_at(self, at, row):
        return SQLLEN.from_address(self.base + self.offset + at + row * self.length_stride).value

    def untouched_outside(self):
        """Whether every byte that belongs to no element, length or indicator still holds the guard."""
        used = set()
        for row in range(self.rows):
            for at, size in ((self.data_at, self.element), (self.length_at, ctypes.sizeof(SQLLEN)),
                             (self.indicator_at, ctypes.sizeof(SQLLEN))):
                start = 32 + self.offset + at + row * (self.data_stride if at == self.data_at else self.length_stride)
                used.update(range(start, start + size))
        return all(self.block[i] == GUARD for i in range(ctypes.sizeof(self.block)) if i not in used)


def bulk_fetch(odbc, source, plan, array_size, row_wise=False, separate=False, indicator=True, offset=0,
               length_only=False):
    """The rows of a column fetched in row arrays; plan gives the (C type, buffer length) of each
    rowset in turn (the last one for the rest). Per row: (element bytes, length, indicator,
    [(SQLSTATE, text)], status); and the rows-fetched counts."""
    status = (ctypes.c_ushort * array_size)()
    fetched = SQLULEN()
    bind_offset = SQLLEN(offset)
    attributes = [(SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(array_size)),
                  (SQL_ATTR_ROW_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p)),
                  (SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.pointer(fetched), ctypes.c_void_p))]
    if offset:
        attributes.append((SQL_ATTR_ROW_BIND_OFFSET_PTR, ctypes.cast(ctypes.pointer(bind_offset), ctypes.c_void_p)))
    table, column = source
    stmt = odbc.query("SELECT * FROM " + table, attributes)
    rows, counts, bound, layout = [], [], None, None
    rowset = 0
    while True:
        c_type, length = plan[min(rowset, len(plan) - 1)]
        if (c_type, length) != bound:
            layout = Layout(array_size, element_size(source, c_type, length, row_wise), row_wise, separate, offset)
            if row_wise:
                expect(odbc.lib.SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, ctypes.c_void_p(layout.struct_size), 0)
                       == SQL_SUCCESS, "row bind type")
            # The addresses are given without the offset: the driver adds it.
            rc = odbc.lib.SQLBindCol(stmt, column, c_type, ctypes.c_void_p(layout.base + layout.data_at),
                                     SQLLEN(length),
                                     ctypes.c_void_p(layout.base + layout.length_at) if indicator else None)
            expect(rc == SQL_SUCCESS, "SQLBindCol: %s" % diags_of(odbc, stmt))
            if separate or length_only:
                # Its own indicator array, or none beside the lengths.
                ard = ctypes.c_void_p()
                odbc.lib.SQLGetStmtAttr(stmt, SQL_ATTR_APP_ROW_DESC, ctypes.byref(ard), 0, None)
                address = None if length_only else ctypes.c_void_p(layout.base + layout.indicator_at)
                rc = odbc.lib.SQLSetDescField(ard, column, SQL_DESC_INDICATOR_PTR, address, 0)
                expect(rc == SQL_SUCCESS, "SQLSetDescField indicator %d" % rc)
            bound = (c_type, length)
        layout.fill()
        for i in range(array_size):
            status[i] = 77
        fetched.value = 12345
        rc = odbc.lib.SQLFetch(stmt)
        if rc == SQL_NO_DATA:
            expect(fetched.value == 0, "rows fetched %d at the end" % fetched.value)
            break
        expect(rc in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQL_ERROR), "SQLFetch returned %d" % rc)
        found = diags_of(odbc, stmt)
        expect(fetched.value <= array_size,
               "SQLFetch returned %d with %d rows fetched: %s" % (rc, fetched.value, found))
        counts.append(fetched.value)
        first = len(rows)
        for i in range(fetched.value):
            rows.append([layout.element_bytes(i), layout.value_at(layout.length_at, i),
                         layout.value_at(layout.indicator_at, i), [], status[i]])
        for i in range(fetched.value, array_size):
            expect(status[i] == ROW_NOROW, "row %d of a partial rowset has status %d" % (i + 1, status[i]))
        for state, row, diag_column, text in found:
            expect(1 <= row <= fetched.value and diag_column == column,
                   "%s names row %d column %d of %d rows" % (state, row, diag_column, fetched.value))
            rows[first + row - 1][3].append((state, text))
        expect(layout.untouched_outside(), "a fetch of rows %d to %d wrote outside the bound elements"
               % (first + 1, first + fetched.value))
        rowset += 1
    odbc.free(stmt)
    return rows, counts


def cell_differences(odbc, where, c_type, buffer_length, data, o_data, hexadecimal=False):
    """How a cell's bytes differ from SQLGetData's: text by text for character targets, else byte
    by byte."""
    width = {SQL_C_CHAR: 1, SQL_C_WCHAR: unit(odbc)}.get(c_type)
    if width is None or buffer_length < width:
        if data != o_data[:len(data)]:
            return ["%s: bytes %s against %s" % (where, data.hex(), o_data[:len(data)].hex())]
    elif not same_text(text_of(data, width), text_of(o_data, width), width, hexadecimal):
        return ["%s: text %s against %s" % (where, data.hex(), o_data.hex())]
    return []


def row_differences(where, found, status, o_found, o_error):
    """How a row's diagnostics and status differ from those SQLGetData's diagnostics imply."""
    out = []
    if not same_diagnostics(found, o_found):
        out.append("%s: diagnostics %s against %s" % (where, found, o_found))
    want_status = ROW_ERROR if o_error else ROW_SUCCESS_WITH_INFO if o_found else ROW_SUCCESS
    if status != want_status:
        out.append("%s: status %d against %d" % (where, status, want_status))
    return out


def differences(odbc, source, plan, array_size, **options):
    """What differs between a row-array fetch and SQLGetData, as texts."""
    indicator = options.get("indicator", True)
    separate = options.get("separate", False)
    length_only = options.get("length_only", False)
    rows, counts = bulk_fetch(odbc, source, plan, array_size, **options)
    out = []
    if len(rows) != ROWS:
        return ["%d rows" % len(rows)]
    expected_counts = [min(array_size, ROWS - i) for i in range(0, ROWS, array_size)]
    if counts != expected_counts:
        out.append("rows fetched %s" % counts)
    oracles = {}
    for n, (data, length, ind, found, status) in enumerate(rows):
        rowset = n // array_size
        c_type, buffer_length = plan[min(rowset, len(plan) - 1)]
        if (c_type, buffer_length) not in oracles:
            oracles[(c_type, buffer_length)] = oracle(odbc, source, c_type, buffer_length, indicator)
        o_data, o_value, o_found, o_error = oracles[(c_type, buffer_length)][n]
        if length_only and o_value == SQL_NULL_DATA:
            # A NULL with a length but no indicator to tell it by: as with no pointer at all.
            if (c_type, buffer_length, False) not in oracles:
                oracles[(c_type, buffer_length, False)] = oracle(odbc, source, c_type, buffer_length, False)
            o_data, o_value, o_found, o_error = oracles[(c_type, buffer_length, False)][n]
        where = "row %d (C type %d, buffer %d)" % (n + 1, c_type, buffer_length)
        # What a cell with an error leaves in its buffers is not defined.
        if not o_error:
            out += cell_differences(odbc, where, c_type, buffer_length, data, o_data, source in BINARY_SOURCES)
            if indicator:
                if separate:
                    want = (0 if o_value == SQL_NULL_DATA else o_value, SQL_NULL_DATA if o_value == SQL_NULL_DATA
                            else 0)
                    got = (length, ind)
                else:
                    want, got = o_value, length
                if got != want:
                    out.append("%s: length %s against %s" % (where, got, want))
        out += row_differences(where, found, status, o_found, o_error)
    return out


def report(failures, what, found):
    for line in found[:5]:
        failures.append("%s: %s" % (what, line))


def every_pair_column_wise(odbc):
    failures = []
    for source, names in COLUMNS.items():
        for name in names:
            for length in buffer_lengths(odbc, name):
                plan = [(C_TYPES[name][0], length)]
                report(failures, "%s %s %d" % (source, name, length), differences(odbc, source, plan, 5))
    expect(not failures, "\n".join(failures[:40]))


def array_sizes_and_layouts(odbc):
    """A few pairs in every array size and layout."""
    failures = []
    pairs = [(1, "SLONG", 4), (1, "CHAR", 7), (4, "CHAR", 8), (4, "STINYINT", 1), (5, "SLONG", 4), (5, "WCHAR", 0),
             (6, "DOUBLE", 8), (8, "TIMESTAMP", 16), (8, "CHAR", 1), (2, "NUMERIC", 19), (7, "DEFAULT", 64),
             (5, "DEFAULT", 9), (6, "DEFAULT", 64)]
    pairs = [((EDGES, column), name, length) for column, name, length in pairs]
    pairs += [((MORE, 3), "CHAR", 6), ((MORE, 3), "SSHORT", 2), ((MORE, 6), "BINARY", 3), ((MORE, 6), "CHAR", 5),
              ((MORE, 7), "GUID", 16), ((MORE, 4), "DATE", 6), ((MORE, 2), "CHAR", 7)]
    for column, name, length in pairs:
        if name == "WCHAR":
            length *= unit(odbc)
        plan = [(C_TYPES[name][0], length)]
        for array_size in (2, 3, 7, 22, 23, 31):
            for options in ({}, {"row_wise": True}, {"offset": 8}, {"row_wise": True, "offset": 24},
                            {"separate": True}, {"row_wise": True, "separate": True}, {"indicator": False},
                            {"length_only": True}, {"row_wise": True, "length_only": True}):
                report(failures, "%s %s %d, %d rows, %s" % (column, name, length, array_size, options),
                       differences(odbc, column, plan, array_size, **options))
    expect(not failures, "\n".join(failures[:40]))


def c_type_changed_between_rowsets(odbc):
    """The converters follow a column rebound between two rowsets to another C type or buffer
    length."""
    failures = []
    for column, plan in (((EDGES, 1), [("SLONG", 4), ("CHAR", 8), ("STINYINT", 1), ("DOUBLE", 8)]),
                         ((EDGES, 4), [("DOUBLE", 8), ("SLONG", 4), ("CHAR", 400), ("CHAR", 3)]),
                         ((EDGES, 5), [("CHAR", 400), ("SLONG", 4), ("CHAR", 2), ("TIMESTAMP", 16)]),
                         ((EDGES, 5), [("DEFAULT", 64), ("WCHAR", 64), ("DEFAULT", 3), ("CHAR", 64)]),
                         ((EDGES, 8), [("TIMESTAMP", 16), ("CHAR", 400), ("DATE", 6), ("CHAR", 5)])):
        codes = [(C_TYPES[name][0], length) for name, length in plan]
        for options in ({}, {"row_wise": True}):
            report(failures, "%s %s %s" % (column, plan, options), differences(odbc, column, codes, 5, **options))
    expect(not failures, "\n".join(failures[:40]))


def stepped_fetch(odbc, source, steps):
    """The rows of a column fetched rowset by rowset, each step changing what it names without
    rebinding where it can: the row array size, the bind offset, the bind type (row-wise or
    column-wise) and, rebinding, the C type and buffer length. A step is a dict with c_type,
    length, rows, offset and row_wise; the last step serves the rest. Returns per row (element
    bytes, length, status, [(SQLSTATE, text)], step) and the rows-fetched counts."""
    most_rows = max(step["rows"] for step in steps)
    most_offset = max(step["offset"] for step in steps)
    status = (ctypes.c_ushort * most_rows)()
    fetched = SQLULEN()
    bind_offset = SQLLEN(0)
    table, column = source
    stmt = odbc.query("SELECT * FROM " + table, [
        (SQL_ATTR_ROW_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p)),
        (SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.pointer(fetched), ctypes.c_void_p)),
        (SQL_ATTR_ROW_BIND_OFFSET_PTR, ctypes.cast(ctypes.pointer(bind_offset), ctypes.c_void_p))])
    layouts = {}
    bound = None
    rows, counts = [], []
    n = 0
    while True:
        step = steps[min(n, len(steps) - 1)]
        key = (step["c_type"], step["length"], step["row_wise"])
        if key not in layouts:
            # Room for the most rows and the largest offset, and kept: the buffers stay bound
            # while only the offset or the bind type moves.
            layouts[key] = Layout(most_rows, element_size(source, step["c_type"], step["length"], step["row_wise"]),
                                  step["row_wise"], False, most_offset)
        layout = layouts[key]
        if layout is not bound:
            rc = odbc.lib.SQLBindCol(stmt, column, step["c_type"], ctypes.c_void_p(layout.base + layout.data_at),
                                     SQLLEN(step["length"]), ctypes.c_void_p(layout.base + layout.length_at))
            expect(rc == SQL_SUCCESS, "SQLBindCol: %s" % diags_of(odbc, stmt))
            bound = layout
        expect(odbc.lib.SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE,
                                       ctypes.c_void_p(layout.struct_size if step["row_wise"] else 0), 0)
               == SQL_SUCCESS, "row bind type")
        expect(odbc.lib.SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(step["rows"]), 0)
               == SQL_SUCCESS, "row array size")
        bind_offset.value = step["offset"]
        layout.rows, layout.offset = step["rows"], step["offset"]
        layout.fill()
        for i in range(most_rows):
            status[i] = 77
        rc = odbc.lib.SQLFetch(stmt)
        if rc == SQL_NO_DATA:
            break
        expect(rc in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQL_ERROR), "SQLFetch returned %d" % rc)
        found = diags_of(odbc, stmt)
        expect(fetched.value <= step["rows"], "%d rows fetched in a rowset of %d" % (fetched.value, step["rows"]))
        counts.append(fetched.value)
        first = len(rows)
        for i in range(fetched.value):
            rows.append([layout.element_bytes(i), layout.value_at(layout.length_at, i), status[i], [], step])
        for state, row, diag_column, text in found:
            expect(1 <= row <= fetched.value, "%s names row %d of %d" % (state, row, fetched.value))
            rows[first + row - 1][3].append((state, text))
        expect(layout.untouched_outside(), "rowset %d (%s) wrote outside the bound elements" % (n + 1, step))
        expect(all(status[i] == 77 for i in range(step["rows"], most_rows)),
               "rowset %d wrote statuses past its size" % (n + 1))
        n += 1
    odbc.free(stmt)
    return rows, counts


def stepped_differences(odbc, source, steps):
    rows, counts = stepped_fetch(odbc, source, steps)
    out = []
    if len(rows) != ROWS:
        return ["%d rows, counts %s" % (len(rows), counts)]
    oracles = {}
    for n, (data, length, status, found, step) in enumerate(rows):
        key = (step["c_type"], step["length"])
        if key not in oracles:
            oracles[key] = oracle(odbc, source, *key)
        o_data, o_value, o_found, o_error = oracles[key][n]
        where = "row %d (%s)" % (n + 1, step)
        if not o_error:
            out += cell_differences(odbc, where, step["c_type"], step["length"], data, o_data)
            if length != o_value:
                out.append("%s: length %s against %s" % (where, length, o_value))
        out += row_differences(where, found, status, o_found, o_error)
    return out


def layout_changed_between_rowsets(odbc):
    """Between rowsets the row array size, the bind offset and the bind type change without a
    rebind; the rows land where the new layout puts them, the sizes 1 and 2 included."""
    failures = []

    def step(name, length, rows, offset=0, row_wise=False):
        return {"c_type": C_TYPES[name][0], "length": length, "rows": rows, "offset": offset, "row_wise": row_wise}
    plans = [
        (1, [step("SLONG", 4, 3), step("SLONG", 4, 5, 40), step("SLONG", 4, 1, 8), step("SLONG", 4, 4, 0)]),
        (1, [step("SLONG", 4, 3), step("SLONG", 4, 3, 0, True), step("SLONG", 4, 2, 16, True), step("SLONG", 4, 5)]),
        (5, [step("CHAR", 8, 2, 8), step("CHAR", 8, 7, 0, True), step("CHAR", 8, 1, 24), step("CHAR", 8, 3, 16)]),
        (4, [step("DOUBLE", 8, 4), step("STINYINT", 1, 3, 8), step("DOUBLE", 8, 1, 0, True), step("CHAR", 5, 6, 32)]),
        (8, [step("TIMESTAMP", 16, 5, 0, True), step("TIMESTAMP", 16, 2, 64), step("CHAR", 12, 3, 8, True),
             step("DATE", 6, 4)]),
    ]
    for column, steps in plans:
        report(failures, "column %d %s" % (column, steps), stepped_differences(odbc, (EDGES, column), steps))
    expect(not failures, "\n".join(failures[:40]))


def every_column_at_once(odbc):
    """All columns of a result bound at once, in rowsets of 1 (every column bound: still through
    the column converters), 4 and more than the rows: each cell as SQLGetData gives it, and a row
    with an error in one column and a warning in another an error row."""
    failures = []
    plans = {EDGES: ["STINYINT", "SLONG", "CHAR", "SSHORT", "SLONG", "WCHAR", "DEFAULT", "DATE"],
             MORE: ["CHAR", "SLONG", "NUMERIC", "TIMESTAMP", "CHAR", "BINARY", "GUID"]}
    for table, names in plans.items():
        bindings = []
        for column, name in enumerate(names, 1):
            length = C_TYPES[name][1] or (5 * unit(odbc) if name == "WCHAR" else 5 if name != "DEFAULT" else 64)
            bindings.append(((table, column), C_TYPES[name][0], length))
        oracles = [oracle(odbc, source, c_type, length) for source, c_type, length in bindings]
        for array_size in (1, 4, 30):
            status = (ctypes.c_ushort * array_size)()
            fetched = SQLULEN()
            stmt = odbc.query("SELECT * FROM " + table, [
                (SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(array_size)),
                (SQL_ATTR_ROW_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p)),
                (SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.pointer(fetched), ctypes.c_void_p))])
            layouts = [Layout(array_size, element_size(source, c_type, length), False, False, 0)
                       for source, c_type, length in bindings]
            for (source, c_type, length), layout in zip(bindings, layouts):
                rc = odbc.lib.SQLBindCol(stmt, source[1], c_type, ctypes.c_void_p(layout.base), SQLLEN(length),
                                         ctypes.c_void_p(layout.base + layout.length_at))
                expect(rc == SQL_SUCCESS, "SQLBindCol %s" % (source,))
            first = 0
            while True:
                for layout in layouts:
                    layout.fill()
                rc = odbc.lib.SQLFetch(stmt)
                if rc == SQL_NO_DATA:
                    break
                found = diags_of(odbc, stmt)
                where = "%s rowset of %d from row %d" % (table, array_size, first + 1)
                for i in range(fetched.value):
                    row_found = sorted((state, column, normal_text(state, text))
                                       for state, row, column, text in found if row == i + 1)
                    want_found = sorted((state, n + 1, normal_text(state, text))
                                        for n, o in enumerate(oracles) for state, text in o[first + i][2])
                    if row_found != want_found:
                        failures.append("%s, row %d: %s against %s" % (where, first + i + 1, row_found, want_found))
                    error = any(o[first + i][3] for o in oracles)
                    want = ROW_ERROR if error else ROW_SUCCESS_WITH_INFO if want_found else ROW_SUCCESS
                    if status[i] != want:
                        failures.append("%s, row %d: status %d against %d" % (where, first + i + 1, status[i], want))
                    for n, ((source, c_type, length), layout) in enumerate(zip(bindings, layouts)):
                        o_data, o_value, _, o_error = oracles[n][first + i]
                        if o_error:
                            continue
                        width = {SQL_C_CHAR: 1, SQL_C_WCHAR: unit(odbc)}.get(c_type)
                        data = layout.element_bytes(i)
                        same = (data == o_data[:len(data)]) if width is None else same_text(
                            text_of(data, width), text_of(o_data, width), width, source in BINARY_SOURCES)
                        if not same or layout.value_at(layout.length_at, i) != o_value:
                            failures.append("%s, row %d column %d: %s %d against %s %d" % (
                                where, first + i + 1, n + 1, data.hex(), layout.value_at(layout.length_at, i),
                                o_data.hex(), o_value))
                expect(all(layout.untouched_outside() for layout in layouts), "%s wrote outside" % where)
                first += fetched.value
            expect(first == ROWS, "%s: %d rows in rowsets of %d" % (table, first, array_size))
            odbc.free(stmt)
    expect(not failures, "\n".join(failures[:40]))


def with_descriptors(base):
    """The connection class with SQLGetStmtAttr and SQLSetDescField declared."""
    class Connection(base):
        def __init__(self, connection_string):
            super().__init__(connection_string)
            for name in ("SQLGetStmtAttr", "SQLSetDescField"):
                getattr(self.lib, name).restype = ctypes.c_short
            self.lib.SQLGetStmtAttr.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int,
                                                ctypes.c_void_p]
            self.lib.SQLSetDescField.argtypes = [ctypes.c_void_p, ctypes.c_short, ctypes.c_short, ctypes.c_void_p,
                                                 ctypes.c_int]
    return Connection


if __name__ == "__main__":
    manager = sys.argv.pop(1)
    sys.exit(run((every_pair_column_wise, array_sizes_and_layouts, c_type_changed_between_rowsets,
                  layout_changed_between_rowsets, every_column_at_once),
                 connect=with_descriptors(IOdbc if manager == "iodbc" else Odbc), prefix="orvex-bulk-binding-dm-"))
