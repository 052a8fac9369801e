#!/usr/bin/python3
"""Parameters of the test driver through unixODBC (libodbc), by ctypes: arrays of parameter sets
with status and processed counts, output and input-output parameters, data-at-execution values.
The fixture's echo statements return the values the data store received.

    dm_params.py <driver library> <messages folder> <fixture file>

Exit code 0 passes, anything else fails.
"""
import ctypes
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from dm_testdriver import (SQL_C_CHAR, SQL_C_WCHAR, SQL_DATA_AT_EXEC, SQL_ERROR, SQL_HANDLE_STMT,  # noqa: E402
                           SQL_NEED_DATA, SQL_NTS, SQL_NULL_DATA, SQL_PARAM_INPUT, SQL_PARAM_INPUT_OUTPUT,
                           SQL_PARAM_OUTPUT, SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQLLEN, SQLULEN, expect,
                           pointer_to, run)

SQL_C_SLONG, SQL_C_BINARY, SQL_C_DOUBLE = -16, -2, 8
SQL_CHAR, SQL_VARCHAR, SQL_WVARCHAR, SQL_INTEGER, SQL_VARBINARY, SQL_DOUBLE = 1, 12, -9, 4, -3, 8
SQL_ATTR_PARAM_BIND_TYPE, SQL_ATTR_PARAM_BIND_OFFSET_PTR, SQL_ATTR_PARAMSET_SIZE = 18, 17, 22
SQL_ATTR_PARAM_OPERATION_PTR, SQL_ATTR_PARAM_STATUS_PTR, SQL_ATTR_PARAMS_PROCESSED_PTR = 19, 20, 21
SQL_PARAM_PROCEED, SQL_PARAM_IGNORE = 0, 1
PARAM_SUCCESS, PARAM_ERROR, PARAM_UNUSED = 0, 5, 7


def len_data_at_exec(length):
    return -100 - length


def arrays_with_status_and_an_ignored_and_a_failed_set(odbc):
    # Four sets, column-wise; set 2 is ignored, so the data store's set 2 is application row 3, which fails.
    status = (ctypes.c_ushort * 4)()
    operations = (ctypes.c_ushort * 4)(SQL_PARAM_PROCEED, SQL_PARAM_IGNORE, SQL_PARAM_PROCEED, SQL_PARAM_PROCEED)
    processed = SQLULEN(99)
    stmt = odbc.statement([(SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(4)),
                           (SQL_ATTR_PARAM_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p)),
                           (SQL_ATTR_PARAM_OPERATION_PTR, ctypes.cast(operations, ctypes.c_void_p)),
                           (SQL_ATTR_PARAMS_PROCESSED_PTR, pointer_to(processed))])
    ids = (ctypes.c_int * 4)(10, 20, 30, 40)
    names = (ctypes.c_char * 8 * 4)()
    for i, name in enumerate((b"a", b"bb", b"ccc", b"dddd")):
        names[i].value = name
    lengths = (SQLLEN * 4)(SQL_NTS, SQL_NTS, 3, SQL_NULL_DATA)
    odbc.bind(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, ids, 0, None)
    odbc.bind(stmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 8, names, 8, lengths)
    rc = odbc.execute(stmt, "INSERT INTO pairs VALUES (?, ?)")
    diags = odbc.diags(SQL_HANDLE_STMT, stmt)
    expect(rc == SQL_SUCCESS_WITH_INFO, "execute: %d %s" % (rc, diags))
    expect(list(status) == [PARAM_SUCCESS, PARAM_UNUSED, PARAM_ERROR, PARAM_SUCCESS], "statuses %s" % list(status))
    expect(processed.value == 4, "processed %d" % processed.value)
    expect([d[:2] for d in diags] == [("23000", 3)], "one error, on row 3: %s" % diags)
    rows = odbc.rows(stmt)
    expect(rows == [("10", "a"), ("30", "ccc"), ("40", None)], "received %s" % rows)
    odbc.free(stmt)


class Pair(ctypes.Structure):
    _fields_ = [("id", ctypes.c_int), ("id_ind", SQLLEN), ("name", ctypes.c_char * 6), ("name_len", SQLLEN)]


def row_wise_arrays_with_a_bind_offset(odbc):
    records = (Pair * 3)()
    for i, (value, name) in enumerate(((0, b""), (7, b"seven"), (8, b"eight"))):
        records[i].id, records[i].name, records[i].name_len = value, name, len(name)
    offset = SQLLEN(ctypes.sizeof(Pair))
    status = (ctypes.c_ushort * 2)()
    stmt = odbc.statement([(SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(2)),
                           (SQL_ATTR_PARAM_BIND_TYPE, ctypes.c_void_p(ctypes.sizeof(Pair))),
                           (SQL_ATTR_PARAM_BIND_OFFSET_PTR, pointer_to(offset)),
                           (SQL_ATTR_PARAM_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p))])
    first = records[0]
    odbc.bind(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, ctypes.byref(first, Pair.id.offset), 0,
              ctypes.byref(first, Pair.id_ind.offset))
    odbc.bind(stmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 6, ctypes.byref(first, Pair.name.offset), 6,
              ctypes.byref(first, Pair.name_len.offset))
    rc = odbc.execute(stmt, "SELECT ?, ?")
    expect(rc == SQL_SUCCESS, "execute: %d %s" % (rc, odbc.diags(SQL_HANDLE_STMT, stmt)))
    expect(list(status) == [PARAM_SUCCESS, PARAM_SUCCESS], "statuses %s" % list(status))
    rows = odbc.rows(stmt)
    expect(rows == [("7", "seven"), ("8", "eight")], "received %s" % rows)
    odbc.free(stmt)


def output_and_input_output_parameters_written_back(odbc):
    # Parameter 2 (input-output) comes back as "out<set>", parameter 3 (output) as NULL.
    status = (ctypes.c_ushort * 2)()
    stmt = odbc.statement([(SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(2)),
                           (SQL_ATTR_PARAM_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p))])
    ids = (ctypes.c_int * 2)(1, 2)
    texts = (ctypes.c_char * 8 * 2)()
    texts[0].value, texts[1].value = b"in1", b"in22"
    text_len = (SQLLEN * 2)(SQL_NTS, SQL_NTS)
    outs = (ctypes.c_int * 2)(-5, -5)
    out_ind = (SQLLEN * 2)(0, 0)
    odbc.bind(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, ids, 0, None)
    odbc.bind(stmt, 2, SQL_PARAM_INPUT_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 8, texts, 8, text_len)
    odbc.bind(stmt, 3, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, outs, 0, out_ind)
    rc = odbc.execute(stmt, "{CALL outputs(?, ?, ?)}")
    expect(rc == SQL_SUCCESS, "execute: %d %s" % (rc, odbc.diags(SQL_HANDLE_STMT, stmt)))
    expect([texts[0].value, texts[1].value] == [b"out1", b"out2"], "outputs %s" % [texts[0].value, texts[1].value])
    expect(list(text_len) == [4, 4], "lengths %s" % list(text_len))
    expect(list(out_ind) == [SQL_NULL_DATA, SQL_NULL_DATA] and list(outs) == [-5, -5], "NULL outputs %s" % list(out_ind))
    rows = odbc.rows(stmt)
    expect(rows == [("1", "in1"), ("2", "in22")], "the data store received %s" % rows)
    odbc.free(stmt)


def output_truncated_and_null_without_indicator(odbc):
    # One set: parameter 2 truncated into 4 bytes (01004, full length 4), parameter 3 NULL without an
    # indicator (22002): the only set fails.
    status = (ctypes.c_ushort * 1)()
    stmt = odbc.statement([(SQL_ATTR_PARAM_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p))])
    ident = ctypes.c_int(1)
    text = ctypes.create_string_buffer(b"abc", 4)
    text_len = SQLLEN(SQL_NTS)
    out = ctypes.c_int(0)
    odbc.bind(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, ctypes.byref(ident), 0, None)
    odbc.bind(stmt, 2, SQL_PARAM_INPUT_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 8, text, 4, ctypes.byref(text_len))
    odbc.bind(stmt, 3, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, ctypes.byref(out), 0, None)
    rc = odbc.execute(stmt, "{CALL outputs(?, ?, ?)}")
    diags = odbc.diags(SQL_HANDLE_STMT, stmt)
    expect(rc == SQL_ERROR, "execute: %d %s" % (rc, diags))
    states = [d[:3] for d in diags]
    expect(("01004", 1, 2) in states and ("22002", 1, 3) in states, "diagnostics %s" % diags)
    expect(text.value == b"out" and text_len.value == 4, "truncated output %r %d" % (text.value, text_len.value))
    expect(list(status) == [PARAM_ERROR], "status %s" % list(status))
    odbc.free(stmt)


def put_data_pieces(odbc, stmt, pieces):
    token = ctypes.c_void_p()
    rc = odbc.lib.SQLParamData(stmt, ctypes.byref(token))
    seen = []
    while rc == SQL_NEED_DATA:
        seen.append(token.value)
        for piece, length in pieces[token.value].pop(0):
            put = odbc.lib.SQLPutData(stmt, piece, length)
            expect(put == SQL_SUCCESS, "SQLPutData: %d %s" % (put, odbc.diags(SQL_HANDLE_STMT, stmt)))
        rc = odbc.lib.SQLParamData(stmt, ctypes.byref(token))
    return rc, seen


def data_at_execution_in_pieces_arrives_whole(odbc):
    # Two data-at-execution parameters over two sets: character text in pieces and 100000 bytes
    # of binary data; parameter 1 is asked for in rows 1 and 2, then parameter 2.
    stmt = odbc.statement([(SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(2))])
    lengths = (SQLLEN * 2)(len_data_at_exec(0), SQL_DATA_AT_EXEC)
    blob_lengths = (SQLLEN * 2)(SQL_DATA_AT_EXEC, SQL_DATA_AT_EXEC)
    odbc.bind(stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 100, ctypes.c_void_p(1), 0, lengths)
    odbc.bind(stmt, 2, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY, 200000, ctypes.c_void_p(2), 0, blob_lengths)
    blob = bytes(range(256)) * 390 + b"\x00" * 160
    blob_buffer = ctypes.create_string_buffer(blob, len(blob))
    pieces = {1: [[(b"Hello, ", 7), (b"world", SQL_NTS)], [(None, 0)]],
              2: [[(blob_buffer, 60000), (ctypes.byref(blob_buffer, 60000), len(blob) - 60000)], [(None, SQL_NULL_DATA)]]}
    rc = odbc.execute(stmt, "SELECT ?, ?")
    expect(rc == SQL_NEED_DATA, "execute: %d %s" % (rc, odbc.diags(SQL_HANDLE_STMT, stmt)))
    rc, seen = put_data_pieces(odbc, stmt, pieces)
    expect(rc == SQL_SUCCESS, "last SQLParamData: %d %s" % (rc, odbc.diags(SQL_HANDLE_STMT, stmt)))
    expect(seen == [1, 1, 2, 2], "tokens %s" % seen)
    rows = odbc.rows(stmt)
    expect(rows[0][0] == "Hello, world" and rows[1][0] == "", "texts %s" % [r[0] for r in rows])
    expect(rows[0][1] == blob.hex().upper() and rows[1][1] is None, "the binary value arrived changed")
    odbc.free(stmt)


# Data-at-execution values of one parameter through "SELECT ?": C type, SQL type, column size, the
# pieces as (bytes or None, length or indicator), and the echoed text or the SQLSTATE of the piece
# that fails. (unixODBC itself refuses SQL_NULL_DATA after a piece.)
WIDE = "Grüße, Köln".encode("utf-16-le")
DATA_AT_EXECUTION_CASES = [
    ("integer converted by the driver", SQL_C_SLONG, SQL_INTEGER, 0, [(ctypes.c_int(-42), 0)], "-42"),
    ("integer text converted by the driver", SQL_C_CHAR, SQL_INTEGER, 0, [(b"123", SQL_NTS)], "123"),
    ("double NULL", SQL_C_DOUBLE, SQL_DOUBLE, 0, [(None, SQL_NULL_DATA)], None),
    ("integer default", SQL_C_SLONG, SQL_INTEGER, 0, [(None, -5)], None),
    ("second piece of an integer", SQL_C_SLONG, SQL_INTEGER, 0, [(ctypes.c_int(1), 0), (ctypes.c_int(2), 0)], "HY019"),
    ("hexadecimal text to binary in pieces", SQL_C_CHAR, SQL_VARBINARY, 10, [(b"4865", 4), (b"6C6c6F", SQL_NTS)],
     "48656C6C6F"),
    ("wide text to narrow text in pieces", SQL_C_WCHAR, SQL_VARCHAR, 40, [(WIDE[:8], 8), (WIDE[8:], len(WIDE) - 8)],
     "Grüße, Köln"),
    ("text after NULL", SQL_C_CHAR, SQL_VARCHAR, 10, [(None, SQL_NULL_DATA), (b"x", 1)], "HY020"),
    ("bad length", SQL_C_CHAR, SQL_VARCHAR, 10, [(b"x", -4)], "HY090"),
    ("null pointer with a length", SQL_C_CHAR, SQL_VARCHAR, 10, [(None, 3)], "HY009"),
    ("text past the column size", SQL_C_CHAR, SQL_VARCHAR, 5, [(b"abc", 3), (b"def", 3)], "22001"),
    ("wide text past the column size", SQL_C_WCHAR, SQL_VARCHAR, 4, [(WIDE[:10], 10)], "22001"),
    ("integer into text", SQL_C_SLONG, SQL_VARCHAR, 10, [(ctypes.c_int(12345), 0)], "12345"),
]


def data_at_execution_conversions(odbc):
    failures = []
    for name, c_type, sql_type, size, pieces, expected in DATA_AT_EXECUTION_CASES:
        stmt = odbc.statement()
        length = SQLLEN(len_data_at_exec(0))
        odbc.bind(stmt, 1, SQL_PARAM_INPUT, c_type, sql_type, size, ctypes.c_void_p(1), 0, ctypes.byref(length))
        rc = odbc.execute(stmt, "SELECT ?")
        token = ctypes.c_void_p()
        outcome = None
        if rc != SQL_NEED_DATA or odbc.lib.SQLParamData(stmt, ctypes.byref(token)) != SQL_NEED_DATA:
            outcome = "no need for data: %d" % rc
        for data, size_or_indicator in pieces:
            if outcome is not None:
                break
            pointer = ctypes.cast(ctypes.pointer(data), ctypes.c_void_p) if isinstance(data, ctypes.c_int) else data
            if odbc.lib.SQLPutData(stmt, pointer, size_or_indicator) != SQL_SUCCESS:
                outcome = odbc.diags(SQL_HANDLE_STMT, stmt)[0][0]
        if outcome is None:
            rc = odbc.lib.SQLParamData(stmt, ctypes.byref(token))
            outcome = odbc.rows(stmt)[0][0] if rc == SQL_SUCCESS else "%d %s" % (rc, odbc.diags(SQL_HANDLE_STMT, stmt))
        if outcome != expected:
            failures.append("%s: %r, expected %r" % (name, outcome, expected))
        odbc.free(stmt)
    expect(not failures, "\n  ".join([""] + failures))


def data_at_execution_order_and_processed_count(odbc):
    # Three rows, row 2 ignored; parameters 1 and 2 are converted by the driver, parameter 3 is
    # pushed: all of parameter 1, then parameter 2, then parameter 3. The processed counter names
    # the application row each time.
    operations = (ctypes.c_ushort * 3)(SQL_PARAM_PROCEED, SQL_PARAM_IGNORE, SQL_PARAM_PROCEED)
    processed = SQLULEN(0)
    stmt = odbc.statement([(SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(3)),
                           (SQL_ATTR_PARAM_OPERATION_PTR, ctypes.cast(operations, ctypes.c_void_p)),
                           (SQL_ATTR_PARAMS_PROCESSED_PTR, pointer_to(processed))])
    lengths = [(SQLLEN * 3)(SQL_DATA_AT_EXEC, SQL_DATA_AT_EXEC, SQL_DATA_AT_EXEC) for _ in range(3)]
    odbc.bind(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, ctypes.c_void_p(1), 0, lengths[0])
    odbc.bind(stmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_DOUBLE, 0, ctypes.c_void_p(2), 0, lengths[1])
    odbc.bind(stmt, 3, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, ctypes.c_void_p(3), 0, lengths[2])
    rc = odbc.execute(stmt, "SELECT ?, ?, ?")
    expect(rc == SQL_NEED_DATA, "execute %d %s" % (rc, odbc.diags(SQL_HANDLE_STMT, stmt)))
    values = {1: [ctypes.c_int(10), ctypes.c_int(30)], 2: [b"1.5", b"3.5"], 3: [b"one", b"three"]}
    seen = []
    token = ctypes.c_void_p()
    rc = odbc.lib.SQLParamData(stmt, ctypes.byref(token))
    while rc == SQL_NEED_DATA:
        seen.append((token.value, processed.value))
        value = values[token.value].pop(0)
        pointer = ctypes.cast(ctypes.pointer(value), ctypes.c_void_p) if isinstance(value, ctypes.c_int) else value
        put = odbc.lib.SQLPutData(stmt, pointer, 0 if isinstance(value, ctypes.c_int) else len(value))
        expect(put == SQL_SUCCESS, "put %d %s" % (put, odbc.diags(SQL_HANDLE_STMT, stmt)))
        rc = odbc.lib.SQLParamData(stmt, ctypes.byref(token))
    expect(rc == SQL_SUCCESS, "last SQLParamData %d %s" % (rc, odbc.diags(SQL_HANDLE_STMT, stmt)))
    expect(seen == [(1, 1), (1, 3), (2, 1), (2, 3), (3, 1), (3, 3)], "asked for %s" % seen)
    rows = odbc.rows(stmt)
    expect(rows == [("10", "1.5", "one"), ("30", "3.5", "three")], "received %s" % rows)
    odbc.free(stmt)


# The data store asks for the pushed values in its own order (the fixture's "stream" lines), two
# rows of one parameter: the rows asked for, the params-processed counts shown, and the echo or
# the SQLSTATE of the SQLParamData that fails.
STREAMING_CASES = [
    ("set 2 first: row 1 is asked for and dropped", "SELECT ? /* streamed */", [(1, 1), (1, 2)], [(None,), ("two",)]),
    ("set 1 after set 2", "SELECT ? /* streamed out of order */", [(1, 1), (1, 2)], "HY000"),
    ("a set that does not exist", "SELECT ? /* streamed past the sets */", [], "HY000"),
]


def streaming_data_at_execution(odbc):
    failures = []
    for name, sql, expected_asks, expected in STREAMING_CASES:
        processed = SQLULEN(0)
        stmt = odbc.statement([(SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(2)),
                               (SQL_ATTR_PARAMS_PROCESSED_PTR, pointer_to(processed))])
        lengths = (SQLLEN * 2)(SQL_DATA_AT_EXEC, SQL_DATA_AT_EXEC)
        odbc.bind(stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, ctypes.c_void_p(1), 0, lengths)
        rc = odbc.execute(stmt, sql)
        asks = []
        token = ctypes.c_void_p()
        while rc == SQL_NEED_DATA:
            rc = odbc.lib.SQLParamData(stmt, ctypes.byref(token))
            if rc != SQL_NEED_DATA:
                break
            asks.append((token.value, processed.value))
            value = (b"one", b"two")[processed.value - 1]
            odbc.lib.SQLPutData(stmt, value, len(value))
        if rc == SQL_SUCCESS:
            outcome = odbc.rows(stmt)
        else:
            diags = odbc.diags(SQL_HANDLE_STMT, stmt)
            outcome = diags[0][0] if diags else "rc %d" % rc
        if (asks, outcome) != (expected_asks, expected):
            failures.append("%s: asked %s, gave %r" % (name, asks, outcome))
        odbc.free(stmt)
    expect(not failures, "\n  ".join([""] + failures))


def pushed_values_reach_the_data_store_in_chunks(odbc):
    # The echo gives the sizes of the chunks a pushed value arrived in: a piece longer than the
    # chunk size is cut, an empty piece is one empty chunk.
    cases = [("one piece of 100000 bytes", SQL_C_BINARY, SQL_VARBINARY, [(b"\x01" * 100000, 100000)], "65532,34468"),
             ("three text pieces", SQL_C_CHAR, SQL_VARCHAR, [(b"ab", 2), (b"", 0), (b"cd", 2)], "2,0,2")]
    failures = []
    for name, c_type, sql_type, pieces, expected in cases:
        stmt = odbc.statement()
        length = SQLLEN(len_data_at_exec(0))
        odbc.bind(stmt, 1, SQL_PARAM_INPUT, c_type, sql_type, 200000, ctypes.c_void_p(1), 0, ctypes.byref(length))
        rc = odbc.execute(stmt, "SELECT ? /* chunks */")
        token = ctypes.c_void_p()
        rc = odbc.lib.SQLParamData(stmt, ctypes.byref(token)) if rc == SQL_NEED_DATA else rc
        for data, size in pieces:
            odbc.lib.SQLPutData(stmt, data, size)
        rc = odbc.lib.SQLParamData(stmt, ctypes.byref(token))
        received = None
        if rc == SQL_SUCCESS and odbc.lib.SQLFetch(stmt) == SQL_SUCCESS:
            buffer = ctypes.create_string_buffer(64)
            size = SQLLEN()
            odbc.lib.SQLGetData(stmt, 1, SQL_C_BINARY, buffer, 64, ctypes.byref(size))
            received = buffer.raw[:size.value].decode()
        if received != expected:
            failures.append("%s: %r (%d %s)" % (name, received, rc, odbc.diags(SQL_HANDLE_STMT, stmt)))
        odbc.free(stmt)
    expect(not failures, "\n  ".join([""] + failures))


if __name__ == "__main__":
    sys.exit(run((arrays_with_status_and_an_ignored_and_a_failed_set, row_wise_arrays_with_a_bind_offset,
                  output_and_input_output_parameters_written_back, output_truncated_and_null_without_indicator,
                  data_at_execution_in_pieces_arrives_whole, data_at_execution_conversions,
                  data_at_execution_order_and_processed_count, streaming_data_at_execution,
                  pushed_values_reach_the_data_store_in_chunks), prefix="orvex-params-dm-"))
