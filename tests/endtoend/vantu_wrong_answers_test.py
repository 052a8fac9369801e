#!/usr/bin/python3
"""A service that answers with HTTP 200 and a body that is wrong, through unixODBC against the
stand-in, in its default universe (its namespace: the token endpoint and the storage read service
are reached there). One table of cases, each a road and the answers scripted on it:
- result pages: values of the wrong JSON kind, texts that are no value of their column's type,
  escapes and bodies that are no JSON or JSON of another shape, counts that disagree with the rows;
- catalog lists and a script's list of jobs whose page token comes again, alone or in a cycle;
- the token endpoint answering without a usable access token;
- the storage read path: a session whose schema disagrees with the result, blocks that are no Avro
  of it, lengths far beyond the block and blocks of more rows than their count.
Each case gives the rows a reader gets before the error, and the error's SQLSTATE and a piece of its
text (or no error): never a crash or a hang, and never a value altered without a word.

    vantu_wrong_answers_test.py <driver library> <messages folder> [case name...]
"""
import base64
import json
import os
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

DSN = "vantuwrong"
QUERY_ROUTE = {"service": "corvanta", "method": "POST", "path_regex": r"/corvanta/v2/projects/[^/]+/queries"}
PAGE_ROUTE = {"service": "corvanta", "method": "GET", "path_regex": r"/corvanta/v2/projects/[^/]+/queries/.+"}
PAGES = dict(v.PAGE_ROAD, RowsFetchedPerBlock=3)
STORAGE = dict(v.STORAGE_ROAD, RowsFetchedPerBlock=1)
PEOPLE_SQL = "SELECT id, name, score FROM ds1.people ORDER BY id"
PEOPLE = [("1", "Ada", "9.5"), ("2", "Brian", "7.25"), ("3", "Chen", "8"), ("4", "Dara", None), ("5", "\u00c9mile", "6.5")]
# A second's worth of retries of an answer that is no JSON: the scripted answer outlasts them.
AGAIN = 8


def page(fields, rows, token=None, total=None, first=True):
    return v.result_page(fields, None if rows is None else [{"f": [{"v": cell} for cell in row]} for row in rows],
                         token, total, first)


def column(kind, mode="NULLABLE"):
    return [{"name": "c", "type": kind, "mode": mode}]


def cells(kind, *texts, mode="NULLABLE"):
    """A page of one column of the kind holding one row per cell."""
    return page(column(kind, mode), [[t] for t in texts], total=len(texts))


def raw(text, repeat=AGAIN):
    data = text if isinstance(text, bytes) else text.encode("utf-8")
    return {"body_b64": base64.b64encode(data).decode("ascii"), "headers": {"Content-Type": "application/json"},
            "repeat": repeat}


# The head of a page of one STRING column before its one cell's value.
HEAD = ('{"kind":"query","jobComplete":true,"jobReference":{"projectId":"p","jobId":"jx","location":"US"},'
        '"schema":{"fields":[{"name":"c","type":"STRING"}]},"totalRows":"1","rows":[{"f":[{"v":%s}]}]}')
NUMBER_VALUE = "a value of a row is a JSON number or boolean, not text"
NESTED_VALUE = "a value of a column that is neither RECORD nor REPEATED is a JSON object or array"


def zigzag(n):
    n = (n << 1) ^ (n >> 63)
    out = b""
    while n > 0x7F:
        out += bytes([(n & 0x7F) | 0x80])
        n >>= 7
    return out + bytes([n])


def avro_person(number, name, score):
    """A row of ds1.people as the storage read service writes it: each field a union with null."""
    return b"\x02" + zigzag(number) + b"\x02" + zigzag(len(name)) + name + b"\x02" + struct.pack("<d", score)


def block(data, count):
    return {"bytes_b64": base64.b64encode(data).decode("ascii"), "row_count": count, "rows_per_block": 1}


def avro_schema(*fields):
    return {"schema": json.dumps({"type": "record", "name": "__root__",
                                  "fields": [{"name": n, "type": ["null", t]} for n, t in fields]})}


def listed(token, entries, kind):
    doc = {"kind": "corvanta#%sList" % kind, kind + "s": entries}
    if token:
        doc["nextPageToken"] = token
    return {"json": doc, "repeat": 50}


def dataset(name):
    return {"datasetReference": {"projectId": "p", "datasetId": name}, "id": "p:" + name}


def table(name):
    return {"tableReference": {"projectId": "p", "datasetId": "ds1", "tableId": name}, "type": "TABLE"}


DATASETS = r"/corvanta/v2/projects/p/datasets"
TABLES = r"/corvanta/v2/projects/p/datasets/ds1/tables"


def rows_route(first, later=()):
    """Scenarios of a query answered with the first page, then each (token, answer) of later."""
    out = [dict(QUERY_ROUTE, answers=[first if "body_b64" in first else {"json": first}])]
    for token, answer in later:
        out.append(dict(PAGE_ROUTE, query_regex="pageToken=%s(&|$)" % token,
                        answers=[answer if "body_b64" in answer else {"json": answer, "repeat": 50}]))
    return out


# name, road ("pages": SELECT through the page road, "storage": the people table over the storage
# read path, "tables": SQLTables of every dataset, "script": a script's results, "connect"), the
# scenarios, the C type read, the rows read before the end, and the end: None (the rows end
# cleanly) or (SQLSTATE, a piece of the first diagnostic's text).
CASES = [
    # Values of another JSON kind than text: never NULL in their place.
    ("a number where text is due", "pages", rows_route(cells("STRING", "a", 5)), v.SQL_C_CHAR, ["a"],
     ("HY000", NUMBER_VALUE)),
    ("a boolean where text is due", "pages", rows_route(cells("BOOLEAN", "true", True)), v.SQL_C_CHAR, ["1"],
     ("HY000", NUMBER_VALUE)),
    ("an object where text is due", "pages", rows_route(cells("STRING", "a", {"a": "1"})), v.SQL_C_CHAR, ["a"],
     ("HY000", NESTED_VALUE)),
    ("an array where a number is due", "pages", rows_route(cells("INTEGER", "1", [{"v": "2"}])), v.SQL_C_SBIGINT,
     ["1"], ("HY000", NESTED_VALUE)),
    ("a number inside an array", "pages", rows_route(page(column("INTEGER", "REPEATED"),
                                                          [[[{"v": "1"}, {"v": 2}]]], total=1)),
     v.SQL_C_CHAR, [], ("HY000", NUMBER_VALUE)),
    ("a cell holding no value", "pages", rows_route(page(column("STRING"), None, total=2)
                                                   | {"rows": [{"f": [{"v": "a"}]}, {"f": [{"w": "b"}]}]}),
     v.SQL_C_CHAR, ["a"], ("HY000", 'a cell of a row holds no value ("v")')),
    # Texts that are no value of their column's type: each cell's own conversion error.
    # A boolean is true for "true" and its beginnings (the empty text too), false for any other text.
    ("booleans of other texts", "pages", rows_route(cells("BOOLEAN", "true", "maybe", "", "tru", "TRUE", "false")),
     v.SQL_C_CHAR, ["1", "0", "1", "1", "0", "0"], None),
    ("booleans of other texts as bits", "pages", rows_route(cells("BOOLEAN", "false", "falsey", "true")), v.SQL_C_BIT,
     ["0", "0", "1"], None),
    # A timestamp past the year 9999 reads as the last one.
    ("a timestamp far past the year 9999", "pages",
     rows_route(cells("TIMESTAMP", "253402300799.999999", "1e20", "99999999999999999999", "1234567890123456")),
     v.SQL_C_CHAR, ["9999-12-31 23:59:59.999999"] * 4, None),
    ("a timestamp far past the year 9999 as a structure", "pages", rows_route(cells("TIMESTAMP", "1e20", "0")),
     v.SQL_C_TYPE_TIMESTAMP, ["9999-12-31 23:59:59.999999", "1970-01-01 00:00:00.000000"], None),
    ("an integer beyond 64 bits", "pages", rows_route(cells("INTEGER", "99999999999999999999", "12abc", "7")),
     v.SQL_C_SBIGINT, ["HY000", "HY000", "7"], None),
    ("a date of no calendar", "pages", rows_route(cells("DATE", "2024-13-45", "2024-02-29")), v.SQL_C_CHAR,
     ["22007", "2024-02-29"], None),
    ("a numeric of 60 digits", "pages", rows_route(cells("NUMERIC", "1" * 60, "1.5")), v.SQL_C_CHAR,
     ["HY000", "1.500000000"], None),
    # Bodies that are no JSON, or JSON of another shape.
    ("an escape of three digits", "pages", rows_route(raw(HEAD % '"ab\\u12"')), v.SQL_C_CHAR, [],
     ("HY000", "invalid hexadecimal digit")),
    ("a lone high surrogate", "pages", rows_route(raw(HEAD % '"a\\ud800b"')), v.SQL_C_CHAR, [],
     ("HY000", "invalid surrogate pair")),
    ("an empty body", "pages", rows_route(raw("")), v.SQL_C_CHAR, [], ("HY000", "The JSON text is empty")),
    ("an array for the answer", "pages", rows_route(raw("[1,2,3]", 1)), v.SQL_C_CHAR, [],
     ("HY000", "neither a job reference nor a query ID")),
    ("rows that are no array", "pages", rows_route(page(column("STRING"), None, total=1) | {"rows": {"f": []}}),
     v.SQL_C_CHAR, [], ("HY000", 'its "rows" is not an array')),
    ("a count that is no number", "pages", rows_route(page(column("STRING"), [["a"]], total="abc")), v.SQL_C_CHAR,
     [], ("HY000", "abc")),
    # Counts and tokens that disagree with the rows: every row once, or the rows before a clear error.
    ("a count below the rows", "pages", rows_route(cells("STRING", "a", "b", "c") | {"totalRows": "1"}),
     v.SQL_C_CHAR, ["a", "b", "c"], None),
    ("a page token that comes again", "pages",
     rows_route(page(column("STRING"), [["a"]], "t1", 9), [("t1", page(column("STRING"), [["b"]], "t1", 9, False))]),
     v.SQL_C_CHAR, ["a", "b"], ("HY000", "already followed")),
    # Catalog lists and a script's list of jobs: a token that comes again fails the call at once.
    ("a dataset list whose token comes again", "tables",
     [dict(service="corvanta", method="GET", path=DATASETS, answers=[listed("again", [dataset("ds1")], "dataset")])],
     None, [], ("HY000", "already followed")),
    ("a dataset list that is an array", "tables",
     [dict(service="corvanta", method="GET", path=DATASETS, answers=[{"json": [dataset("ds1")], "repeat": 5}])],
     None, [], ("HY000", "not a JSON object")),
    ("a table list that is a text", "tables",
     [dict(service="corvanta", method="GET", path=DATASETS, answers=[listed(None, [dataset("ds1")], "dataset")]),
      dict(service="corvanta", method="GET", path=TABLES, answers=[{"json": "tables", "repeat": 5}])],
     None, [], ("HY000", "not a JSON object")),
    ("a table list in a cycle of tokens", "tables",
     [dict(service="corvanta", method="GET", path=DATASETS, answers=[listed(None, [dataset("ds1")], "dataset")]),
      dict(service="corvanta", method="GET", path=TABLES, query_regex="pageToken=t1",
           answers=[listed("t2", [table("b")], "table")]),
      dict(service="corvanta", method="GET", path=TABLES, query_regex="pageToken=t2",
           answers=[listed("t1", [table("c")], "table")]),
      dict(service="corvanta", method="GET", path=TABLES, answers=[listed("t1", [table("a")], "table")])],
     None, [], ("HY000", "already followed")),
    ("a script's job list whose token comes again", "script",
     [dict(service="corvanta", method="GET", path_regex=r"/corvanta/v2/projects/p/jobs", query_regex="parentJobId",
           answers=[{"json": {"jobs": [], "nextPageToken": "again"}, "repeat": 50}])],
     v.SQL_C_CHAR, [], ("HY000", "already followed")),
    # The token endpoint without a usable access token.
    ("a token answer without its token", "connect",
     [dict(service="oauth2", path="/token", answers=[{"json": {"expires_in": 3600}, "repeat": AGAIN}])], None, [],
     ("28000", "Authentication failed")),
    ("a token that is a number", "connect",
     [dict(service="oauth2", path="/token", answers=[{"json": {"access_token": 5, "expires_in": 3600},
                                                       "repeat": AGAIN}])], None, [],
     ("28000", "Authentication failed")),
    ("a token answer that is no JSON", "connect",
     [dict(service="oauth2", path="/token", answers=[raw("{\"access_token\":")])], None, [], ("HY000", "JSON")),
    # The storage read path.
    ("a session schema of fewer columns", "storage",
     [dict(service="read_api", method="CreateReadSession", answers=[avro_schema(("id", "long"), ("name", "string"))])],
     v.SQL_C_CHAR, [], ("HY000", "has 2 fields for 3 result columns")),
    ("a session schema of other types", "storage",
     [dict(service="read_api", method="CreateReadSession",
           answers=[avro_schema(("id", "string"), ("name", "long"), ("score", "double"))])],
     v.SQL_C_CHAR, [], ("HY000", "could not be decoded")),
    ("a session schema that is no JSON", "storage",
     [dict(service="read_api", method="CreateReadSession", answers=[{"schema": "not json {"}])], v.SQL_C_CHAR, [],
     ("HY000", "schema could not be read")),
    ("a block of no Avro", "storage", [dict(service="read_api", method="ReadRows", answers=[block(b"\xff" * 50, 1)])],
     v.SQL_C_CHAR, [], ("HY000", "could not be decoded")),
    ("a string length far beyond the block", "storage",
     [dict(service="read_api", method="ReadRows",
           answers=[block(b"\x02\x02\x02" + zigzag((1 << 62) - 1) + b"abc", 1)])],
     v.SQL_C_CHAR, [], ("HY000", "could not be decoded")),
    ("a string length of 100 MB in a block of a few bytes", "storage",
     [dict(service="read_api", method="ReadRows", answers=[block(b"\x02\x02\x02" + zigzag(100 << 20) + b"abc", 1)])],
     v.SQL_C_CHAR, [], ("HY000", "could not be decoded")),
    ("a negative string length", "storage",
     [dict(service="read_api", method="ReadRows", answers=[block(b"\x02\x02\x02" + zigzag(-5) + b"abc", 1)])],
     v.SQL_C_CHAR, [], ("HY000", "could not be decoded")),
    ("a block of more rows than its count", "storage",
     [dict(service="read_api", method="ReadRows",
           answers=[block(avro_person(1, b"Ada", 9.5) + avro_person(2, b"Brian", 7.25), 1)])],
     v.SQL_C_CHAR, [PEOPLE[0]], ("HY000", "holds more than its 1 rows")),
    ("a block of fewer rows than its count", "storage",
     [dict(service="read_api", method="ReadRows", answers=[dict(block(avro_person(1, b"Ada", 9.5), 2),
                                                                 rows_per_block=2)])],
     v.SQL_C_CHAR, [PEOPLE[0]], ("HY000", "could not be decoded")),
]


def outcome(odbc, c_type, columns):
    """The current row's cells as texts, a cell that fails as its SQLSTATE."""
    out = []
    for number in range(1, columns + 1):
        try:
            value = odbc.get(number, c_type, 4096)
        except v.OdbcError as e:
            out.append(e.state)
            continue
        if value is None or isinstance(value, str):
            out.append(value)
        elif isinstance(value, bytes):
            out.append(value.decode("utf-8"))
        elif hasattr(value, "_fields_"):
            f = {name: getattr(value, name) for name, _ in value._fields_}
            out.append("%04d-%02d-%02d %02d:%02d:%02d.%06d" % (f["year"], f["month"], f["day"], f["hour"],
                                                              f["minute"], f["second"], f["fraction"] // 1000))
        else:
            out.append(str(value))
    return out[0] if 1 == columns else tuple(out)


def read(run, road, c_type):
    """(rows, end) of the road as CASES gives them."""
    if road == "tables":
        import pyodbc
        try:
            connection = pyodbc.connect(v.connection_string(run, DSN, **PAGES), autocommit=True)
            try:
                got = [r.table_name for r in connection.cursor().tables(catalog="p", schema="%", table="%")]
            finally:
                connection.close()
            return got, None
        except pyodbc.Error as e:
            return [], (e.args[0], str(e))
    rows = []
    try:
        odbc = v.Odbc(v.connection_string(run, DSN, **(STORAGE if road == "storage" else PAGES)))
    except v.OdbcError as e:
        return rows, (e.state, e.text)
    try:
        sql = {"pages": "SELECT c FROM t", "storage": PEOPLE_SQL, "script": "SELECT 1; SELECT 2",
               "connect": "SELECT 1"}[road]
        odbc.execute(sql)
        columns = odbc.statement.num_result_cols()
        while odbc.fetch():
            rows.append(outcome(odbc, c_type or v.SQL_C_CHAR, columns))
        return rows, None
    except v.OdbcError as e:
        return rows, (e.state, e.text)
    finally:
        odbc.close()


def check_cases(c):
    chosen = [a for a in sys.argv[3:]]
    for name, road, scenarios, c_type, want_rows, want_end in CASES:
        if chosen and name not in chosen:
            continue
        c.run.admin("/scenarios/clear", {})
        for scenario in scenarios:
            c.run.scenario(**scenario)
        began = time.monotonic()
        got_rows, end = read(c.run, road, c_type)
        took = time.monotonic() - began
        print("  %s: %.1f s, %r, %r" % (name, took, got_rows, end))
        if want_end is None:
            ended = end is None
        else:
            ended = end is not None and end[0] == want_end[0] and want_end[1] in end[1]
        c.expect(ended and got_rows == want_rows, "%s: read %r then %r, expected %r then %r" % (
            name, got_rows, end, want_rows, want_end))
    c.run.admin("/scenarios/clear", {})


def main():
    # Lengths that no block holds make the Avro reader ask for that much memory, which the C library
    # refuses (the read then fails): under the address sanitizer the refusal is the same, not an abort.
    if "ASAN_OPTIONS" in os.environ and "allocator_may_return_null" not in os.environ["ASAN_OPTIONS"]:
        os.environ["ASAN_OPTIONS"] += ":allocator_may_return_null=1"
    code = v.in_default_universe(sys.argv)
    if code is not None:
        sys.exit(code)
    # The case names given pick the cases: the checks take none.
    v.run_checks([check_cases], DSN, lambda run, setup, pyodbc: Context(run), ())


class Context(v.Checks):
    def __init__(self, run):
        v.Checks.__init__(self)
        self.run = run


if __name__ == "__main__":
    main()
