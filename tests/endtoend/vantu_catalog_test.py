#!/usr/bin/python3
"""The catalog functions of the warehouse driver through unixODBC against the stand-in's fixture
catalog: pyodbc (wide entry points), a C client (ANSI entry points) and Perl DBI. The result columns
under ODBC 3 and ODBC 2, the rows in both SQL dialects with SQL_ATTR_METADATA_ID on and off, with
patterns, escapes, empty and NULL arguments and across list pages; the requests each call sends;
the errors of the service, a cancel (also of a key call) and a time-out; and the type information
that clients read at connect.

    vantu_catalog_test.py <driver library> <messages folder> <C client> [check...]
"""
import datetime
import os
import subprocess
import sys
import threading
import time

import vantu_dm as v

HERE = os.path.dirname(os.path.abspath(__file__))
# The data-store frame's catalog test, beside the driver-manager tests of the test driver.
sys.path.insert(0, os.path.join(HERE, "..", "odbc", "interface", "dm"))
import catalog_test as frame  # noqa: E402  (the layouts of the catalog results)

DSN = "vantucat"
ALPHA = "/corvanta/v2/projects/alpha-proj/datasets"
SALES = ALPHA + "/sales/tables"
SALES_TABLES = ["orders", "Orders", "order_items", "v_std", "v_nodef", "mv", "ext", "snap", "clone1", "notype",
                "caf\u00e9", "ghost"]
LEGACY_SALES_TABLES = ["orders", "Orders", "order_items", "v_leg", "v_nodef", "mv", "ext", "snap", "clone1",
                       "notype", "caf\u00e9", "ghost"]
SQL_ATTR_QUERY_TIMEOUT = 0
# Arguments every function takes on the fixture, and with SQL_ATTR_METADATA_ID on.
ARGUMENTS = {
    "SQLTables": ("alpha-proj", "sales", "%", None), "SQLColumns": ("alpha-proj", "sales", "orders", "%"),
    "SQLTablePrivileges": ("alpha-proj", "sales", "orders"),
    "SQLColumnPrivileges": ("alpha-proj", "sales", "orders", "%"),
    "SQLPrimaryKeys": ("alpha-proj", "sales", "orders"),
    "SQLForeignKeys": ("alpha-proj", "sales", "orders", None, None, None),
    "SQLSpecialColumns": (1, "alpha-proj", "sales", "orders", 0, 1),
    "SQLStatistics": ("alpha-proj", "sales", "orders", 0, 0), "SQLProcedures": ("alpha-proj", "sales", "%"),
    "SQLProcedureColumns": ("alpha-proj", "sales", "proc_a", "%"), "SQLGetTypeInfo": (0,),
}
IDENTIFIERS = dict(ARGUMENTS, SQLTables=("alpha-proj", "sales", "orders", None),
                   SQLColumns=("alpha-proj", "sales", "orders", "id"),
                   SQLForeignKeys=("alpha-proj", "sales", "orders", "alpha-proj", "sales", "order_items"),
                   SQLProcedures=("alpha-proj", "sales", "proc_a"),
                   SQLProcedureColumns=("alpha-proj", "sales", "proc_a", "x"),
                   SQLColumnPrivileges=("alpha-proj", "sales", "orders", "id"))


class Context(v.Checks):
    def __init__(self, run, setup, pyodbc):
        self.run = run
        self.setup = setup
        self.pyodbc = pyodbc
        self.client = sys.argv[3]
        v.Checks.__init__(self)

    def connect(self, **keys):
        return self.pyodbc.connect("DSN=%s" % DSN + "".join(";%s=%s" % kv for kv in keys.items()), autocommit=True)

    def requests(self, mark, prefix="/corvanta/v2/"):
        """(method, path, decoded query) of the service requests since the mark."""
        import urllib.parse
        return [(e["method"], e["path"], urllib.parse.unquote(e.get("query") or ""))
                for e in v.journal_requests(self.run, mark, prefix=prefix)]

    def clear(self):
        self.run.admin("/scenarios/clear", {})

    def c_client(self, version, metadata_id, function, *arguments, keys=""):
        """(columns, rows, error) of one call of the C client."""
        args = [self.client, "DSN=%s%s" % (DSN, keys), str(version), "1" if metadata_id else "0", function]
        args += ["-" if a is None else str(a) for a in arguments]
        out = subprocess.run(args, capture_output=True, text=True, timeout=120).stdout.splitlines()
        columns = [tuple(line.split("\t")[1:]) for line in out if line.startswith("column\t")]
        rows = [tuple(None if c == "\\N" else c for c in line.split("\t")[1:]) for line in out
                if line.startswith("row")]
        errors = [line.split("\t")[1:] for line in out if line.startswith("error\t")]
        return columns, rows, (errors[0] if errors else None)


def texts(rows):
    """Rows as tuples of texts, as SQLGetData into SQL_C_CHAR gives them."""
    return [tuple(None if c is None else str(c) for c in r) for r in rows]


# --- result columns -----------------------------------------------------------------------------

def check_layouts_odbc3_and_odbc2(c):
    """SQLDescribeCol of every catalog result, under ODBC 3 and ODBC 2, SQL_ATTR_METADATA_ID off and on."""
    for version in (3, 2):
        catalog = frame.Catalog("DSN=%s" % DSN, version=version)
        for metadata_id, arguments in ((False, ARGUMENTS), (True, IDENTIFIERS)):
            for function, args in arguments.items():
                rc, stmt = catalog.call(function, args, metadata_id)
                if not c.expect(rc == frame.dm.SQL_SUCCESS, "%s ODBC %d id=%s: %d %s" % (
                        function, version, metadata_id, rc, catalog.diags(frame.SQL_HANDLE_STMT, stmt))):
                    continue
                got = catalog.describe(stmt)
                want = frame.expected_layout(catalog, function, version)
                c.expect(got == want, "%s ODBC %d:\n got %r\nwant %r" % (function, version, got, want))
                catalog.rows(stmt)
                catalog.free(stmt)
    # The C client's ANSI calls describe the same columns.
    columns, _, error = c.c_client(2, False, "SQLProcedureColumns", "alpha-proj", "sales", "proc_a", "%")
    c.expect(error is None and [col[:2] for col in columns[:4]] == [
        ("PROCEDURE_QUALIFIER", "-9"), ("PROCEDURE_OWNER", "-9"), ("PROCEDURE_NAME", "-9"), ("COLUMN_NAME", "-9")],
        "C client: %r" % columns[:4])


# --- rows -----------------------------------------------------------------------------------------

def check_tables_and_columns_in_both_dialects(c):
    for dialect, tables, view in ((1, SALES_TABLES, "v_std"), (0, LEGACY_SALES_TABLES, "v_leg")):
        with c.connect(SQLDialect=dialect) as cn:
            rows = cn.cursor().tables(catalog="alpha-proj", schema="sales").fetchall()
            c.expect([r[2] for r in rows] == tables, "dialect %d tables: %r" % (dialect, [r[2] for r in rows]))
            kinds = {r[2]: r[3] for r in rows}
            c.expect((kinds["clone1"], kinds["notype"], kinds["mv"], kinds[view]) == ("CLONE", "TABLE",
                                                                                      "MATERIALIZED_VIEW", "VIEW"),
                     "table types: %r" % kinds)
            c.expect(all(r[0] == "alpha-proj" and r[1] == "sales" and r[4] is None for r in rows), "catalog columns")
            columns = cn.cursor().columns(catalog="alpha-proj", schema="sales", table="orders").fetchall()
            named = {r[3]: tuple(r[4:]) for r in columns}
            if dialect == 1:
                c.expect(len(columns) == 20, "standard columns: %d" % len(columns))
                c.expect(named["id"] == (-5, "INT64", 19, 20, 0, 10, 0, None, None, -5, None, None, 1, "NO", 0),
                         "id: %r" % (named["id"],))
                c.expect(named["address"][:4] == (12, "STRUCT", 16384, 16384), "address: %r" % (named["address"],))
                c.expect(named["tags"][1] == "ARRAY" and named["tags"][6] == 0 and named["tags"][13] == "NO",
                         "tags: %r" % (named["tags"],))
                c.expect(named["amount"][:6] == (2, "NUMERIC", 10, 12, 2, 10), "amount: %r" % (named["amount"],))
                c.expect(named["code"][2:4] == (10, 10) and named["code"][11] == 10, "code: %r" % (named["code"],))
                c.expect(named["local"][1] == "DATETIME" and named["local"][8] == "CURRENT_DATETIME()",
                         "COLUMN_DEF: %r" % (named["local"],))
                c.expect([r[16] for r in columns] == list(range(1, 21)), "ordinal positions")
            else:
                # Records become one column per leaf; repeated fields stay of their type.
                c.expect([r[3] for r in columns if r[3].startswith("address")] ==
                         ["address.street", "address.city", "address.geo.lat", "address.geo.lng"],
                         "legacy leaves: %r" % [r[3] for r in columns])
                c.expect(named["tags"][1] == "STRING" and named["tags"][6] == 2 and named["tags"][13] == "",
                         "legacy tags: %r" % (named["tags"],))
            names = [r[0] for r in cn.cursor().getTypeInfo().fetchall()]
            c.expect(len(names) == (18 if dialect == 1 else 12) and names[0] == ("INT64" if dialect else "INTEGER"),
                     "type names: %r" % names)
    # An ODBC 2 application sees the date and time types of ODBC 2.
    _, rows, _ = c.c_client(2, False, "SQLColumns", "alpha-proj", "sales", "orders", "%")
    c.expect({r[3]: r[4] for r in rows if r[3] in ("day", "at", "ts")} == {"day": "9", "at": "10", "ts": "11"},
             "ODBC 2 columns: %r" % rows)
    for requested in ("93", "11"):
        _, rows, _ = c.c_client(2, False, "SQLGetTypeInfo", requested)
        c.expect([(r[0], r[1]) for r in rows] == [("TIMESTAMP", "11"), ("DATETIME", "11")],
                 "ODBC 2 type information for %s: %r" % (requested, rows))


STRING_TYPES = [("STRING", 12), ("ARRAY", 12), ("STRUCT", 12), ("INTERVAL", 12), ("JSON", 12), ("RANGE", 12),
                ("TIMESTAMP_PICOS", 12), ("GEOGRAPHY", 12)]
# dialect, requested SQL type, (TYPE_NAME, DATA_TYPE) of the rows that stand for it
TYPES_OF_A_REQUEST = [
    (1, 4, [("INT64", -5)]), (1, -6, [("INT64", -5)]), (1, 7, [("FLOAT64", 8)]),
    (1, 3, [("NUMERIC", 2), ("BIGNUMERIC", 2)]), (1, -4, [("BYTES", -3)]), (1, 1, STRING_TYPES),
    (1, -9, STRING_TYPES), (1, 93, [("TIMESTAMP", 93), ("DATETIME", 93)]), (1, -2, []),
    (0, 5, [("INTEGER", -5)]), (0, -1, [("STRING", 12), ("GEOGRAPHY", 12)]),
]


def check_type_information_of_one_type(c):
    """SQLGetTypeInfo of one type gives the rows that stand for it, also those of another DATA_TYPE."""
    for dialect, requested, want in TYPES_OF_A_REQUEST:
        with c.connect(SQLDialect=dialect) as cn:
            got = [(r[0], r[1]) for r in cn.cursor().getTypeInfo(requested).fetchall()]
        c.expect(got == want, "dialect %d, SQLGetTypeInfo(%d): %r" % (dialect, requested, got))


# Codes that are no ODBC SQL type: refused. SQL types of no row of the warehouse: no row.
NO_SQL_TYPES = [9999, -9999, 100, 45, 114, -12, 13]
TYPES_WITHOUT_ROWS = [-2, -11, 101, 113]


def check_type_information_of_a_code_that_is_no_type(c):
    """SQLGetTypeInfo of a code that is no SQL type fails with HY004 (S1004 under ODBC 2) and opens no
    result, wide through pyodbc and ANSI through the C client; a SQL type without a row of the
    warehouse is an empty result."""
    with c.connect() as cn:
        cur = cn.cursor()
        for code in NO_SQL_TYPES:
            try:
                rows = cur.getTypeInfo(code).fetchall()
                c.expect(False, "SQLGetTypeInfoW(%d) gave %d rows" % (code, len(rows)))
            except c.pyodbc.Error as e:
                c.expect(e.args[0] == "HY004", "SQLGetTypeInfoW(%d): %r" % (code, e.args))
            # The statement has no open result: the next call on it works.
            c.expect(len(cur.getTypeInfo(0).fetchall()) == 18, "SQLGetTypeInfoW(0) after %d" % code)
        for code in TYPES_WITHOUT_ROWS:
            rows = cur.getTypeInfo(code).fetchall()
            c.expect(rows == [], "SQLGetTypeInfoW(%d): %r" % (code, rows))
    for version, state in ((3, "HY004"), (2, "S1004")):
        for code in NO_SQL_TYPES[:3]:
            _, rows, error = c.c_client(version, False, "SQLGetTypeInfo", code)
            c.expect(error is not None and error[0] == state and not rows,
                     "ODBC %d SQLGetTypeInfo(%d): %r %r" % (version, code, error, rows))
        _, rows, error = c.c_client(version, False, "SQLGetTypeInfo", -2)
        c.expect(error is None and rows == [], "ODBC %d SQLGetTypeInfo(-2): %r %r" % (version, error, rows))


def check_patterns_escapes_empty_and_null_arguments(c):
    with c.connect(RowsFetchedPerBlock=2) as cn:
        cur = cn.cursor()
        tables = lambda **k: [tuple(r[:3]) for r in cur.tables(**k).fetchall()]  # noqa: E731
        c.expect({r[1] for r in tables(catalog="alpha-proj", schema="sa%")} == {"sales"}, "case-sensitive pattern")
        c.expect([r[2] for r in tables(catalog="alpha-proj", schema="sales", table="_rders")] == ["orders", "Orders"],
                 "underscore")
        c.expect(tables(catalog="alpha-proj", schema="sales", table="\\_rders") == [], "escaped underscore")
        c.expect([r[2] for r in tables(catalog="alpha%", schema="%", table="orders")] == ["orders", "orders"],
                 "catalog pattern")
        c.expect(tables(catalog="alpha-proj", schema="", table="%") == [], "empty schema")
        c.expect({r[1] for r in tables(catalog="alpha-proj", schema=None, table="orders")} == {"sales", "Sales_Archive"},
                 "NULL schema")
        c.expect({r[0] for r in tables()} == {"p"}, "a NULL catalog is the connection's")
        # A column pattern keeps each column's position in its table.
        columns = cur.columns(catalog="alpha-proj", schema="sales", table="orders", column="%a%").fetchall()
        c.expect([(r[3], r[16]) for r in columns][:3] == [("name", 2), ("amount", 4), ("n_plain", 5)],
                 "ordinal positions: %r" % [(r[3], r[16]) for r in columns])
        c.expect([r[2] for r in cur.procedures(catalog="alpha-proj", schema="sales", procedure="fn%").fetchall()] ==
                 ["fn_s", "fn_any"], "procedure pattern")
        # Key functions take exact names: a case twin has no key.
        c.expect([r[3] for r in cur.primaryKeys("order_items", catalog="alpha-proj", schema="sales")] ==
                 ["order_id", "line_no"], "primary key")
        c.expect(cur.primaryKeys("Orders", catalog="alpha-proj", schema="sales").fetchall() == [], "case twin")
    # With SQL_ATTR_METADATA_ID, arguments are identifiers: case does not count, wildcards are text.
    for metadata_id, want in ((1, [("alpha-proj", "sales", "orders"), ("alpha-proj", "sales", "Orders")]), (0, [])):
        _, rows, error = c.c_client(3, metadata_id, "SQLTables", "ALPHA-PROJ", "SALES", "ORDERS", None)
        c.expect(error is None and [r[:3] for r in rows] == want, "identifiers id=%d: %r %r" % (metadata_id, rows,
                                                                                                 error))
    _, rows, _ = c.c_client(3, False, "SQLProcedureColumns", "alpha-proj", "sales", "proc_a", "_")
    c.expect([r[3] for r in rows] == ["x", "y", "z", "w"], "procedure columns pattern: %r" % rows)
    _, rows, _ = c.c_client(3, True, "SQLPrimaryKeys", "alpha-proj", "SALES", "ORDERS")
    c.expect([r[3] for r in rows] == ["id"], "identifier primary key: %r" % rows)
    _, rows, _ = c.c_client(3, True, "SQLTables", "alpha-proj", "sales", "_rders", None)
    c.expect(rows == [], "a wildcard in an identifier is text")
    # Refused arguments, before any request.
    mark = c.run.mark()
    for arguments, state, text in ((("SQLPrimaryKeys", "alpha-proj", "sales", None), "HY009", "null pointer"),
                                   (("SQLForeignKeys", "alpha-proj", "sales", None, None, None, None), "HY009", ""),
                                   (("SQLColumns", "alpha-proj", "s" * 2000, "orders", None), "HY090", "[Orvex][ODBC]"),
                                   (("SQLTables", "alpha-proj", "sales", "%", "VIEW,,"), "HY000", "(20035)")):
        _, _, error = c.c_client(3, False, *arguments)
        c.expect(error is not None and error[0] == state and text in error[1], "%s refused: %r" % (arguments[0], error))
    c.expect(c.requests(mark) == [], "refused arguments send nothing")


def check_pages_give_the_same_rows(c):
    with c.connect() as cn:
        whole = texts(cn.cursor().columns(catalog="alpha-proj", schema="%", table="order%").fetchall())
    with c.connect(RowsFetchedPerBlock=1) as cn:
        mark = c.run.mark()
        paged = texts(cn.cursor().columns(catalog="alpha-proj", schema="%", table="order%").fetchall())
    c.expect(paged == whole and len(whole) == 25, "paged rows: %d, %d" % (len(paged), len(whole)))
    sent = c.requests(mark)
    c.expect(any("pageToken" in q for _, p, q in sent if p == "/corvanta/v2/projects"), "projects pages")
    c.expect(any("pageToken" in q for _, p, q in sent if p == ALPHA), "datasets pages")
    c.expect(any("pageToken" in q for _, p, q in sent if p == SALES), "tables pages")


def check_keys_and_routines(c):
    with c.connect() as cn:
        cur = cn.cursor()
        imported = texts(cur.foreignKeys(foreignTable="order_items", foreignCatalog="alpha-proj",
                                         foreignSchema="sales").fetchall())
        c.expect(imported == [
            ("alpha-proj", "sales", "orders", "id", "alpha-proj", "sales", "order_items", "order_id", "1", None, None,
             "fk_items_orders", "fk_items_orders", None),
            ("alpha-proj", "hr", "employees", "name", "alpha-proj", "sales", "order_items", "clerk", "1", None, None,
             "fk_items_clerks", "fk_items_clerks", None),
            ("alpha-proj", "hr", "employees", "site", "alpha-proj", "sales", "order_items", "clerk_site", "2", None,
             None, "fk_items_clerks", "fk_items_clerks", None)], "imported keys: %r" % imported)
        exported = texts(cur.foreignKeys(table="people", catalog="p", schema="ds1").fetchall())
        c.expect(exported == [("p", "ds1", "people", "id", "p", "ds2", "events", "id", "1", None, None,
                               "fk_events_people", "fk_events_people", None)], "exported keys: %r" % exported)
        cross = cur.foreignKeys(table="employees", catalog="alpha-proj", schema="hr", foreignTable="order_items",
                                foreignCatalog="alpha-proj", foreignSchema="sales").fetchall()
        c.expect([r[7] for r in cross] == ["clerk", "clerk_site"], "cross reference: %r" % cross)
        c.expect(cur.foreignKeys(table="employees", catalog="alpha-proj", schema="sales", foreignTable="order_items",
                                 foreignCatalog="alpha-proj", foreignSchema="sales").fetchall() == [],
                 "a table of the same name elsewhere is not referred to")
        procedures = {r[2]: tuple(r[3:]) for r in cur.procedures(catalog="alpha-proj", schema="sales").fetchall()}
        c.expect(procedures == {"proc_a": (7, 2, -1, "SQL", 1), "fn_s": (1, 0, -1, "", 2), "fn_any": (1, 0, -1, "SQL", 2),
                                "tvf": (1, 0, -1, "SQL", 0), "noargs": (0, 0, -1, "SQL", 1)},
                 "procedures: %r" % procedures)
        arguments = cur.procedureColumns(catalog="alpha-proj", schema="sales", procedure="%").fetchall()
        named = {(r[2], r[3]): tuple(r[4:]) for r in arguments}
        c.expect([r[2] for r in arguments].count("proc_a") == 8 and ("noargs", "") not in named, "argument rows")
        c.expect(named[("fn_any", "t")][:5] == (1, 0, "ANY_TYPE", None, 0), "templated: %r" % (named[("fn_any", "t")],))
        c.expect(named[("proc_a", "z")][:7] == (2, 8, "FLOAT64", 53, 8, 9, 2), "FLOAT64: %r" % (named[("proc_a", "z")],))
        c.expect(named[("proc_a", "arr")][7] == 0 and named[("proc_a", "arr")][14] == "NO", "ARRAY argument")
    # A routine of more arguments than a 16-bit count holds: one row each, numbered on.
    many = 65537
    c.run.scenario(service="corvanta", method="GET", path=ALPHA + "/sales/routines", answers=[{"status": 200, "json": {
        "routines": [{"routineReference": {"projectId": "alpha-proj", "datasetId": "sales", "routineId": "wide"},
                      "routineType": "PROCEDURE", "language": "SQL",
                      "arguments": [{"name": "a%d" % i, "mode": "IN", "dataType": {"typeKind": "INT64"}}
                                    for i in range(many)]}]}}])
    try:
        _, rows, error = c.c_client(3, False, "SQLProcedureColumns", "alpha-proj", "sales", "wide", "%")
        c.expect(error is None and len(rows) == many and (rows[-1][3], rows[-1][17]) == ("a%d" % (many - 1), str(many)),
                 "arguments of a wide routine: %d rows, last %r, %r" % (len(rows), rows[-1:] and rows[-1][:4], error))
    except subprocess.TimeoutExpired:
        c.expect(False, "the arguments of a wide routine did not end")
    c.clear()


# --- what each call sends ---------------------------------------------------------------------------

def check_request_sequences(c):
    with c.connect(RowsFetchedPerBlock=2, AdditionalProjects="extra-ok, extra-403,,extra-empty,extra-ok") as cn:
        cur = cn.cursor()
        mark = c.run.mark()
        catalogs = [r[0] for r in cur.tables(catalog="%", schema="", table="").fetchall()]
        c.expect(catalogs == ["p", "alpha-proj", "beta-proj", "empty-proj", "gamma-proj", "extra-ok"],
                 "catalogs: %r" % catalogs)
        sent = c.requests(mark)
        c.expect([q for _, p, q in sent if p == "/corvanta/v2/projects"] ==
                 ["prettyPrint=false&maxResults=2", "prettyPrint=false&maxResults=2&pageToken=pos-2",
                  "prettyPrint=false&maxResults=2&pageToken=pos-4"], "projects pages: %r" % sent)
        probes = sorted(p for _, p, q in sent if q.endswith("maxResults=1"))
        c.expect(probes == ["/corvanta/v2/projects/%s/datasets" % p for p in ("extra-403", "extra-empty", "extra-ok")],
                 "validations: %r" % probes)

        mark = c.run.mark()
        cur.columns(catalog="alpha-proj", schema="sales", table="orders").fetchall()
        paths = [p for _, p, _ in c.requests(mark)]
        c.expect(set(paths) == {"/corvanta/v2/projects", ALPHA, SALES, SALES + "/orders"} and
                 paths.index(SALES + "/orders") > paths.index(SALES) > paths.index(ALPHA), "SQLColumns: %r" % paths)

        mark = c.run.mark()
        cur.primaryKeys("orders", catalog="alpha-proj", schema="sales").fetchall()
        c.expect(c.requests(mark) == [("GET", ALPHA, "prettyPrint=false&filter=type:any&maxResults=1"),
                                      ("GET", SALES, "prettyPrint=false"), ("GET", SALES + "/orders", "prettyPrint=false")],
                 "SQLPrimaryKeys: %r" % c.requests(mark))

        mark = c.run.mark()
        cur.foreignKeys(table="orders", catalog="alpha-proj", schema="sales").fetchall()
        sent = c.requests(mark)
        # The table's resource, then the information-schema query in its location.
        queries = [v.body(e) for e in v.journal_requests(c.run, mark, "POST")]
        c.expect([p for m, p, _ in sent if m == "GET"][-1] == SALES + "/orders" and queries and
                 all("`alpha-proj.region-US`.INFORMATION_SCHEMA.KEY_COLUMN_USAGE" in str(q) for q in queries),
                 "exported keys: %r" % sent)

        mark = c.run.mark()
        cur.procedures(catalog="alpha-proj", schema="sales").fetchall()
        routines = [q for _, p, q in c.requests(mark) if p.endswith("/routines")]
        c.expect(routines == ["prettyPrint=false&readMask=routineType,language,arguments&maxResults=2",
                              "prettyPrint=false&readMask=routineType,language,arguments&maxResults=2&pageToken=pos-2",
                              "prettyPrint=false&readMask=routineType,language,arguments&maxResults=2&pageToken=pos-4"],
                 "routines pages: %r" % routines)

        mark = c.run.mark()
        cur.getTypeInfo().fetchall()
        cur.tables(catalog="", schema="", table="", tableType="%").fetchall()
        c.expect(c.requests(mark) == [], "type information and table types send nothing")


# --- failures --------------------------------------------------------------------------------------

def outcome(call):
    try:
        return len(call()), None
    except Exception as e:  # noqa: BLE001
        return None, e


def check_service_errors(c):
    route = {"service": "corvanta", "method": "GET", "path": SALES}
    with c.connect(RowsFetchedPerBlock=2) as cn:
        cur = cn.cursor()
        tables = lambda: cur.tables(catalog="alpha-proj", schema="sales").fetchall()  # noqa: E731
        # A page answered 503 is asked again; the rows are complete.
        c.run.scenario(query_regex="pageToken=pos-2", answers=[{"status": 503, "json": {"error": {
            "code": 503, "message": "later", "errors": [{"reason": "backendError", "message": "later"}]}}}], **route)
        mark = c.run.mark()
        count, error = outcome(tables)
        c.expect(count == 12 and error is None, "after a 503: %r %r" % (count, error))
        c.expect(sum(1 for _, p, q in c.requests(mark) if p == SALES and "pos-2" in q) == 2, "the page was sent again")
        c.clear()
        # A refused page fails the call: no result is taken for complete.
        c.run.scenario(query_regex="pageToken=pos-4", answers=[{"status": 400, "json": {"error": {
            "code": 400, "message": "bad page", "errors": [{"reason": "invalid", "message": "bad page"}]}}}], **route)
        cur.tables(catalog="alpha-proj", schema="sales")
        got = [cur.fetchone() for _ in range(4)]
        count, error = outcome(cur.fetchall)
        c.expect(all(got) and error is not None and "400" in str(error) and "bad page" in str(error),
                 "a refused page: %r %r" % (got, error))
        c.clear()
        # A listed table that tables.get does not find fails SQLColumns.
        count, error = outcome(lambda: cur.columns(catalog="alpha-proj", schema="sales").fetchall())
        c.expect(error is not None and "404" in str(error) and "ghost" in str(error), "404: %r" % error)
        # A table resource nested far deeper than a stack holds fails SQLColumns as JSON that does
        # not parse, after its retries; the process and the connection go on.
        deep = ('{"tableReference": {"projectId": "alpha-proj", "datasetId": "sales", "tableId": "orders"}, '
                '"schema": {"fields": []}, "labels": %s}' % ("[" * 200000 + "]" * 200000))
        c.run.scenario(service="corvanta", method="GET", path=SALES + "/orders",
                       answers=[{"status": 200, "headers": {"Content-Type": "application/json"}, "body": deep,
                                 "repeat": 10}])
        count, error = outcome(lambda: cur.columns(catalog="alpha-proj", schema="sales", table="orders").fetchall())
        c.expect(error is not None and "1100203" in str(error), "a table nested too deep: %r %r" % (count, error))
        c.clear()
        c.expect(len(cur.columns(catalog="alpha-proj", schema="sales", table="orders").fetchall()) == 20,
                 "SQLColumns after the table nested too deep")
        # projects.list refused: the catalog list fails.
        c.run.scenario(service="corvanta", method="GET", path="/corvanta/v2/projects", answers=[{"status": 403, "json": {
            "error": {"code": 403, "message": "denied", "errors": [{"reason": "accessDenied", "message": "denied"}]}}}])
        count, error = outcome(lambda: cur.tables(catalog="%", schema="", table="").fetchall())
        c.expect(error is not None and "403" in str(error), "403: %r" % error)
        c.clear()
        # A routines page answered 503, then passed: every routine.
        c.run.scenario(service="corvanta", method="GET", path=ALPHA + "/sales/routines", answers=[{"status": 503,
                       "json": {"error": {"code": 503, "message": "later", "errors": [{"reason": "backendError"}]}}}])
        count, error = outcome(lambda: cur.procedures(catalog="alpha-proj", schema="sales").fetchall())
        c.expect(count == 5 and error is None, "routines after a 503: %r %r" % (count, error))
        c.clear()


def cancel_when_asked(c, cur, fetch, asked):
    """Runs fetch on a thread of its own and cancels the cursor once asked(mark) finds the
    request it waits for in the stand-in's journal; gives the thread and its result ("rows" or
    "error")."""
    result = {}

    def run():
        try:
            result["rows"] = fetch()
        except c.pyodbc.Error as e:
            result["error"] = e

    mark = c.run.mark()
    worker = threading.Thread(target=run)
    worker.start()
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and not asked(mark):
        time.sleep(0.02)
    cur.cancel()
    return worker, result


def check_cancel_and_time_out_stop_the_fetches(c):
    slow = {"service": "corvanta", "method": "GET", "path_regex": SALES + "/.*",
            "answers": [{"pass": True, "delay_ms": 2000, "repeat": 40}]}
    with c.connect(RowsFetchedPerBlock=2) as cn:
        cur = cn.cursor()
        c.run.scenario(**slow)
        worker, result = cancel_when_asked(
            c, cur, lambda: cur.columns(catalog="alpha-proj", schema="sales", table="o%").fetchall(),
            lambda mark: v.journal_requests(c.run, mark, "GET", prefix=SALES + "/"))
        worker.join(30)
        error = result.get("error")
        c.expect(not worker.is_alive() and error is not None and error.args[0] == "HY008", "cancel: %r" % result)
        stopped = c.run.mark()
        c.clear()
        # The fetcher of the cancelled walk asks for nothing more.
        c.expect(cn.cursor().tables(catalog="alpha-proj", schema="hr").fetchall() != [], "the connection goes on")
        c.expect([p for _, p, _ in c.requests(stopped) if p.startswith(SALES)] == [], "requests after the cancel")
        c.run.scenario(**slow)
        cn.timeout = 1
        start = time.monotonic()
        count, error = outcome(lambda: cn.cursor().columns(catalog="alpha-proj", schema="sales", table="o%").fetchall())
        took = time.monotonic() - start
        c.expect(error is not None and error.args[0] == "HYT00" and took < 5, "time-out: %r after %.1f s" % (error, took))
        c.clear()


# (call, method and path of the answer held until after the cancel, query searched in it); the key
# calls send these requests from the calling thread itself, the exported keys' information-schema
# query among them.
HELD_KEY_REQUESTS = [
    (lambda cur: cur.primaryKeys("orders", catalog="alpha-proj", schema="sales"), "GET", SALES + "/orders", None),
    (lambda cur: cur.foreignKeys(foreignCatalog="alpha-proj", foreignSchema="sales", foreignTable="order_items"),
     "GET", SALES + "/order_items", None),
    (lambda cur: cur.primaryKeys("employees", catalog="alpha-proj", schema="hr"), "GET", ALPHA, "maxResults=1"),
]
QUERIES = "/corvanta/v2/projects/p/queries"


def check_cancel_stops_the_key_calls(c):
    """SQLCancel from another thread ends a key call whose own request hangs, with HY008."""
    with c.connect() as cn:
        for number, (call, method, path, query) in enumerate(HELD_KEY_REQUESTS):
            gate = "key-call-%d" % number
            held = {"service": "corvanta", "method": method, "path": path, "answers": [{"pass": True, "hold": gate}]}
            if query:
                held["query_regex"] = query
            c.run.scenario(**held)
            cur = cn.cursor()
            start = c.run.mark()
            worker, result = cancel_when_asked(
                c, cur, lambda: call(cur).fetchall(),
                lambda mark: [e for e in v.journal_requests(c.run, mark, method)
                              if e["path"] == path and (not query or query in (e["query"] or ""))])
            worker.join(10)
            ended = not worker.is_alive()
            c.run.admin("/gate", {"name": gate, "open": True})
            worker.join(30)
            error = result.get("error")
            c.expect(ended and error is not None and error.args[0] == "HY008", "cancel of key call %d: %r" % (
                number, result))
            # Nothing of the call is sent after the held request.
            sent = [e for e in v.journal_requests(c.run, start, method) if e["path"] == path]
            c.expect(len(sent) == 1, "key call %d sent %d such requests" % (number, len(sent)))
            c.clear()
        # The exported keys' information-schema query: held, the cancel ends it at once; held in
        # its dry run, the query itself is not sent after the cancel.
        for passed, ends in ((1, True), (0, False)):
            gate = "exported-keys-%d" % passed
            c.run.scenario(service="corvanta", method="POST", path=QUERIES,
                           answers=[{"pass": True}] * passed + [{"pass": True, "hold": gate}])
            cur = cn.cursor()
            start = c.run.mark()
            worker, result = cancel_when_asked(
                c, cur, lambda: cur.foreignKeys(table="people", catalog="p", schema="ds1").fetchall(),
                lambda mark: len(v.journal_requests(c.run, start, "POST", suffix=QUERIES)) > passed)
            worker.join(10 if ends else 0.5)
            ended = not worker.is_alive()
            c.run.admin("/gate", {"name": gate, "open": True})
            worker.join(30)
            error = result.get("error")
            sent = len(v.journal_requests(c.run, start, "POST", suffix=QUERIES))
            c.expect((ended or not ends) and error is not None and error.args[0] == "HY008" and sent == passed + 1,
                     "cancel of the exported keys' query %d: ended %s, %r, %d sent" % (passed, ended, result, sent))
            c.clear()
        c.expect(cn.cursor().primaryKeys("orders", catalog="alpha-proj", schema="sales").fetchall() != [],
                 "the connection goes on")


# --- clients that read type information ------------------------------------------------------------

def check_clients_that_read_type_information(c):
    with c.connect() as cn:
        when = datetime.datetime(2024, 2, 29, 12, 34, 56, 123456)
        mark = c.run.mark()
        got = cn.cursor().execute("SELECT ? AS t", when).fetchone()[0]
        sent = [v.body(e) for e in v.journal_requests(c.run, mark, "POST")]
        values = [p["parameterValue"]["value"] for b in sent for p in b.get("configuration", {}).get("query", {})
                  .get("queryParameters", [])]
        c.expect(values == ["2024-02-29 12:34:56.123456"] and str(got).startswith("2024-02-29 12:34:56.123456"),
                 "microseconds of a datetime parameter: %r %r" % (values, got))
    perl = r'''
use DBI;
my $dbh = DBI->connect("dbi:ODBC:DSN=%s", "", "", {RaiseError => 1, PrintError => 0});
my $types = $dbh->type_info_all;
print "types ", scalar(@$types) - 1, " ", $types->[1][0], "\n";
my $rows = $dbh->table_info("alpha-proj", "sales", "order%%", "TABLE")->fetchall_arrayref;
print "tables ", join(",", map { $_->[2] } @$rows), "\n";
$rows = $dbh->column_info("alpha-proj", "sales", "order_items", undef)->fetchall_arrayref;
print "columns ", join(",", map { $_->[3] } @$rows), "\n";
$rows = $dbh->primary_key_info("alpha-proj", "sales", "order_items")->fetchall_arrayref;
print "primary ", join(",", map { $_->[3] } @$rows), "\n";
$rows = $dbh->foreign_key_info(undef, undef, undef, "alpha-proj", "sales", "order_items")->fetchall_arrayref;
print "foreign ", join(",", map { $_->[7] } @$rows), "\n";
print "ping ", $dbh->ping, "\n";
''' % DSN
    out = subprocess.run(["perl", "-e", perl], capture_output=True, text=True, timeout=120)
    c.expect(out.stdout.splitlines() == ["types 18 INT64", "tables orders,order_items",
                                         "columns order_id,line_no,clerk,clerk_site", "primary order_id,line_no",
                                         "foreign order_id,clerk,clerk_site", "ping 1"],
             "Perl DBI: %r %r" % (out.stdout, out.stderr))


CHECKS = [check_layouts_odbc3_and_odbc2, check_tables_and_columns_in_both_dialects,
          check_type_information_of_one_type, check_type_information_of_a_code_that_is_no_type,
          check_patterns_escapes_empty_and_null_arguments,
          check_pages_give_the_same_rows, check_keys_and_routines,
          check_request_sequences, check_service_errors, check_cancel_and_time_out_stop_the_fetches,
          check_cancel_stops_the_key_calls,
          check_clients_that_read_type_information]

if __name__ == "__main__":
    v.run_checks(CHECKS, DSN, Context, sys.argv[4:])
