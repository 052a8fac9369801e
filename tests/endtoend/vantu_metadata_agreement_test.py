#!/usr/bin/python3
"""Metadata that a reporting tool reads from several calls, through unixODBC against the stand-in,
checked for agreement:
- every column of every table of the warehouse project (every type, nested and repeated ones among
  them, and a table of declared lengths, precisions and modes): SQLColumns against SQLDescribeCol,
  SQLColAttribute and the row descriptor of SELECT * FROM that table, against SQLGetTypeInfo's row
  of its type and against ODBC's rules for column size, decimal digits, display size and transfer
  octet length; in both SQL dialects, with wide text, with picosecond timestamps and under ODBC 2;
- the catalog results themselves: no NULL in a column described as not nullable, numbers within
  their declared type, text within its declared size, SQLColAttribute as SQLDescribeCol says;
- a catalog call again on one statement: refused while its result is open, the same rows after
  SQLFreeStmt(SQL_CLOSE), the columns bound for the previous call filled by the next, and
  SQLNumResultCols and SQLRowCount after each; the rows again in row arrays of several sizes, bound
  by column and by row;
- SQL built from what SQLGetInfo says (quoted three-part names of SQLTables' rows, an escaped LIKE
  pattern, the longest names against SQL_MAX_*_NAME_LEN) is taken and names the same table; every
  conversion that SQL_CONVERT_* names is a CONVERT rewritten to a CAST to a type of SQLGetTypeInfo;
- pyodbc's cursor.description and Perl DBI's statement attributes against the catalog's columns.

    vantu_metadata_agreement_test.py <driver library> <messages folder> [check...]
"""
import ctypes
import math
import os
import subprocess
import sys

import vantu_dm as v

DSN = "vantumeta"
H, S, U, CHARS = ctypes.c_void_p, ctypes.c_short, ctypes.c_ushort, ctypes.c_char_p
SQL_ATTR_ODBC_VERSION, SQL_ATTR_IMP_ROW_DESC = 200, 10012
SQL_ATTR_ROW_BIND_TYPE, SQL_ATTR_ROW_STATUS_PTR, SQL_ATTR_ROWS_FETCHED_PTR, SQL_ATTR_ROW_ARRAY_SIZE = 5, 25, 26, 27
SQL_FETCH_NEXT, SQL_UNBIND = 1, 2
SQL_NULLABLE_UNKNOWN = 2
CHARACTER_TYPES = (1, 12, -1, -8, -9, -10)
BINARY_TYPES = (-2, -3, -4)

# A table of declared lengths, precisions, modes, collations and nested fields.
SHAPES = "ds2.shapes"


def _field(name, type_, mode="NULLABLE", **more):
    return dict({"name": name, "type": type_, "mode": mode}, **more)


SHAPE_FIELDS = [
    _field("n10", "NUMERIC", precision="10", scale="2"), _field("n5", "NUMERIC", precision="5", scale="0"),
    _field("bn", "BIGNUMERIC", precision="50", scale="5"), _field("s10", "STRING", maxLength="10"),
    _field("b5", "BYTES", maxLength="5"), _field("req", "INT64", "REQUIRED"), _field("reps", "STRING", "REPEATED"),
    _field("rec", "RECORD", fields=[_field("a", "INT64"), _field("g", "RECORD", fields=[_field("x", "FLOAT64")])]),
    _field("reprec", "RECORD", "REPEATED", fields=[_field("a", "INT64")]),
    _field("tsp", "TIMESTAMP", timestampPrecision="12"), _field("dt", "DATETIME"),
    _field("ci", "STRING", collation="und:ci"), _field("rg", "RANGE", rangeElementType={"type": "DATETIME"}),
    _field("bl", "BOOL"), _field("d", "DATE"), _field("t", "TIME"), _field("f", "FLOAT64"),
    _field("huge", "STRING", maxLength="9999999999"), _field("reqs", "STRING", "REQUIRED", maxLength="3"),
]
TABLES = [("ds1", "alltypes"), ("ds1", "people"), ("ds1", "v_people"), ("ds2", "events"), ("ds2", "shapes")]
# The legacy dialect lists the view of its own dialect instead of the standard one.
LEGACY_TABLES = [t if t != ("ds1", "v_people") else ("ds1", "v_people_legacy") for t in TABLES]
# (connection keys, ODBC version) of the runs of the column checks.
SETTINGS = [("", 3), (";SQLDialect=0", 3), (";UseWVarChar=1", 3), (";EnableTimestampPicos=1", 3), ("", 2)]
ODBC2_COLUMN_NAMES = {"PRECISION": "COLUMN_SIZE", "LENGTH": "BUFFER_LENGTH", "SCALE": "DECIMAL_DIGITS",
                      "RADIX": "NUM_PREC_RADIX", "TABLE_QUALIFIER": "TABLE_CAT", "TABLE_OWNER": "TABLE_SCHEM"}
# Descriptor fields of a result column: (identifier, ctypes type of its value).
DESC_FIELDS = {"TYPE": (1002, ctypes.c_short), "CONCISE_TYPE": (2, ctypes.c_short),
               "DATETIME_INTERVAL_CODE": (1007, ctypes.c_short), "LENGTH": (1003, v.SQLULEN),
               "OCTET_LENGTH": (1013, v.SQLLEN), "PRECISION": (1005, ctypes.c_short), "SCALE": (1006, ctypes.c_short),
               "NULLABLE": (1008, ctypes.c_short), "NUM_PREC_RADIX": (32, ctypes.c_int),
               "DISPLAY_SIZE": (6, v.SQLLEN), "TYPE_NAME": (14, None), "NAME": (1011, None)}
NUMERIC_ATTRIBUTES = {"CONCISE_TYPE": 2, "TYPE": 1002, "LENGTH": 1003, "OCTET_LENGTH": 1013, "PRECISION": 1005,
                      "SCALE": 1006, "NULLABLE": 1008, "NUM_PREC_RADIX": 32, "DISPLAY_SIZE": 6}
TEXT_ATTRIBUTES = {"TYPE_NAME": 14, "NAME": 1011, "LABEL": 18}


def text_args(*values):
    """Text arguments with their lengths (NULL and 0 for None); numbers as they are."""
    out = []
    for value in values:
        if value is None:
            out += [None, 0]
        elif isinstance(value, str):
            data = value.encode()
            out += [data, len(data)]
        else:
            out.append(value)
    return out


# Catalog calls over the stand-in's catalog: function, arguments.
CATALOG_CALLS = [
    ("SQLTables", text_args("alpha-proj", "%", "%", None)), ("SQLTables", text_args("p", "%", "%", None)),
    ("SQLTables", text_args("%", "", "", None)), ("SQLTables", text_args("", "%", "", None)),
    ("SQLTables", text_args("", "", "", "%")),
    ("SQLColumns", text_args("alpha-proj", "sales", "o%", "%")), ("SQLColumns", text_args("p", "%", "%", "%")),
    ("SQLColumns", text_args("alpha-proj", "hr", "%", "%")), ("SQLColumns", text_args("beta-proj", "%", "%", "%")),
    ("SQLPrimaryKeys", text_args("alpha-proj", "sales", "order_items")),
    ("SQLPrimaryKeys", text_args("p", "ds1", "people")),
    ("SQLForeignKeys", text_args("alpha-proj", "sales", "orders", None, None, None)),
    ("SQLForeignKeys", text_args(None, None, None, "alpha-proj", "sales", "order_items")),
    ("SQLForeignKeys", text_args("alpha-proj", "sales", "orders", "alpha-proj", "sales", "order_items")),
    ("SQLForeignKeys", text_args("p", "ds1", "people", None, None, None)),
    ("SQLProcedures", text_args("alpha-proj", "%", "%")), ("SQLProcedures", text_args("p", "%", "%")),
    ("SQLProcedureColumns", text_args("alpha-proj", "%", "%", "%")),
    ("SQLProcedureColumns", text_args("p", "%", "%", "%")),
    ("SQLStatistics", text_args("alpha-proj", "sales", "orders") + [0, 0]),
    ("SQLSpecialColumns", [1] + text_args("alpha-proj", "sales", "orders") + [0, 1]),
    ("SQLTablePrivileges", text_args("p", "ds1", "%")),
    ("SQLColumnPrivileges", text_args("p", "ds1", "people", "%")),
    ("SQLGetTypeInfo", [0]), ("SQLGetTypeInfo", [93]),
]
# One call of each function, called again on one statement: (function, arguments, rows it gives).
REPEATED_CALLS = [
    ("SQLTables", text_args("p", "ds1", "%", None), 3), ("SQLColumns", text_args("p", "ds1", "alltypes", "%"), 18),
    ("SQLPrimaryKeys", text_args("p", "ds1", "people"), 1),
    ("SQLForeignKeys", text_args("p", "ds1", "people", None, None, None), 1),
    ("SQLStatistics", text_args("p", "ds1", "people") + [0, 0], 0),
    ("SQLSpecialColumns", [1] + text_args("p", "ds1", "people") + [0, 1], 0),
    ("SQLProcedures", text_args("p", "ds1", "%"), 2), ("SQLProcedureColumns", text_args("p", "ds1", "%", "%"), 2),
    ("SQLTablePrivileges", text_args("p", "ds1", "%"), 0),
    ("SQLColumnPrivileges", text_args("p", "ds1", "people", "%"), 0), ("SQLGetTypeInfo", [0], 18),
]
ARGUMENT_TYPES = {"SQLTables": "TTTT", "SQLColumns": "TTTT", "SQLPrimaryKeys": "TTT", "SQLForeignKeys": "TTTTTT",
                  "SQLStatistics": "TTTUU", "SQLSpecialColumns": "UTTTUU", "SQLProcedures": "TTT",
                  "SQLProcedureColumns": "TTTT", "SQLTablePrivileges": "TTT", "SQLColumnPrivileges": "TTTT",
                  "SQLGetTypeInfo": "H"}


def odbc_sizes(data_type, size, digits):
    """What ODBC's appendix gives a column of the SQL type, column size and decimal digits: (column
    size, decimal digits, display size, transfer octet length); None where it leaves the value to
    the driver. Approximate numbers: the decimal column size of a mantissa of `size` bits."""
    fraction = digits + 1 if digits else 0
    rules = {
        -7: (1, 0, 1, 1), -6: (3, 0, 4, 1), 5: (5, 0, 6, 2), 4: (10, 0, 11, 4), -5: (19, 0, 20, None),
        7: (7, 0, 14, 4), 8: (int(math.floor(size * math.log10(2))), 0, 24, 8),
        2: (size, digits, size + 2, size + 2), 3: (size, digits, size + 2, size + 2),
        91: (10, 0, 10, 6), 9: (10, 0, 10, 6), 92: (8 + fraction, digits, 8 + fraction, 6),
        10: (8 + fraction, digits, 8 + fraction, 6), 93: (19 + fraction, digits, 19 + fraction, 16),
        11: (19 + fraction, digits, 19 + fraction, 16),
        12: (size, 0, size, None), 1: (size, 0, size, None), -9: (size, 0, size, 2 * size), -8: (size, 0, size, 2 * size),
        -3: (size, 0, 2 * size, size), -2: (size, 0, 2 * size, size),
    }
    return rules.get(data_type)


class Context(v.Checks):
    def __init__(self, run, setup, pyodbc):
        self.run = run
        self.setup = setup
        self.pyodbc = pyodbc
        v.Checks.__init__(self)
        run.admin("/tables/make", {"table": SHAPES, "fields": SHAPE_FIELDS, "rows": []})

    def manager(self, version=3, keys=""):
        """A driver manager of the ODBC version, connected by the DSN with the keys: (manager, connection)."""
        dm = v.DriverManager()
        declare(dm.lib)
        if version != 3:
            dm.check(dm.lib.SQLSetEnvAttr(dm.env, SQL_ATTR_ODBC_VERSION, ctypes.c_void_p(version), 0),
                     v.SQL_HANDLE_ENV, dm.env, "SQLSetEnvAttr")
        return dm, dm.connect("DSN=%s%s" % (DSN, keys))


def declare(lib):
    for name, kinds in ARGUMENT_TYPES.items():
        args = [H]
        for kind in kinds:
            args += [CHARS, S] if kind == "T" else [U] if kind == "U" else [S]
        getattr(lib, name).argtypes = args
        getattr(lib, name).restype = S
    lib.SQLGetDescField.argtypes = [H, S, S, H, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    lib.SQLGetDescField.restype = S


def catalog(statement, function, arguments):
    return statement.call(function, *arguments)


def rows_by_name(statement):
    """The rows of the open result as dictionaries by column name (ODBC 2 names as ODBC 3 ones)."""
    names = [ODBC2_COLUMN_NAMES.get(n, n) for n in
             (statement.describe_col(i)[0] for i in range(1, statement.num_result_cols() + 1))]
    return [dict(zip(names, row)) for row in statement.fetch_all()]


def number(text):
    return None if text is None else int(text)


def described(statement):
    """Per result column: SQLDescribeCol's (name, type, size, digits, nullable), the row
    descriptor's fields and SQLColAttribute's, by name."""
    lib = statement.dm.lib
    ird = ctypes.c_void_p()
    statement.call("SQLGetStmtAttr", SQL_ATTR_IMP_ROW_DESC, ctypes.byref(ird), 0, None)
    out = []
    for column in range(1, statement.num_result_cols() + 1):
        name = ctypes.create_string_buffer(512)
        length, sql_type, digits, nullable = S(), S(), S(), S()
        size = v.SQLULEN()
        statement.call("SQLDescribeCol", column, name, 512, ctypes.byref(length), ctypes.byref(sql_type),
                       ctypes.byref(size), ctypes.byref(digits), ctypes.byref(nullable))
        fields = {}
        for key, (field, kind) in DESC_FIELDS.items():
            if kind is None:
                text = ctypes.create_string_buffer(512)
                rc = lib.SQLGetDescField(ird, column, field, text, 512, None)
                fields[key] = text.value.decode() if rc == v.SQL_SUCCESS else ("rc", rc)
            else:
                value = kind()
                rc = lib.SQLGetDescField(ird, column, field, ctypes.byref(value), ctypes.sizeof(value), None)
                fields[key] = value.value if rc == v.SQL_SUCCESS else ("rc", rc)
        attributes = {}
        for key, field in NUMERIC_ATTRIBUTES.items():
            value = v.SQLLEN()
            rc = lib.SQLColAttribute(statement.h, column, field, None, 0, None, ctypes.byref(value))
            attributes[key] = value.value if rc == v.SQL_SUCCESS else ("rc", rc)
        for key, field in TEXT_ATTRIBUTES.items():
            text = ctypes.create_string_buffer(512)
            rc = lib.SQLColAttribute(statement.h, column, field, text, 512, ctypes.byref(S()), None)
            attributes[key] = text.value.decode() if rc == v.SQL_SUCCESS else ("rc", rc)
        out.append(((name.value.decode(), sql_type.value, size.value, digits.value, nullable.value), fields,
                    attributes))
    return out


# --- columns against result descriptions ---------------------------------------------------------

def column_disagreements(column, description, type_rows, standard):
    """The ways a row of SQLColumns and the description of that column in a result disagree, with
    each other and with ODBC's rules."""
    (name, sql_type, size, digits, nullable), ird, attributes = description
    found = []

    def same(what, catalog_value, result_value):
        if catalog_value != result_value:
            found.append("%s: SQLColumns %r, result %r" % (what, catalog_value, result_value))

    data_type, column_size = number(column["DATA_TYPE"]), number(column["COLUMN_SIZE"])
    same("name", column["COLUMN_NAME"], name)
    same("DATA_TYPE", data_type, sql_type)
    same("DATA_TYPE and SQL_DESC_CONCISE_TYPE", data_type, ird["CONCISE_TYPE"])
    same("TYPE_NAME and SQL_DESC_TYPE_NAME", column["TYPE_NAME"], ird["TYPE_NAME"])
    same("SQL_DATA_TYPE and SQL_DESC_TYPE", number(column["SQL_DATA_TYPE"]), ird["TYPE"])
    same("SQL_DATETIME_SUB and SQL_DESC_DATETIME_INTERVAL_CODE", number(column["SQL_DATETIME_SUB"]) or 0,
         ird["DATETIME_INTERVAL_CODE"])
    same("NUM_PREC_RADIX and SQL_DESC_NUM_PREC_RADIX", number(column["NUM_PREC_RADIX"]) or 0, ird["NUM_PREC_RADIX"])
    same("NULLABLE", number(column["NULLABLE"]), nullable)
    same("NULLABLE and SQL_DESC_NULLABLE", number(column["NULLABLE"]), ird["NULLABLE"])
    same("IS_NULLABLE", column["IS_NULLABLE"], {0: "NO", 1: "YES"}.get(number(column["NULLABLE"]), ""))
    same("DECIMAL_DIGITS", number(column["DECIMAL_DIGITS"]) or 0, digits)
    if number(column["NUM_PREC_RADIX"]) == 2:
        # A binary precision: the bits of the mantissa; the result gives them in SQL_DESC_PRECISION.
        same("COLUMN_SIZE of radix 2 and SQL_DESC_PRECISION", column_size, ird["PRECISION"])
    else:
        same("COLUMN_SIZE", column_size, size)
    if data_type in CHARACTER_TYPES + BINARY_TYPES:
        same("COLUMN_SIZE and SQL_DESC_LENGTH", column_size, ird["LENGTH"])
    for key in ("CONCISE_TYPE", "TYPE", "OCTET_LENGTH", "PRECISION", "SCALE", "NULLABLE", "NUM_PREC_RADIX",
                "DISPLAY_SIZE", "TYPE_NAME", "NAME"):
        same("SQLColAttribute and the row descriptor of %s" % key, attributes[key], ird[key])
    rule = odbc_sizes(data_type, column_size, number(column["DECIMAL_DIGITS"]) or 0)
    if rule is None:
        found.append("no rule of ODBC for the SQL type %r" % data_type)
    else:
        odbc_size, odbc_digits, odbc_display, odbc_octets = rule
        if column_size <= 2147483647 // 2:
            same("column size by ODBC's rule", odbc_size, size)
            same("display size by ODBC's rule", odbc_display, ird["DISPLAY_SIZE"])
        same("decimal digits by ODBC's rule", odbc_digits, digits)
        if odbc_octets is not None and odbc_octets <= 2147483647:
            same("transfer octet length by ODBC's rule", odbc_octets, ird["OCTET_LENGTH"])
    if standard:
        # Every type that a column reports is one of SQLGetTypeInfo's, of the same SQL type.
        rows = [r for r in type_rows if r["TYPE_NAME"] == column["TYPE_NAME"]]
        if [number(r["DATA_TYPE"]) for r in rows] != [data_type]:
            found.append("type information of %s: %r" % (column["TYPE_NAME"], rows))
        elif data_type not in CHARACTER_TYPES + BINARY_TYPES and column_size > number(rows[0]["COLUMN_SIZE"]):
            found.append("COLUMN_SIZE %d above the type's %s" % (column_size, rows[0]["COLUMN_SIZE"]))
    return found


def check_columns_agree_with_result_descriptions(c):
    for keys, version in SETTINGS:
        dm, connection = c.manager(version, keys)
        standard = "SQLDialect=0" not in keys
        statement = connection.statement()
        catalog(statement, "SQLGetTypeInfo", [0])
        type_rows = rows_by_name(statement)
        statement.close()
        for dataset, table in TABLES if standard else LEGACY_TABLES:
            statement = connection.statement()
            catalog(statement, "SQLColumns", text_args("p", dataset, table, "%"))
            columns = rows_by_name(statement)
            statement.close()
            statement = connection.statement()
            # Described before any row is read: the legacy dialect's leaves of a record are
            # columns of the result too.
            statement.exec_direct("SELECT * FROM %s.%s" % (dataset, table))
            descriptions = described(statement)
            statement.close()
            where = "ODBC %d%s, %s.%s" % (version, keys, dataset, table)
            c.expect([r["COLUMN_NAME"] for r in columns] == [d[0][0] for d in descriptions],
                     "%s: columns %r, result %r" % (where, [r["COLUMN_NAME"] for r in columns],
                                                    [d[0][0] for d in descriptions]))
            c.expect([number(r["ORDINAL_POSITION"]) for r in columns] == list(range(1, len(columns) + 1)),
                     "%s: ordinal positions" % where)
            for column, description in zip(columns, descriptions):
                found = column_disagreements(column, description, type_rows, standard)
                c.expect(not found, "%s, %s %s: %s" % (where, column["COLUMN_NAME"], column["TYPE_NAME"],
                                                        "; ".join(found)))
        connection.close()
        dm.close()


# --- the catalog results' own shape ---------------------------------------------------------------

INTEGER_RANGES = {5: 1 << 15, 4: 1 << 31, -6: 1 << 7}


def check_catalog_results_keep_their_declared_shapes(c):
    for version in (3, 2):
        dm, connection = c.manager(version)
        for function, arguments in CATALOG_CALLS:
            where = "ODBC %d %s%r" % (version, function, tuple(a for a in arguments if not isinstance(a, int)))
            statement = connection.statement()
            catalog(statement, function, arguments)
            descriptions = described(statement)
            rows = statement.fetch_all()
            statement.close()
            for (name, sql_type, size, _, nullable), _, attributes in descriptions:
                c.expect((attributes["CONCISE_TYPE"], attributes["NULLABLE"], attributes["NAME"],
                          attributes["LABEL"]) == (sql_type, nullable, name, name),
                         "%s: %s described %r, SQLColAttribute %r" % (where, name, (sql_type, nullable), attributes))
            for row in rows:
                for ((name, sql_type, size, _, nullable), _, _), value in zip(descriptions, row):
                    if value is None:
                        c.expect(nullable != 0, "%s: NULL in %s, not nullable: %r" % (where, name, row))
                    elif sql_type in INTEGER_RANGES:
                        limit = INTEGER_RANGES[sql_type]
                        c.expect(-limit <= int(value) < limit, "%s: %s=%s beyond its type" % (where, name, value))
                    elif sql_type in CHARACTER_TYPES:
                        c.expect(len(value) <= size, "%s: %s of %d characters in %d" % (where, name, len(value), size))
        connection.close()
        dm.close()


# --- catalog calls again on one statement ---------------------------------------------------------

def count_rows(statement):
    rows = 0
    while statement.call("SQLFetch") != v.SQL_NO_DATA:
        rows += 1
    return rows


def check_catalog_calls_again_on_one_statement(c):
    dm, connection = c.manager()
    statement = connection.statement()
    lib = dm.lib
    for function, arguments, want in REPEATED_CALLS:
        catalog(statement, function, arguments)
        columns = statement.num_result_cols()
        first = statement.fetch_all()
        c.expect(len(first) == want, "%s: %d rows" % (function, len(first)))
        c.expect(statement.row_count() == -1, "%s: SQLRowCount %d" % (function, statement.row_count()))
        # Called again with its result open: a cursor state error, and the result stays.
        rc = getattr(lib, function)(statement.h, *arguments)
        c.expect(rc == v.SQL_ERROR and [d[0] for d in dm.diag(v.SQL_HANDLE_STMT, statement.h)] == ["24000"],
                 "%s again while open: %d %r" % (function, rc, dm.diag(v.SQL_HANDLE_STMT, statement.h)))
        statement.call("SQLFreeStmt", v.SQL_CLOSE)
        catalog(statement, function, arguments)
        c.expect(statement.num_result_cols() == columns, "%s: %d columns again" % (function, columns))
        c.expect(statement.fetch_all() == first, "%s: other rows after SQLFreeStmt(SQL_CLOSE)" % function)
        # The first and last columns bound: the next call's rows land in them.
        statement.call("SQLFreeStmt", v.SQL_CLOSE)
        buffers = [(ctypes.create_string_buffer(4096), v.SQLLEN()) for _ in (1, columns)]
        for number_, (buffer, indicator) in zip((1, columns), buffers):
            statement.call("SQLBindCol", number_, v.SQL_C_CHAR, ctypes.cast(buffer, ctypes.c_void_p), 4096,
                           ctypes.cast(ctypes.byref(indicator), ctypes.c_void_p))
        catalog(statement, function, arguments)
        bound = []
        while statement.call("SQLFetch") != v.SQL_NO_DATA:
            bound.append(tuple(None if i.value == v.SQL_NULL_DATA else b.value.decode() for b, i in buffers))
        c.expect(bound == [(r[0], r[-1]) for r in first], "%s: bound %r, read %r" % (function, bound[:2], first[:2]))
        c.expect(statement.row_count() == -1, "%s: SQLRowCount %d after the bound rows" % (function, statement.row_count()))
        statement.call("SQLFreeStmt", v.SQL_CLOSE)
        statement.call("SQLFreeStmt", SQL_UNBIND)
    # Another function on the same statement, a column of the previous one still bound.
    buffer, indicator = ctypes.create_string_buffer(256), v.SQLLEN()
    statement.call("SQLBindCol", 4, v.SQL_C_CHAR, ctypes.cast(buffer, ctypes.c_void_p), 256,
                   ctypes.cast(ctypes.byref(indicator), ctypes.c_void_p))
    catalog(statement, "SQLTables", text_args("p", "ds1", "people", None))
    c.expect(count_rows(statement) == 1 and buffer.value == b"TABLE", "SQLTables bound: %r" % buffer.value)
    statement.call("SQLFreeStmt", v.SQL_CLOSE)
    catalog(statement, "SQLColumns", text_args("p", "ds1", "people", "%"))
    names = []
    while statement.call("SQLFetch") != v.SQL_NO_DATA:
        names.append(buffer.value.decode())
    c.expect(names == ["id", "name", "score"], "SQLColumns into the column bound for SQLTables: %r" % names)
    statement.close()
    connection.close()
    dm.close()


def block_rows(statement, function, arguments, size, by_row):
    """The rows of the call fetched in row arrays of the size, every column bound as text."""
    width = 256
    fetched, statuses = v.SQLULEN(), (ctypes.c_ushort * size)()
    statement.call("SQLSetStmtAttr", SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(size), 0)
    statement.call("SQLSetStmtAttr", SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.byref(fetched), ctypes.c_void_p), 0)
    statement.call("SQLSetStmtAttr", SQL_ATTR_ROW_STATUS_PTR, ctypes.cast(statuses, ctypes.c_void_p), 0)
    catalog(statement, function, arguments)
    columns = statement.num_result_cols()
    if by_row:
        row_type = type("Row", (ctypes.Structure,), {"_fields_": sum(
            ([("v%d" % i, ctypes.c_char * width), ("n%d" % i, v.SQLLEN)] for i in range(columns)), [])})
        rows = (row_type * size)()
        statement.call("SQLSetStmtAttr", SQL_ATTR_ROW_BIND_TYPE, ctypes.c_void_p(ctypes.sizeof(row_type)), 0)
        for i in range(columns):
            statement.call("SQLBindCol", i + 1, v.SQL_C_CHAR,
                           ctypes.c_void_p(ctypes.addressof(rows) + getattr(row_type, "v%d" % i).offset), width,
                           ctypes.c_void_p(ctypes.addressof(rows) + getattr(row_type, "n%d" % i).offset))

        def cell(r, i):
            return None if getattr(rows[r], "n%d" % i) == v.SQL_NULL_DATA else getattr(rows[r], "v%d" % i).decode()
    else:
        buffers = [(ctypes.c_char * (width * size))() for _ in range(columns)]
        indicators = [(v.SQLLEN * size)() for _ in range(columns)]
        for i in range(columns):
            statement.call("SQLBindCol", i + 1, v.SQL_C_CHAR, ctypes.cast(buffers[i], ctypes.c_void_p), width,
                           ctypes.cast(indicators[i], ctypes.c_void_p))

        def cell(r, i):
            if indicators[i][r] == v.SQL_NULL_DATA:
                return None
            return bytes(buffers[i][r * width:(r + 1) * width]).split(b"\0")[0].decode()
    out = []
    while statement.call("SQLFetchScroll", SQL_FETCH_NEXT, 0) != v.SQL_NO_DATA:
        out += [tuple(cell(r, i) for i in range(columns)) for r in range(fetched.value)]
    return out


def check_catalog_rows_in_row_arrays(c):
    dm, connection = c.manager()
    for function, arguments, _ in REPEATED_CALLS[:2] + REPEATED_CALLS[6:8] + REPEATED_CALLS[-1:]:
        statement = connection.statement()
        catalog(statement, function, arguments)
        want = statement.fetch_all()
        statement.close()
        for size in (1, 3, 7, 50):
            for by_row in (False, True):
                statement = connection.statement()
                got = block_rows(statement, function, arguments, size, by_row)
                statement.close()
                c.expect(got == want, "%s in arrays of %d%s: %r" % (function, size, " by row" if by_row else "",
                                                                   [(g, w) for g, w in zip(got, want) if g != w][:1]))
    connection.close()
    dm.close()


# --- SQL built from SQLGetInfo --------------------------------------------------------------------

def check_sql_built_from_get_info(c):
    pyodbc = c.pyodbc
    with pyodbc.connect("DSN=%s" % DSN, autocommit=True) as cn:
        quote = cn.getinfo(pyodbc.SQL_IDENTIFIER_QUOTE_CHAR)
        separator = cn.getinfo(pyodbc.SQL_CATALOG_NAME_SEPARATOR)
        escape = cn.getinfo(pyodbc.SQL_SEARCH_PATTERN_ESCAPE)
        c.expect((quote, separator, escape, cn.getinfo(pyodbc.SQL_CATALOG_LOCATION)) == ("`", ".", "\\", 1),
                 "information: %r" % ((quote, separator, escape),))
        cur = cn.cursor()
        tables = cur.tables(catalog="p").fetchall()
        c.expect(len(tables) == len(TABLES), "tables of p: %r" % tables)
        for row in tables:
            name = separator.join(quote + part + quote for part in (row[0], row[1], row[2]))
            cur.execute("SELECT * FROM %s" % name)
            names = [d[0] for d in cur.description]
            cur.fetchall()
            listed = [r[3] for r in cn.cursor().columns(catalog=row[0], schema=row[1], table=row[2]).fetchall()]
            c.expect(names == listed, "%s: %r against SQLColumns %r" % (name, names, listed))
        # An escaped pattern names one table; unescaped, its wildcard matches others too.
        for pattern, want in (("v" + escape + "_people", ["v_people"]), ("peopl_", ["people"]),
                              ("v_p%", ["v_people"]), ("v" + escape + "%", [])):
            got = [r[2] for r in cur.tables(catalog="p", schema="ds1", table=pattern).fetchall()]
            c.expect(got == want, "pattern %r: %r" % (pattern, got))
        # Every name listed fits its SQL_MAX_*_NAME_LEN.
        limits = {0: pyodbc.SQL_MAX_CATALOG_NAME_LEN, 1: pyodbc.SQL_MAX_SCHEMA_NAME_LEN,
                  2: pyodbc.SQL_MAX_TABLE_NAME_LEN, 3: pyodbc.SQL_MAX_COLUMN_NAME_LEN}
        columns = cur.columns(catalog="alpha-proj", schema="sales", table="o%").fetchall()
        columns += cur.columns(catalog="p", schema="%", table="%").fetchall()
        for position, info in limits.items():
            longest = max(len(r[position].encode()) for r in columns)
            c.expect(0 < longest <= cn.getinfo(info), "name %d of %d bytes, limit %d" % (position, longest,
                                                                                       cn.getinfo(info)))


# SQL_CVT_ bits and the CONVERT keywords that name their type (ODBC 2 and ODBC 3 date-time names).
CONVERT_TARGETS = [(0x1, ("SQL_CHAR",)), (0x2, ("SQL_NUMERIC",)), (0x4, ("SQL_DECIMAL",)), (0x8, ("SQL_INTEGER",)),
                   (0x10, ("SQL_SMALLINT",)), (0x20, ("SQL_FLOAT",)), (0x40, ("SQL_REAL",)), (0x80, ("SQL_DOUBLE",)),
                   (0x100, ("SQL_VARCHAR",)), (0x800, ("SQL_VARBINARY",)), (0x1000, ("SQL_BIT",)),
                   (0x2000, ("SQL_TINYINT",)), (0x4000, ("SQL_BIGINT",)), (0x8000, ("SQL_DATE", "SQL_TYPE_DATE")),
                   (0x10000, ("SQL_TIME", "SQL_TYPE_TIME")), (0x20000, ("SQL_TIMESTAMP", "SQL_TYPE_TIMESTAMP")),
                   (0x800000, ("SQL_WVARCHAR",))]
SQL_TYPE_OF_KEYWORD = {"SQL_CHAR": 1, "SQL_NUMERIC": 2, "SQL_DECIMAL": 3, "SQL_INTEGER": 4, "SQL_SMALLINT": 5,
                       "SQL_FLOAT": 6, "SQL_REAL": 7, "SQL_DOUBLE": 8, "SQL_VARCHAR": 12, "SQL_VARBINARY": -3,
                       "SQL_BIT": -7, "SQL_TINYINT": -6, "SQL_BIGINT": -5, "SQL_DATE": 91, "SQL_TYPE_DATE": 91,
                       "SQL_TIME": 92, "SQL_TYPE_TIME": 92, "SQL_TIMESTAMP": 93, "SQL_TYPE_TIMESTAMP": 93,
                       "SQL_WVARCHAR": -9}
# SQL_CONVERT_* information type and a column of that type.
CONVERT_SOURCES = [(53, "c_int"), (55, "c_bool"), (59, "c_float"), (57, "c_date"), (66, "c_time"),
                   (67, "c_timestamp"), (69, "c_bytes"), (70, "c_string"), (126, "c_string"), (63, "c_numeric")]


def check_convert_masks_agree_with_the_escapes(c):
    """A conversion that SQL_CONVERT_* names is a CONVERT that the driver rewrites into a CAST to a
    type that SQLGetTypeInfo lists for the target's SQL type, and that the service runs."""
    import re
    for keys, version in (("", 3), (";UseWVarChar=1", 3), ("", 2), (";SQLDialect=0", 3)):
        dm, connection = c.manager(version, keys)
        statement = connection.statement()
        catalog(statement, "SQLGetTypeInfo", [0])
        names = {}
        for row in rows_by_name(statement):
            data_type = number(row["DATA_TYPE"])
            names.setdefault({9: 91, 10: 92, 11: 93}.get(data_type, data_type), set()).add(row["TYPE_NAME"])
        statement.close()
        functions = connection.get_info(48, "i")
        for info, column in CONVERT_SOURCES:
            mask = connection.get_info(info, "i")
            where = "ODBC %d%s, SQL_CONVERT %d" % (version, keys, info)
            c.expect(mask == 0 or functions & 1, "%s: conversions %#x without CONVERT" % (where, mask))
            for bit, keywords in CONVERT_TARGETS:
                taken = []
                for keyword in keywords:
                    text = "SELECT {fn CONVERT(%s, %s)} AS v FROM ds1.alltypes" % (column, keyword)
                    try:
                        taken.append((keyword, connection.native_sql(text), text))
                    except v.OdbcError:
                        pass
                if not mask & bit:
                    # The text does not tell the driver the source's type: what it takes beyond
                    # the mask is the service's to judge.
                    continue
                if not c.expect(taken, "%s: CONVERT to %s named and refused" % (where, keywords[0])):
                    continue
                keyword, native, text = taken[0]
                cast = re.search(r"CAST\(%s AS (\w+)\)" % column, native)
                c.expect(cast is not None and cast.group(1) in names.get(SQL_TYPE_OF_KEYWORD[keyword], ()),
                         "%s: %s became %r, types %r" % (where, keyword, native,
                                                         names.get(SQL_TYPE_OF_KEYWORD[keyword])))
                statement = connection.statement()
                statement.exec_direct(text)
                statement.fetch_all()
                statement.close()
        connection.close()
        dm.close()

# --- clients ------------------------------------------------------------------------------------

PERL = r'''
use DBI;
my $dbh = DBI->connect("dbi:ODBC:DSN=%s", "", "", {RaiseError => 1, PrintError => 0});
for my $t (@ARGV) {
  my ($ds, $table) = split /\./, $t;
  my $sth = $dbh->prepare("SELECT * FROM $ds.$table"); $sth->execute;
  my $info = $dbh->column_info("p", $ds, $table, undef)->fetchall_arrayref({});
  for my $i (0 .. $sth->{NUM_OF_FIELDS} - 1) {
    my $c = $info->[$i];
    print join("\t", $t, $sth->{NAME}[$i], $sth->{TYPE}[$i], $sth->{PRECISION}[$i], $sth->{SCALE}[$i] // "",
               $sth->{NULLABLE}[$i], $c->{COLUMN_NAME}, $c->{DATA_TYPE}, $c->{COLUMN_SIZE}, $c->{DECIMAL_DIGITS} // "",
               $c->{NUM_PREC_RADIX} // "", $c->{NULLABLE}), "\n";
  }
  $sth->finish;
}
''' % DSN


def decimal_size(size, radix):
    return int(math.floor(size * math.log10(2))) if radix == 2 else size


def check_clients_see_the_columns_the_catalog_lists(c):
    pyodbc = c.pyodbc
    with pyodbc.connect("DSN=%s" % DSN, autocommit=True) as cn:
        for dataset, table in TABLES:
            cur = cn.cursor()
            listed = cur.columns(catalog="p", schema=dataset, table=table).fetchall()
            cur.execute("SELECT * FROM %s.%s" % (dataset, table))
            for row, d in zip(listed, cur.description):
                # name, type code, display size, internal size, precision, scale, null_ok
                want = (row.column_name, decimal_size(row.column_size, row.num_prec_radix),
                        row.decimal_digits or 0, row.nullable == 1)
                got = (d[0], d[3], d[5], d[6])
                c.expect(got == want, "pyodbc %s.%s: description %r, columns %r" % (dataset, table, got, want))
            cur.fetchall()
    out = subprocess.run(["perl", "-e", PERL] + ["%s.%s" % t for t in TABLES], capture_output=True, text=True,
                         timeout=120)
    lines = [line.split("\t") for line in out.stdout.splitlines()]
    c.expect(out.returncode == 0 and len(lines) == 18 + 3 + 2 + 3 + len(SHAPE_FIELDS),
             "Perl DBI: %d lines %r" % (len(lines), out.stderr))
    for t, name, type_, precision, scale, nullable, c_name, c_type, c_size, c_digits, c_radix, c_nullable in lines:
        radix = int(c_radix) if c_radix else 0
        # DBD::ODBC gives a column of no NULLs as false, the empty text.
        want = (c_name, c_type, str(decimal_size(int(c_size), radix)), c_digits or "0", c_nullable)
        c.expect((name, type_, precision, scale or "0", nullable or "0") == want,
                 "Perl DBI %s: statement %r, column_info %r" % (t, (name, type_, precision, scale, nullable), want))


CHECKS = [check_columns_agree_with_result_descriptions, check_catalog_results_keep_their_declared_shapes,
          check_catalog_calls_again_on_one_statement, check_catalog_rows_in_row_arrays, check_sql_built_from_get_info,
          check_convert_masks_agree_with_the_escapes,
          check_clients_see_the_columns_the_catalog_lists]

if __name__ == "__main__":
    v.run_checks(CHECKS, DSN, Context, sys.argv[3:])
