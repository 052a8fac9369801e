#!/usr/bin/python3
"""Results of every shape through unixODBC (pyodbc and the C calls) and iODBC, against pages the
stand-in is scripted to answer:
- no row (with and without a schema), one row, exactly one page, one page and one row more, an
  empty last page that carries a token, pages of uneven sizes, a count of rows above the rows
  sent: every row once and in order, or the rows before the contradiction and a clear error;
- a page whose row has cells other than the result's columns, and a job that fails after its
  first page: the rows before it, then a clear error, never a shifted value;
- 1000 and 10000 columns bound all at once and read by SQLGetData, against the cells sent;
- column names repeated, empty, of 300 characters and beyond the BMP, by SQLDescribeCol(W),
  SQLColAttribute(W) (NAME, LABEL, BASE_COLUMN_NAME) and pyodbc's description;
- arrays of records, records of arrays, empty arrays, NULL in arrays and records nested 40 deep,
  as text, against Python's own reading of the service's cells;
- a row many times the bytes the driver reads between its passes over a page, between short rows.

    vantu_result_shapes_test.py <driver library> <messages folder> [check...]
"""
import copy
import ctypes
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

DSN = "vantushapes"
QUERY_ROUTE = {"service": "corvanta", "method": "POST", "path_regex": r"/corvanta/v2/projects/[^/]+/queries"}
PAGE_ROUTE = {"service": "corvanta", "method": "GET", "path_regex": r"/corvanta/v2/projects/[^/]+/queries/.+"}
PAGES = "HTAPI_ActivationThreshold=%d;RowsFetchedPerBlock=3" % v.PAGE_ROAD["HTAPI_ActivationThreshold"]
TWO = [{"name": "id", "type": "INTEGER"}, {"name": "s", "type": "STRING"}]
SQL_DESC_NAME, SQL_DESC_LABEL, SQL_DESC_BASE_COLUMN_NAME = 1011, 18, 22


class Context(v.Checks):
    def __init__(self, run, setup, pyodbc):
        v.Checks.__init__(self)
        self.run = run
        self.pyodbc = pyodbc
        self.iodbc = v.connection_string(run, driver=sys.argv[1]) + ";" + PAGES

    def serve(self, first, later=()):
        """The jobs.query answer, then each (token asked with, page) of later."""
        self.run.admin("/scenarios/clear", {})
        self.run.scenario(answers=[{"json": first}], **QUERY_ROUTE)
        for token, page in later:
            answer = page if "status" in page else {"json": page}
            self.run.scenario(answers=[dict(answer, repeat=5)],
                              **dict(PAGE_ROUTE, query_regex="pageToken=%s(&|$)" % token))

    def managers(self):
        """(name, driver manager, connection string, SQLWCHAR encoding) of each manager."""
        return (("unixODBC", None, "DSN=%s;%s" % (DSN, PAGES), "utf-16-le"),
                ("iODBC", "libiodbc.so.2", self.iodbc, "utf-32-le"))


def page(rows, token=None, total=None, fields=TWO, first=False):
    """A page of the job "jx": rows are ids (cells id and "r<id>") or rows as the service writes them."""
    return v.result_page(fields, None if rows is None else
                         [r if isinstance(r, dict) else {"f": [{"v": str(r)}, {"v": "r%d" % r}]} for r in rows],
                         token, total, first)


def failed(code, reason, message):
    return {"status": code, "json": {"error": {"code": code, "message": message,
                                               "errors": [{"reason": reason, "message": message}]}}}


# name, first page, later pages, the ids read, the error's text (None: the rows end cleanly; "no result":
# the statement has no result set)
SHAPES = [
    ("no row", page([], total=0, first=True), [], [], None),
    ("no row, no rows member", page(None, total=0, first=True), [], [], None),
    ("no row and no schema", page(None, total=0, fields=None, first=True), [], [], "no result"),
    ("one row", page([0], total=1, first=True), [], [0], None),
    ("exactly one page", page([0, 1, 2], total=3, first=True), [], [0, 1, 2], None),
    ("one page and one row", page([0, 1, 2], "t1", 4, first=True), [("t1", page([3], total=4))], [0, 1, 2, 3], None),
    ("an empty last page with a token", page([0, 1, 2], "t1", 3, first=True),
     [("t1", page([], "t2", 3)), ("t2", page(None, total=3))], [0, 1, 2], None),
    ("an empty page between pages", page([0, 1], "t1", 4, first=True),
     [("t1", page(None, "t2", 4)), ("t2", page([2, 3], total=4))], [0, 1, 2, 3], None),
    ("pages of uneven sizes", page([0], "t1", 8, first=True),
     [("t1", page([1, 2, 3, 4, 5], "t2", 8)), ("t2", page([], "t3", 8)), ("t3", page([6, 7], total=8))],
     list(range(8)), None),
    ("a count above the rows of one page", page([0, 1, 2], total=5, first=True), [], [0, 1, 2], "3 of its 5 rows"),
    ("a count above the rows of the pages", page([0, 1, 2], "t1", 9, first=True),
     [("t1", page([3, 4], total=9))], [0, 1, 2, 3, 4], "5 of its 9 rows"),
    ("a later row a cell short", page([0, 1, 2], "t1", 5, first=True),
     [("t1", page([3, {"f": [{"v": "4"}]}], total=5))], [0, 1, 2, 3], "a row holds 1 cells for 2 result columns"),
    ("a later row a cell long", page([0, 1, 2], "t1", 5, first=True),
     [("t1", page([3, {"f": [{"v": "4"}, {"v": "x"}, {"v": "y"}]}], total=5))], [0, 1, 2, 3],
     "a row holds 3 cells for 2 result columns"),
    ("a later schema of more columns, its rows too", page([0, 1, 2], "t1", 4, first=True),
     [("t1", page([{"f": [{"v": "3"}, {"v": "r3"}, {"v": "z"}]}], total=4,
                  fields=TWO + [{"name": "z", "type": "STRING"}]))], [0, 1, 2],
     "a row holds 3 cells for 2 result columns"),
    ("a later cell without a value", page([0, 1, 2], "t1", 4, first=True),
     [("t1", page([{"f": [{"v": "3"}, {"w": "r3"}]}], total=4))], [0, 1, 2], 'a cell of a row holds no value ("v")'),
    ("a job that fails after its first page", page([0, 1, 2], "t1", 6, first=True),
     [("t1", failed(400, "invalidQuery", "Resources exceeded during query execution"))], [0, 1, 2],
     "Resources exceeded during query execution"),
]


def read_ids_pyodbc(c):
    """(ids, error text, whether there was a result set) read by pyodbc."""
    ids = []
    try:
        cn = c.pyodbc.connect("DSN=%s;%s" % (DSN, PAGES), autocommit=True)
        try:
            cur = cn.cursor().execute("SELECT id, s FROM t")
            if cur.description is None:
                return ids, None, False
            for row in iter(cur.fetchone, None):
                if row[1] != "r%d" % row[0]:
                    return ids, "row %r holds another's cells" % (tuple(row),), True
                ids.append(row[0])
        finally:
            cn.close()
    except c.pyodbc.Error as e:
        return ids, str(e), True
    return ids, None, True


def read_ids_odbc(library, connection):
    """The same through a driver manager's calls, SQLGetData as SQL_C_SBIGINT and SQL_C_CHAR."""
    odbc = v.Odbc(connection, library)
    ids = []
    try:
        odbc.execute("SELECT id, s FROM t")
        if odbc.statement.num_result_cols() == 0:
            return ids, None, False
        while odbc.fetch():
            number, text = odbc.get(1, v.SQL_C_SBIGINT), odbc.get(2, v.SQL_C_CHAR, 5)
            if text != b"r%d" % number:
                return ids, "row (%r, %r) holds another's cells" % (number, text), True
            ids.append(number)
    except v.OdbcError as e:
        return ids, e.text, True
    finally:
        odbc.close()
    return ids, None, True


def check_page_shapes(c):
    for name, first, later, ids, error in SHAPES:
        readers = [("pyodbc", lambda: read_ids_pyodbc(c))]
        readers += [(m, lambda lib=lib, cs=cs: read_ids_odbc(lib, cs)) for m, lib, cs, _ in c.managers()]
        for reader, read in readers:
            c.serve(first, later)
            got, text, has_result = read()
            if error == "no result":
                c.expect(not has_result and text is None and got == [], "%s, %s: %r %r" % (name, reader, got, text))
            elif error is None:
                c.expect(has_result and text is None and got == ids, "%s, %s: %r, %r" % (name, reader, got, text))
            else:
                c.expect(got == ids and text is not None and error in text,
                         "%s, %s: %r then %r, expected %r then %r" % (name, reader, got, text, ids, error))
    c.run.admin("/scenarios/clear", {})


KINDS = ["INTEGER", "STRING", "FLOAT", "BOOLEAN"]


def wide_cell(kind, r, col):
    if (r + col) % 7 == 0:
        return None
    return {"INTEGER": str(r * 100000 + col), "STRING": "s%d_%d" % (r, col), "FLOAT": repr(r + col / 4),
            "BOOLEAN": "true" if (r + col) % 2 else "false"}[kind]


def wide_text(kind, cell):
    """The SQL_C_CHAR text of a sent cell, for comparison (floats as their values)."""
    if cell is None:
        return None
    if kind == "BOOLEAN":
        return "1" if cell == "true" else "0"
    return float(cell) if kind == "FLOAT" else cell


def check_many_columns(c):
    """Rows of 1000 and 10000 columns over pages of two rows: bound all at once, then by SQLGetData
    in parts of a few bytes, every cell as it was sent."""
    for columns in (1000, 10000):
        fields = [{"name": "c%d" % i, "type": KINDS[i % 4]} for i in range(columns)]
        rows = [[wide_cell(KINDS[col % 4], r, col) for col in range(columns)] for r in range(5)]
        pages = []
        for at in range(0, 5, 2):
            p = page([{"f": [{"v": x} for x in row]} for row in rows[at:at + 2]], "t%d" % (at + 2) if at + 2 < 5 else None,
                     5, fields, first=(at == 0))
            pages.append(("t%d" % at, p))
        for manager, library, connection, _ in c.managers():
            for how in ("bound", "SQLGetData"):
                c.serve(pages[0][1], pages[1:])
                odbc = v.Odbc(connection, library)
                got = []
                try:
                    odbc.execute("SELECT * FROM wide")
                    st = odbc.statement
                    c.expect(st.num_result_cols() == columns, "%d columns: %d described" % (columns, st.num_result_cols()))
                    buffers = []
                    if how == "bound":
                        for col in range(1, columns + 1):
                            buffers.append((ctypes.create_string_buffer(32), v.SQLLEN()))
                            st.call("SQLBindCol", col, v.SQL_C_CHAR, buffers[-1][0], 32, ctypes.byref(buffers[-1][1]))
                    while odbc.fetch():
                        if how == "bound":
                            cells = [None if ind.value == v.SQL_NULL_DATA else b.value for b, ind in buffers]
                        else:
                            # Strings in parts; a number in a buffer too short for it is 22003.
                            cells = [odbc.get(col, v.SQL_C_CHAR, 5 if KINDS[(col - 1) % 4] == "STRING" else 32)
                                     for col in range(1, columns + 1)]
                        got.append([None if x is None else x.decode() for x in cells])
                finally:
                    odbc.close()
                want = [[wide_text(KINDS[col % 4], x) for col, x in enumerate(row)] for row in rows]
                have = [[float(x) if (x is not None and KINDS[col % 4] == "FLOAT") else x for col, x in enumerate(row)]
                        for row in got]
                wrong = [(r, col) for r in range(min(len(have), 5)) for col in range(columns) if have[r][col] != want[r][col]]
                c.expect(len(have) == 5 and not wrong, "%d columns, %s, %s: %d rows, cells %r differ" % (
                    columns, manager, how, len(have), wrong[:5]))
    c.run.admin("/scenarios/clear", {})


NAMES = ["a", "a", "", "x" * 300, "\u00e9\u4e2d\U0001F600", "A", "\U0001F600" * 100]


def whole(text):
    """Whether the bytes end on a whole UTF-8 character."""
    try:
        text.decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


def check_column_names(c):
    """Each name whole by each call, and its length in the call's units; iODBC's own narrowing of the
    wide calls is not the driver's, so there the wide calls only."""
    fields = [{"name": n, "type": "STRING"} for n in NAMES]
    first = page([{"f": [{"v": "v%d" % i} for i in range(len(NAMES))]}], total=1, fields=fields, first=True)
    c.run.admin("/scenarios/clear", {})
    c.run.scenario(answers=[{"json": first, "repeat": 5}], **QUERY_ROUTE)
    cn = c.pyodbc.connect("DSN=%s;%s" % (DSN, PAGES), autocommit=True)
    try:
        cur = cn.cursor().execute("SELECT names")
        c.expect([d[0] for d in cur.description] == NAMES, "pyodbc's description: %r" % ([d[0] for d in cur.description],))
        c.expect([tuple(r) for r in cur.fetchall()] == [tuple("v%d" % i for i in range(len(NAMES)))], "pyodbc's row")
    finally:
        # Closed before iODBC connects: the driver speaks the wide text of one manager at a time.
        cn.close()
    for manager, library, connection, encoding in c.managers():
        unit = 2 if encoding == "utf-16-le" else 4
        odbc = v.Odbc(connection, library)
        lib = odbc.dm.lib
        lib.SQLDescribeColW.argtypes = [ctypes.c_void_p, ctypes.c_ushort, ctypes.c_void_p, ctypes.c_short,
                                        ctypes.POINTER(ctypes.c_short), ctypes.POINTER(ctypes.c_short),
                                        ctypes.POINTER(v.SQLULEN), ctypes.POINTER(ctypes.c_short),
                                        ctypes.POINTER(ctypes.c_short)]
        lib.SQLColAttributeW.argtypes = [ctypes.c_void_p, ctypes.c_ushort, ctypes.c_ushort, ctypes.c_void_p, ctypes.c_short,
                                         ctypes.POINTER(ctypes.c_short), ctypes.POINTER(v.SQLLEN)]
        try:
            odbc.execute("SELECT names")
            h = odbc.statement.h
            for number, name in enumerate(NAMES, 1):
                narrow, wide = name.encode("utf-8"), name.encode(encoding)
                got = []
                size = ctypes.c_short()
                t, digits, nullable, column_size = ctypes.c_short(), ctypes.c_short(), ctypes.c_short(), v.SQLULEN()
                buffer = ctypes.create_string_buffer(4096)
                lib.SQLDescribeColW(h, number, buffer, 1024, ctypes.byref(size), ctypes.byref(t), ctypes.byref(column_size),
                                    ctypes.byref(digits), ctypes.byref(nullable))
                got.append(("SQLDescribeColW", buffer.raw[:size.value * unit] == wide and size.value * unit == len(wide)))
                for attribute in (SQL_DESC_NAME, SQL_DESC_LABEL, SQL_DESC_BASE_COLUMN_NAME):
                    buffer = ctypes.create_string_buffer(4096)
                    lib.SQLColAttributeW(h, number, attribute, buffer, 4096, ctypes.byref(size), None)
                    got.append(("SQLColAttributeW %d" % attribute, buffer.raw[:size.value] == wide and size.value == len(wide)))
                    if library is None:
                        buffer = ctypes.create_string_buffer(4096)
                        lib.SQLColAttribute(h, number, attribute, buffer, 4096, ctypes.byref(size), None)
                        got.append(("SQLColAttribute %d" % attribute, buffer.value == narrow and size.value == len(narrow)))
                if library is None:
                    described = odbc.statement.describe_col(number)[0] if len(narrow) < 256 else None
                    got.append(("SQLDescribeCol", described is None or described == name))
                    # Cut to a buffer of four bytes: a whole character at most, the full length.
                    buffer = ctypes.create_string_buffer(4)
                    rc = lib.SQLDescribeCol(h, number, buffer, 4, ctypes.byref(size), ctypes.byref(t), ctypes.byref(column_size),
                                            ctypes.byref(digits), ctypes.byref(nullable))
                    cut = buffer.value
                    got.append(("SQLDescribeCol cut", size.value == len(narrow) and narrow.startswith(cut) and
                                whole(cut) and (rc == v.SQL_SUCCESS_WITH_INFO) == (len(narrow) > 3)))
                wrong = [call for call, ok in got if not ok]
                c.expect(not wrong, "%s, column %d (%d characters): %r" % (manager, number, len(name), wrong))
        finally:
            odbc.close()
    c.run.admin("/scenarios/clear", {})


def field(name, kind, mode="NULLABLE", fields=None):
    out = {"name": name, "type": kind, "mode": mode}
    if fields:
        out["fields"] = fields
    return out


def deep_field(levels):
    """Records nested levels deep, every other one repeated, around an INTEGER."""
    out = field("x", "INTEGER")
    for i in range(levels):
        out = field("r%d" % i, "RECORD", "REPEATED" if i % 2 else "NULLABLE", [out])
    return out


def deep_cell(levels):
    out = {"v": "7"}
    for i in range(levels):
        out = {"v": [{"v": {"f": [out]}}, {"v": None}]} if i % 2 else {"v": {"f": [out]}}
    return out


NESTED = [
    field("aos", "RECORD", "REPEATED", [field("a", "INTEGER"), field("b", "STRING"), field("k", "BOOLEAN")]),
    field("soa", "RECORD", "NULLABLE", [field("xs", "INTEGER", "REPEATED"), field("ys", "STRING", "REPEATED")]),
    field("ea", "INTEGER", "REPEATED"),
    field("na", "STRING", "REPEATED"),
    field("ns", "RECORD", "NULLABLE", [field("a", "INTEGER")]),
    field("ba", "BOOLEAN", "REPEATED"),
    deep_field(40),
    field("fa", "FLOAT", "REPEATED"),
]
NESTED_ROWS = [
    [{"v": [{"v": {"f": [{"v": "1"}, {"v": "x\"y\\z\u00e9\U0001F600"}, {"v": "true"}]}},
            {"v": {"f": [{"v": None}, {"v": None}, {"v": None}]}}, {"v": None}]},
     {"v": {"f": [{"v": [{"v": "1"}, {"v": None}, {"v": "-9223372036854775808"}]}, {"v": []}]}},
     {"v": []},
     {"v": [{"v": None}, {"v": ""}, {"v": "a,b]}"}]},
     {"v": None},
     {"v": [{"v": "true"}, {"v": "false"}, {"v": None}]},
     deep_cell(40),
     {"v": [{"v": "NaN"}, {"v": "Infinity"}, {"v": "-0"}, {"v": "1e308"}, {"v": "0.1"}]}],
    [{"v": []}, {"v": None}, {"v": [{"v": "5"}]}, {"v": []}, {"v": {"f": [{"v": None}]}}, {"v": []}, {"v": None}, {"v": []}],
]


def scalars(node, schema_field):
    """The cell with its booleans as 1 and 0 and its floats as the texts of their values (NaN among them)."""
    if node is None or node.get("v") is None:
        return node
    if schema_field.get("mode") == "REPEATED":
        for item in node["v"]:
            scalars(item, dict(schema_field, mode="NULLABLE"))
    elif schema_field["type"] == "RECORD":
        for sub, cell in zip(schema_field["fields"], node["v"]["f"]):
            scalars(cell, sub)
    elif schema_field["type"] == "BOOLEAN":
        node["v"] = {"true": "1", "false": "0"}.get(node["v"], node["v"])
    elif schema_field["type"] == "FLOAT":
        node["v"] = repr(float(node["v"]))
    return node


def read_text(odbc, column, c_type, size, encoding):
    """A cell read by SQLGetData in parts of a buffer of size bytes, as text (None for NULL)."""
    unit = 1 if c_type == v.SQL_C_CHAR else (2 if encoding == "utf-16-le" else 4)
    data = b""
    while True:
        buffer = ctypes.create_string_buffer(size)
        indicator = v.SQLLEN()
        rc = odbc.statement.call("SQLGetData", column, c_type, buffer, size, ctypes.byref(indicator))
        if rc == v.SQL_NO_DATA:
            break
        if indicator.value == v.SQL_NULL_DATA:
            return None
        room = (size // unit - 1) * unit
        if indicator.value == v.SQL_NO_TOTAL or indicator.value > room:
            data += buffer.raw[:room]
            continue
        data += buffer.raw[:indicator.value]
        break
    return data.decode("utf-8" if unit == 1 else encoding)


def check_nested_text(c):
    """Every nested cell, narrow and wide, read in parts, on the first page and on a later one: JSON whose
    reading is the service's cell."""
    for later in (False, True):
        if later:
            first = page([{"f": NESTED_ROWS[0]}], "t1", 2, NESTED, first=True)
            rest = [("t1", page([{"f": NESTED_ROWS[1]}], total=2, fields=NESTED))]
        else:
            first, rest = page([{"f": r} for r in NESTED_ROWS], total=2, fields=NESTED, first=True), []
        for manager, library, connection, encoding in c.managers():
            for c_type, size in ((v.SQL_C_CHAR, 37), (v.SQL_C_WCHAR, 38)):
                c.serve(first, rest)
                odbc = v.Odbc(connection, library)
                try:
                    odbc.execute("SELECT nested")
                    r = 0
                    while odbc.fetch():
                        for col, schema_field in enumerate(NESTED):
                            text = read_text(odbc, col + 1, c_type, size, encoding)
                            want = scalars(copy.deepcopy(NESTED_ROWS[r][col]), schema_field)
                            got = None if text is None else scalars(json.loads(text), schema_field)
                            c.expect(got == (None if want["v"] is None else want),
                                     "%s, later page %s, C type %d, row %d, %s: %r" % (
                                         manager, later, c_type, r, schema_field["name"], (text or "")[:200]))
                        r += 1
                    c.expect(r == 2, "nested: %d rows" % r)
                finally:
                    odbc.close()
    c.run.admin("/scenarios/clear", {})


def check_a_long_row_between_short_ones(c):
    """A later page of short rows around one of 24 MB, then a page after it: every row whole."""
    sizes = [10, 24 << 20, 5]
    texts = [("%d:" % i + "abcdefgh\u00e9" * (n // 9 + 1))[:n] for i, n in enumerate(sizes)]
    rows = [{"f": [{"v": str(i)}, {"v": t}]} for i, t in enumerate(texts)]
    first = page([0], "t1", 5, first=True)
    c.serve(first, [("t1", page(rows, "t2", 5)), ("t2", page([{"f": [{"v": "3"}, {"v": "x"}]}], total=5))])
    cn = c.pyodbc.connect("DSN=%s;%s" % (DSN, PAGES), autocommit=True)
    try:
        got = [tuple(r) for r in cn.cursor().execute("SELECT long").fetchall()]
    finally:
        cn.close()
    want = [(0, "r0")] + [(i, t) for i, t in enumerate(texts)] + [(3, "x")]
    c.expect(got == want, "a long row: %r" % ([(r[0], len(r[1])) for r in got],))
    c.run.admin("/scenarios/clear", {})


CHECKS = [check_page_shapes, check_many_columns, check_column_names, check_nested_text,
          check_a_long_row_between_short_ones]


def main():
    v.run_checks(CHECKS, DSN, lambda run, setup, pyodbc: Context(run, setup, pyodbc), sys.argv[3:])


if __name__ == "__main__":
    main()
