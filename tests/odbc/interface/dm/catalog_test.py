"""Every ODBC catalog function of the test driver through unixODBC (ANSI entry points through ctypes
on libodbc, wide ones through pyodbc): the standard result columns as SQLDescribeCol reports them under ODBC 3 and ODBC 2, the
rows the catalog arguments select (patterns, escapes, identifiers under SQL_ATTR_METADATA_ID,
value lists, empty and NULL arguments) over the catalog of catalog_fixture.txt, and the arguments
that are refused.

    catalog_test.py <driver library> <messages folder> <fixture file>
"""
import ctypes
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
import dm_testdriver as dm  # noqa: E402

from dm_testdriver import expect  # noqa: E402

SQL_HANDLE_STMT = dm.SQL_HANDLE_STMT
SQL_ATTR_METADATA_ID = 10014
SQL_ATTR_CURRENT_CATALOG = 109
SQL_MAX_CATALOG_NAME_LEN, SQL_MAX_SCHEMA_NAME_LEN, SQL_MAX_TABLE_NAME_LEN = 34, 32, 35
SQL_MAX_COLUMN_NAME_LEN, SQL_MAX_PROCEDURE_NAME_LEN, SQL_MAX_USER_NAME_LEN = 30, 33, 107
SQL_MAX_IDENTIFIER_LEN = 10005
W, C, I, S = -9, -8, 4, 5
YES, NO = 1, 0
TEXT = ctypes.c_char_p
LENGTH = ctypes.c_short
USHORT = ctypes.c_ushort

# Each catalog function: its name, its arguments' C types (T a text with its length, U an unsigned
# 16-bit number, H a signed one).
FUNCTIONS = {
    "SQLTables": "TTTT", "SQLColumns": "TTTT", "SQLTablePrivileges": "TTT", "SQLColumnPrivileges": "TTTT",
    "SQLPrimaryKeys": "TTT", "SQLForeignKeys": "TTTTTT", "SQLSpecialColumns": "UTTTUU", "SQLStatistics": "TTTUU",
    "SQLProcedures": "TTT", "SQLProcedureColumns": "TTTT", "SQLGetTypeInfo": "H",
}

# The standard columns under ODBC 3: name, SQL type, size (a name-length key or a number; 0 is not
# checked) and nullability.
CST = [("TABLE_CAT", W, "catalog", YES), ("TABLE_SCHEM", W, "schema", YES), ("TABLE_NAME", W, "table", YES)]
PRIVILEGES = [("GRANTOR", W, "user", YES), ("GRANTEE", W, "user", NO), ("PRIVILEGE", W, 32, NO),
              ("IS_GRANTABLE", W, 3, YES)]
SIZES = [("COLUMN_SIZE", I, 10, YES), ("BUFFER_LENGTH", I, 10, YES), ("DECIMAL_DIGITS", S, 5, YES)]
DESCRIPTION = [("NUM_PREC_RADIX", I, 10, YES), ("NULLABLE", S, 5, NO), ("REMARKS", W, 254, YES),
               ("COLUMN_DEF", W, 4000, YES), ("SQL_DATA_TYPE", S, 5, NO), ("SQL_DATETIME_SUB", S, 5, YES),
               ("CHAR_OCTET_LENGTH", I, 10, YES), ("ORDINAL_POSITION", I, 10, NO), ("IS_NULLABLE", W, 254, YES)]
PROCEDURE = [("PROCEDURE_CAT", W, "catalog", YES), ("PROCEDURE_SCHEM", W, "schema", YES),
             ("PROCEDURE_NAME", W, "procedure", NO)]
LAYOUTS = {
    "SQLTables": CST + [("TABLE_TYPE", W, 32, YES), ("REMARKS", W, 254, YES)],
    "SQLTablePrivileges": CST + PRIVILEGES,
    "SQLColumns": CST + [("COLUMN_NAME", W, "column", NO), ("DATA_TYPE", S, 5, NO), ("TYPE_NAME", W, 128, NO)] + SIZES
    + DESCRIPTION + [("USER_DATA_TYPE", S, 5, NO)],
    "SQLColumnPrivileges": CST + [("COLUMN_NAME", W, "column", NO)] + PRIVILEGES,
    "SQLForeignKeys": [("PKTABLE_CAT", W, "catalog", YES), ("PKTABLE_SCHEM", W, "schema", YES),
                       ("PKTABLE_NAME", W, "table", NO), ("PKCOLUMN_NAME", W, "column", NO),
                       ("FKTABLE_CAT", W, "catalog", YES), ("FKTABLE_SCHEM", W, "schema", YES),
                       ("FKTABLE_NAME", W, "table", NO), ("FKCOLUMN_NAME", W, "column", NO), ("KEY_SEQ", S, 5, NO),
                       ("UPDATE_RULE", S, 5, YES), ("DELETE_RULE", S, 5, YES), ("FK_NAME", W, "column", YES),
                       ("PK_NAME", W, "column", YES), ("DEFERRABILITY", S, 5, YES)],
    "SQLPrimaryKeys": [("TABLE_CAT", W, "catalog", YES), ("TABLE_SCHEM", W, "schema", YES),
                       ("TABLE_NAME", W, "table", NO), ("COLUMN_NAME", W, "column", NO), ("KEY_SEQ", S, 5, NO),
                       ("PK_NAME", W, "column", YES)],
    "SQLSpecialColumns": [("SCOPE", S, 5, YES), ("COLUMN_NAME", W, "column", NO), ("DATA_TYPE", S, 5, NO),
                          ("TYPE_NAME", W, 128, NO)] + SIZES + [("PSEUDO_COLUMN", S, 5, YES)],
    "SQLStatistics": CST + [("NON_UNIQUE", S, 5, YES), ("INDEX_QUALIFIER", W, "identifier", YES),
                            ("INDEX_NAME", W, "column", YES), ("TYPE", S, 5, NO), ("ORDINAL_POSITION", I, 10, NO),
                            ("COLUMN_NAME", W, "column", NO), ("ASC_OR_DESC", C, 1, YES), ("CARDINALITY", I, 10, YES),
                            ("PAGES", I, 10, YES), ("FILTER_CONDITION", W, "column", YES)],
    "SQLProcedures": PROCEDURE + [("NUM_INPUT_PARAMS", I, 10, YES), ("NUM_OUTPUT_PARAMS", I, 10, YES),
                                  ("NUM_RESULT_SETS", I, 10, YES), ("REMARKS", W, 254, YES),
                                  ("PROCEDURE_TYPE", S, 5, YES)],
    "SQLProcedureColumns": PROCEDURE + [("COLUMN_NAME", W, "column", NO), ("COLUMN_TYPE", S, 5, NO),
                                        ("DATA_TYPE", S, 5, NO), ("TYPE_NAME", W, 128, NO)] + SIZES + DESCRIPTION
    + [("IS RESULT SET COLUMN", S, 5, NO), ("USER_DATA_TYPE", S, 5, NO)],
    "SQLGetTypeInfo": [("TYPE_NAME", W, 128, NO), ("DATA_TYPE", S, 5, NO), ("COLUMN_SIZE", I, 10, YES),
                       ("LITERAL_PREFIX", W, 32, YES), ("LITERAL_SUFFIX", W, 32, YES), ("CREATE_PARAMS", W, 32, YES),
                       ("NULLABLE", S, 5, NO), ("CASE_SENSITIVE", S, 5, NO), ("SEARCHABLE", S, 5, NO),
                       ("UNSIGNED_ATTRIBUTE", S, 5, YES), ("FIXED_PREC_SCALE", S, 5, NO),
                       ("AUTO_UNIQUE_VALUE", S, 5, YES), ("LOCAL_TYPE_NAME", W, 128, YES),
                       ("MINIMUM_SCALE", S, 5, YES), ("MAXIMUM_SCALE", S, 5, YES), ("SQL_DATA_TYPE", S, 5, NO),
                       ("SQL_DATETIME_SUB", S, 5, YES), ("NUM_PREC_RADIX", I, 10, YES),
                       ("INTERVAL_PRECISION", S, 5, YES), ("USER_DATA_TYPE", S, 5, NO)],
}
# The names an ODBC 2 application sees instead.
ODBC2_NAMES = {"TABLE_CAT": "TABLE_QUALIFIER", "TABLE_SCHEM": "TABLE_OWNER", "PROCEDURE_CAT": "PROCEDURE_QUALIFIER",
               "PROCEDURE_SCHEM": "PROCEDURE_OWNER", "PKTABLE_CAT": "PKTABLE_QUALIFIER",
               "PKTABLE_SCHEM": "PKTABLE_OWNER", "FKTABLE_CAT": "FKTABLE_QUALIFIER", "FKTABLE_SCHEM": "FKTABLE_OWNER",
               "COLUMN_SIZE": "PRECISION", "BUFFER_LENGTH": "LENGTH", "DECIMAL_DIGITS": "SCALE",
               "NUM_PREC_RADIX": "RADIX", "ASC_OR_DESC": "COLLATION", "FIXED_PREC_SCALE": "MONEY",
               "AUTO_UNIQUE_VALUE": "AUTO_INCREMENT"}
# Arguments that every function accepts.
PLAIN_ARGUMENTS = {
    "SQLTables": ("alpha", "%", "%", None), "SQLColumns": ("alpha", "%", "%", "%"),
    "SQLTablePrivileges": ("alpha", "%", "%"), "SQLColumnPrivileges": ("alpha", "sales", "orders", "%"),
    "SQLPrimaryKeys": ("alpha", "sales", "orders"),
    "SQLForeignKeys": ("alpha", "sales", "orders", None, None, None),
    "SQLSpecialColumns": (1, "alpha", "sales", "orders", 0, 1), "SQLStatistics": ("alpha", "sales", "orders", 0, 0),
    "SQLProcedures": ("alpha", "%", "%"), "SQLProcedureColumns": ("alpha", "%", "%", "%"), "SQLGetTypeInfo": (0,),
}


class Catalog(dm.Odbc):
    """A connection with the catalog functions."""

    def call(self, function, arguments, metadata_id=False):
        """(return code, statement) of the catalog function on a new statement."""
        stmt = self.statement([(SQL_ATTR_METADATA_ID, ctypes.c_void_p(1 if metadata_id else 0))])
        native = getattr(self.lib, function)
        native.restype = ctypes.c_short
        values = []
        types = [ctypes.c_void_p]
        for kind, argument in zip(FUNCTIONS[function], arguments):
            if kind == "T":
                text, length = (argument, dm.SQL_NTS) if not isinstance(argument, tuple) else argument
                values += [None if text is None else text.encode(), length]
                types += [TEXT, LENGTH]
            else:
                values.append(argument)
                types.append(USHORT if kind == "U" else ctypes.c_short)
        native.argtypes = types
        return native(stmt, *values), stmt

    def rows_of(self, function, arguments, metadata_id=False):
        rc, stmt = self.call(function, arguments, metadata_id)
        expect(rc == dm.SQL_SUCCESS, "%s%r: %d %s" % (function, arguments, rc, self.diags(SQL_HANDLE_STMT, stmt)))
        rows = self.rows(stmt)
        self.free(stmt)
        return rows

    def refusal(self, function, arguments, metadata_id=False):
        """The first diagnostic (SQLSTATE, text) of a call that must fail."""
        rc, stmt = self.call(function, arguments, metadata_id)
        expect(rc == dm.SQL_ERROR, "%s%r returned %d" % (function, arguments, rc))
        diagnostics = self.diags(SQL_HANDLE_STMT, stmt)
        self.free(stmt)
        return diagnostics[0][0], diagnostics[0][3]

    def describe(self, stmt):
        columns = ctypes.c_short()
        self.check(self.lib.SQLNumResultCols(stmt, ctypes.byref(columns)), "SQLNumResultCols")
        out = []
        for number in range(1, columns.value + 1):
            name = ctypes.create_string_buffer(256)
            name_length, sql_type, digits, nullable = ctypes.c_short(), ctypes.c_short(), ctypes.c_short(), \
                ctypes.c_short()
            size = dm.SQLULEN()
            self.check(self.lib.SQLDescribeCol(stmt, number, name, 256, ctypes.byref(name_length),
                                               ctypes.byref(sql_type), ctypes.byref(size), ctypes.byref(digits),
                                               ctypes.byref(nullable)), "SQLDescribeCol")
            out.append((name.value.decode(), sql_type.value, size.value, nullable.value))
        return out

    def info_size(self, info):
        value = ctypes.c_ushort()
        self.check(self.lib.SQLGetInfo(self.dbc, info, ctypes.byref(value), 2, None), "SQLGetInfo %d" % info)
        return value.value or 1024


def expected_layout(connection, function, version):
    sizes = {"catalog": SQL_MAX_CATALOG_NAME_LEN, "schema": SQL_MAX_SCHEMA_NAME_LEN, "table": SQL_MAX_TABLE_NAME_LEN,
             "column": SQL_MAX_COLUMN_NAME_LEN, "procedure": SQL_MAX_PROCEDURE_NAME_LEN,
             "user": SQL_MAX_USER_NAME_LEN, "identifier": SQL_MAX_IDENTIFIER_LEN}
    out = []
    for name, sql_type, size, nullable in LAYOUTS[function]:
        if version == 2:
            name = "SEQ_IN_INDEX" if (function, name) == ("SQLStatistics", "ORDINAL_POSITION") else \
                ODBC2_NAMES.get(name, name)
        out.append((name, sql_type, connection.info_size(sizes[size]) if isinstance(size, str) else size, nullable))
    return out


def case_layouts_odbc3_and_odbc2(connection):
    for version in (3, 2):
        catalog = connection if version == 3 else Catalog(dm.CONNECTION_STRING, version=2)
        for function, arguments in PLAIN_ARGUMENTS.items():
            for metadata_id in (False, True):
                if metadata_id and function == "SQLForeignKeys":
                    arguments = ("alpha", "sales", "orders", "alpha", "sales", "order_items")
                rc, stmt = catalog.call(function, arguments, metadata_id)
                expect(rc == dm.SQL_SUCCESS, "%s ODBC %d: %d %s" % (function, version, rc,
                                                                    catalog.diags(SQL_HANDLE_STMT, stmt)))
                got = catalog.describe(stmt)
                want = expected_layout(catalog, function, version)
                expect(got == want, "%s ODBC %d:\n got %r\nwant %r" % (function, version, got, want))
                catalog.free(stmt)
    # An ODBC 2 application's catalog argument is no pattern.
    expect(tables(catalog, "%", "%", "orders") == [], "ODBC 2 catalog %")
    expect(len(tables(catalog, "alpha", "%", "orders")) == 2, "ODBC 2 catalog")


def tables(connection, catalog, schema, table, types=None, metadata_id=False):
    return [row[:4] for row in connection.rows_of("SQLTables", (catalog, schema, table, types), metadata_id)]


def case_tables_patterns_escapes_and_identifiers(connection):
    names = lambda rows: sorted(row[2] for row in rows)  # noqa: E731
    expect(names(tables(connection, "alpha", "sales", "%")) == ["Orders", "order_items", "orders", "v_orders"],
           "a schema without wildcards")
    expect(names(tables(connection, "alpha", "sales", "ord%")) == ["order_items", "orders"], "case-sensitive pattern")
    expect(set(r[1] for r in tables(connection, "alpha", "sa_es", "%")) == {"sa_es", "saXes", "sales"},
           "underscore")
    expect([r[1] for r in tables(connection, "alpha", "sa\\_es", "%")] == ["sa_es"], "escaped underscore")
    expect(names(tables(connection, "alpha", "%", "o\\%x")) == ["o%x"], "escaped percent")
    expect(names(tables(connection, "%", "%", "orders")) == ["orders", "orders"], "catalog pattern under ODBC 3")
    # Identifiers: case does not count, wildcards are plain text, quotes are taken away.
    expect(names(tables(connection, "ALPHA", "SALES", "ORDERS", metadata_id=True)) == ["Orders", "orders"],
           "identifiers")
    expect(tables(connection, "alpha", "sales", "ord%", metadata_id=True) == [], "wildcard in an identifier")
    expect(names(tables(connection, "alpha", '"sa_es"', "O%X", metadata_id=True)) == ["o%x"], "quoted identifier")
    # A row without schema after rows with one: only the empty schema selects it.
    expect(names(tables(connection, "beta", "hr", "%")) == ["people"], "a NULL schema is not hr")
    expect(names(tables(connection, "beta", "", "%")) == ["loose"], "the empty schema")
    expect(tables(connection, "", "%", "%") == [], "the empty catalog")


def case_table_types(connection):
    kinds = lambda rows: sorted(set(row[3] for row in rows))  # noqa: E731
    expect(kinds(tables(connection, "alpha", "sales", "%", "'VIEW'")) == ["VIEW"], "quoted type")
    expect(kinds(tables(connection, "alpha", "sales", "%", "table, view")) == ["TABLE", "VIEW"], "two types")
    expect(kinds(tables(connection, "alpha", "sales", "%", "%")) == ["TABLE", "VIEW"], "every type")
    expect(tables(connection, "alpha", "sales", "%", "  ") == [], "a blank list")


def case_null_catalog_is_the_current_one(connection):
    value = b"beta"
    connection.check(connection.lib.SQLSetConnectAttr(connection.dbc, SQL_ATTR_CURRENT_CATALOG, value, len(value)),
                     "SQL_ATTR_CURRENT_CATALOG")
    try:
        expect(sorted(r[2] for r in tables(connection, None, "%", "%")) == ["loose", "people"], "NULL catalog")
        expect(len(connection.rows_of("SQLColumns", (None, "sales", "orders", None))) == 0, "no alpha columns")
    finally:
        value = b""
        connection.lib.SQLSetConnectAttr(connection.dbc, SQL_ATTR_CURRENT_CATALOG, value, 0)
    # A NULL schema, table or column restricts nothing.
    expect(len(connection.rows_of("SQLColumns", ("alpha", None, None, None))) == 4, "NULL names")


def case_special_forms_of_tables(connection):
    expect(connection.rows_of("SQLTables", ("%", "", "", None)) ==
           [("alpha", None, None, None, None), ("beta", None, None, None, None)], "catalogs")
    expect(connection.rows_of("SQLTables", ("", "%", "", None)) ==
           [(None, "sales", None, None, None), (None, "hr", None, None, None), (None, "hr", None, None, None)],
           "schemas")
    expect(connection.rows_of("SQLTables", ("", "", "", "%")) ==
           [(None, None, None, "TABLE", None), (None, None, None, "VIEW", None)], "table types")


def case_other_functions(connection):
    columns = connection.rows_of("SQLColumns", ("alpha", "sales", "orders", "%ed%"))
    expect([(r[3], r[4], r[5], r[6]) for r in columns] == [("ordered_at", "93", "TIMESTAMP", "26")], repr(columns))
    expect([r[3] for r in connection.rows_of("SQLColumns", ("alpha", "sales", "ORDERS", "ID"), True)] == ["id"],
           "columns by identifiers")
    expect([r[3:] for r in connection.rows_of("SQLPrimaryKeys", ("alpha", "sales", "order_items"))] ==
           [("order_id", "1", "pk_items"), ("line_no", "2", "pk_items")], "primary keys")
    expect(connection.rows_of("SQLPrimaryKeys", ("alpha", "sales", "order%")) == [], "no pattern in primary keys")
    keys = connection.rows_of("SQLForeignKeys", (None, None, "orders", None, None, None))
    expect(len(keys) == 1 and keys[0][6:9] == ("order_items", "order_id", "1") and keys[0][12] is None, repr(keys))
    expect(connection.rows_of("SQLForeignKeys", (None, None, None, None, None, "orders")) == [], "no key to orders")
    expect([r[2] for r in connection.rows_of("SQLProcedures", ("alpha", "sales", "%_a"))] == ["proc_a"], "procedures")
    expect([r[3] for r in connection.rows_of("SQLProcedureColumns", ("alpha", "sales", "proc_a", "y"))] == ["y"],
           "procedure columns")
    for function in ("SQLTablePrivileges", "SQLColumnPrivileges", "SQLSpecialColumns", "SQLStatistics"):
        expect(connection.rows_of(function, PLAIN_ARGUMENTS[function]) == [], function)


def case_type_information(connection):
    names = lambda rows: [row[0] for row in rows]  # noqa: E731
    expect(names(connection.rows_of("SQLGetTypeInfo", (0,))) == ["INT64", "DATE", "TIMESTAMP", "STRING"], "all")
    expect(names(connection.rows_of("SQLGetTypeInfo", (93,))) == ["TIMESTAMP"], "timestamp")
    # The ODBC 2 date code asks for the ODBC 3 one.
    expect(names(connection.rows_of("SQLGetTypeInfo", (9,))) == ["DATE"], "ODBC 2 date code")
    expect(names(connection.rows_of("SQLGetTypeInfo", (4,))) == [], "no such type")


def case_refused_arguments(connection):
    # (function, arguments, SQL_ATTR_METADATA_ID, SQLSTATE, a part of the text); the driver manager
    # refuses some arguments itself.
    cases = [
        ("SQLPrimaryKeys", ("alpha", "sales", None), False, "HY009", "null pointer"),
        ("SQLForeignKeys", ("alpha", "sales", None, None, None, None), False, "HY009", "null pointer"),
        ("SQLTables", ("alpha", None, "t", None), True, "HY009", "[Orvex][ODBC] (10918) The schema name is a null"),
        ("SQLColumns", ("alpha", "sales", "orders", None), True, "HY009", "[Orvex][ODBC] (10920) The column name"),
        ("SQLProcedures", ("alpha", "sales", None), True, "HY009", "[Orvex][ODBC] (10921) The procedure name"),
        ("SQLTables", (("alpha", -5), "%", "%", None), False, "HY090", "Invalid string or buffer length"),
        ("SQLColumns", ("alpha", "s" * 300, "orders", None), False, "HY090", "[Orvex][ODBC]"),
        ("SQLTables", ("alpha", "sales", "%", "VIEW,,"), False, "HY000", "[Orvex][DSI] (20035) Invalid list of values"),
        ("SQLTables", ("alpha", "sales", "%", ","), False, "HY000", "[Orvex][DSI] (20035)"),
    ]
    for function, arguments, metadata_id, want_state, want_text in cases:
        state, text = connection.refusal(function, arguments, metadata_id)
        expect(state == want_state and want_text in text, "%s%r: %s %s" % (function, arguments, state, text))


def case_pyodbc_wide_calls(connection):
    """The wide entry points, as pyodbc calls them."""
    try:
        import pyodbc
    except ImportError as missing:
        raise AssertionError("pyodbc: %s (scripts/packages.txt lists python3-pyodbc)" % missing)
    cursor = pyodbc.connect(dm.CONNECTION_STRING).cursor()
    # pyodbc gives the names of catalog results in lower case.
    names = lambda: [column[0].upper() for column in cursor.description]  # noqa: E731
    calls = [
        (lambda: cursor.tables(catalog="alpha", schema="sa\\_es"), "SQLTables", [("alpha", "sa_es", "o%x")]),
        (lambda: cursor.columns(catalog="alpha", schema="sales", table="orders", column="na%"), "SQLColumns",
         [("alpha", "sales", "orders", "name")]),
        (lambda: cursor.primaryKeys("orders", catalog="alpha", schema="sales"), "SQLPrimaryKeys",
         [("alpha", "sales", "orders", "id")]),
        (lambda: cursor.foreignKeys(table="orders", catalog="alpha", schema="sales"), "SQLForeignKeys",
         [("alpha", "sales", "orders", "id")]),
        (lambda: cursor.procedures(catalog="alpha", schema="sales", procedure="fn%"), "SQLProcedures",
         [("alpha", "sales", "fn_s")]),
        (lambda: cursor.procedureColumns(catalog="alpha", schema="sales", procedure="proc_a"), "SQLProcedureColumns",
         [("alpha", "sales", "proc_a", "x"), ("alpha", "sales", "proc_a", "y")]),
        (lambda: cursor.getTypeInfo(93), "SQLGetTypeInfo", [("TIMESTAMP", 93, 26)]),
        (lambda: cursor.statistics("orders", catalog="alpha", schema="sales"), "SQLStatistics", []),
        (lambda: cursor.rowIdColumns("orders", catalog="alpha", schema="sales"), "SQLSpecialColumns", []),
    ]
    for call, function, want in calls:
        rows = [tuple(row)[:len(want[0])] for row in call().fetchall()] if want else call().fetchall()
        expect(names() == [column[0] for column in LAYOUTS[function]], "%s: %r" % (function, names()))
        expect(rows == want, "%s: %r" % (function, rows))


def main():
    return dm.run([case_layouts_odbc3_and_odbc2, case_tables_patterns_escapes_and_identifiers, case_table_types,
                   case_null_catalog_is_the_current_one, case_special_forms_of_tables, case_other_functions,
                   case_type_information, case_refused_arguments, case_pyodbc_wide_calls], connect=Catalog)


if __name__ == "__main__":
    sys.exit(main())
