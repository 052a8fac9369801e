"""Explicitly allocated application descriptors and SQLCopyDesc through unixODBC and iODBC, against the
stand-in. An explicit APD that a statement is still sending data-at-execution values through can be neither
freed nor changed (HY010) in any of the three states of the exchange: the values sent go on, the rows
are those of the values, and the descriptor, still the statement's APD, is freed once the statement
has them. None of the statement's other descriptors (own or explicit ARD, IPD, IRD) can be changed
either until the data is in, and then each takes the change as it would have before. An explicit ARD
shared by two statements fills the buffers of both; freed, it leaves both with their implicit ARDs,
whose columns are unbound. A copy of a bound ARD fetches into the same buffers on another statement;
a copy onto an IRD gives HY016, and one from the IRD of a statement with no result HY007. A column
left unbound between two fetches of a result by a descriptor field (a null data pointer, a type
field set even to the value it has) is neither written nor refused by the next fetch, SQLGetData
reads it, and a data pointer set again binds it for the fetch after. SQLColAttribute gives the count
of columns for any column number.

    vantu_descriptors_test.py <driver library> <messages folder>
"""
import ctypes
import sys

import vantu_dm as v

failures = []
SQL_ATTR_APP_ROW_DESC, SQL_ATTR_IMP_ROW_DESC, SQL_ATTR_IMP_PARAM_DESC = 10010, 10012, 10013
SQL_DESC_OCTET_LENGTH, SQL_DESC_COUNT, SQL_DESC_ARRAY_STATUS_PTR, SQL_UNBIND = 1013, 1001, 21, 2
PEOPLE = "SELECT id FROM ds1.people ORDER BY id"
# Chen is row 3; the second parameter picks row 5.
BY_NAME_OR_ID = b"SELECT id FROM ds1.people WHERE name = ? OR id = ? ORDER BY id"


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def managers(run):
    """(name, library, connection string) of each driver manager."""
    iodbc = v.connection_string(run, driver=sys.argv[1])
    return (("unixODBC", None, v.connection_string(run, dsn="vantu")), ("iODBC", "libiodbc.so.2", iodbc))


def open_manager(library, text):
    dm = v.DriverManager(library)
    h = ctypes.c_void_p
    for name, args in {"SQLCopyDesc": [h, h],
                       "SQLSetDescRec": [h, ctypes.c_short, ctypes.c_short, ctypes.c_short, v.SQLLEN, ctypes.c_short,
                                         ctypes.c_short, h, ctypes.POINTER(v.SQLLEN), ctypes.POINTER(v.SQLLEN)],
                       "SQLGetDescField": [h, ctypes.c_short, ctypes.c_short, h, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
                       }.items():
        getattr(dm.lib, name).argtypes = args
        getattr(dm.lib, name).restype = ctypes.c_short
    return dm, dm.connect(text)


def descriptor_attr(statement, attribute):
    out = ctypes.c_void_p()
    statement.call("SQLGetStmtAttr", attribute, ctypes.byref(out), 0, None)
    return out.value


def states(dm, handle_type, handle):
    return [record[0] for record in dm.diag(handle_type, handle)]


def ids_bound(statement, value):
    """The ids of the result, each read from the bound buffer `value` after its fetch."""
    out = []
    while statement.call("SQLFetch") != v.SQL_NO_DATA:
        out.append(value.value)
    statement.reset()
    return out


def awaiting_data(dm, connection, stage, explicit=(v.SQL_ATTR_APP_PARAM_DESC,)):
    """A statement sending the name of BY_NAME_OR_ID at execution, with explicit application
    descriptors for the attributes in `explicit` (else its own), brought to the stage: after
    SQLExecDirect asked for data, after SQLParamData named the parameter, after a first piece was
    sent. (statement, its four descriptors by attribute, the pieces left, the bound values); the
    descriptors are read before the statement refuses SQLGetStmtAttr."""
    statement = connection.statement()
    for attribute in explicit:
        statement.set_attr(attribute, dm.alloc(v.SQL_HANDLE_DESC, connection.dbc))
    descriptors = {attribute: ctypes.c_void_p(descriptor_attr(statement, attribute)) for attribute in (
        v.SQL_ATTR_APP_PARAM_DESC, SQL_ATTR_APP_ROW_DESC, SQL_ATTR_IMP_PARAM_DESC, SQL_ATTR_IMP_ROW_DESC)}
    at_exec, five, five_length = v.SQLLEN(v.SQL_DATA_AT_EXEC), ctypes.c_int(5), v.SQLLEN(4)
    statement.call("SQLBindParameter", 1, v.SQL_PARAM_INPUT, v.SQL_C_CHAR, v.SQL_VARCHAR, 10, 0,
                   ctypes.c_void_p(1), 0, ctypes.byref(at_exec))
    statement.call("SQLBindParameter", 2, v.SQL_PARAM_INPUT, v.SQL_C_SLONG, v.SQL_INTEGER, 0, 0,
                   ctypes.cast(ctypes.byref(five), ctypes.c_void_p), 4, ctypes.byref(five_length))
    lib = dm.lib
    token = ctypes.c_void_p()
    check(lib.SQLExecDirect(statement.h, BY_NAME_OR_ID, v.SQL_NTS) == v.SQL_NEED_DATA, stage + ": no data asked")
    pieces = [b"Ch", b"en"]
    if stage != "executed":
        check(lib.SQLParamData(statement.h, ctypes.byref(token)) == v.SQL_NEED_DATA, stage + ": no parameter")
    if stage == "piece sent":
        check(lib.SQLPutData(statement.h, pieces.pop(0), 2) == v.SQL_SUCCESS, stage + ": first piece")
    return statement, descriptors, pieces, [at_exec, five, five_length]


def send_the_rest(dm, statement, stage, pieces, where):
    """Sends the pieces left; the rows must be those of the values."""
    lib = dm.lib
    token = ctypes.c_void_p()
    if stage == "executed":
        check(lib.SQLParamData(statement.h, ctypes.byref(token)) == v.SQL_NEED_DATA, where + ": no parameter")
    for piece in pieces:
        check(lib.SQLPutData(statement.h, piece, len(piece)) == v.SQL_SUCCESS, where + ": a later piece")
    rc = lib.SQLParamData(statement.h, ctypes.byref(token))
    check(rc == v.SQL_SUCCESS, "%s: the last SQLParamData returned %d %s" % (
        where, rc, dm.diag(v.SQL_HANDLE_STMT, statement.h)))
    if rc == v.SQL_SUCCESS:
        rows = [int(row[0]) for row in statement.fetch_all()]
        check(rows == [3, 5], "%s: rows %r" % (where, rows))
    statement.reset()


STAGES = ("executed", "parameter named", "piece sent")


def freed_while_awaiting_data(run):
    # iODBC lets go of its own handle of a descriptor whose free failed, so the refused descriptor
    # is looked at again through unixODBC only.
    for manager, library, text in managers(run):
        keeps_handle = library is None
        for stage in STAGES:
            dm, connection = open_manager(library, text)
            where = "%s, %s" % (manager, stage)
            statement, descriptors, pieces, kept = awaiting_data(dm, connection, stage)
            apd = descriptors[v.SQL_ATTR_APP_PARAM_DESC]
            rc = dm.lib.SQLFreeHandle(v.SQL_HANDLE_DESC, apd)
            check(rc == v.SQL_ERROR, "%s: free while data is awaited returned %d" % (where, rc))
            if keeps_handle and rc == v.SQL_ERROR:
                refused = states(dm, v.SQL_HANDLE_DESC, apd)
                check("HY010" in refused, "%s: the refused free posted %r" % (where, refused))
            send_the_rest(dm, statement, stage, pieces, where)
            if keeps_handle:
                check(descriptor_attr(statement, v.SQL_ATTR_APP_PARAM_DESC) == apd.value, where + ": the APD changed")
                check(dm.lib.SQLFreeHandle(v.SQL_HANDLE_DESC, apd) == v.SQL_SUCCESS, where + ": free once the data is in")
                check(descriptor_attr(statement, v.SQL_ATTR_APP_PARAM_DESC) not in (None, apd.value),
                      where + ": still the freed APD")
            statement.close()
            connection.close()
            dm.close()


# The descriptors of a statement awaiting data that a change is tried on: (name, attribute, explicit).
CHANGED = (("explicit APD", v.SQL_ATTR_APP_PARAM_DESC, True), ("own APD", v.SQL_ATTR_APP_PARAM_DESC, False),
           ("explicit ARD", SQL_ATTR_APP_ROW_DESC, True), ("own ARD", SQL_ATTR_APP_ROW_DESC, False),
           ("IPD", SQL_ATTR_IMP_PARAM_DESC, False), ("IRD", SQL_ATTR_IMP_ROW_DESC, False))
# The changes tried, and the SQLSTATE each gives an IRD when no data is awaited (None: it succeeds).
CHANGES = (("count", "HY016"), ("record", "HY016"), ("copy", "HY016"), ("status array", None))


def changed_while_awaiting_data(run):
    """A descriptor of the statement changed instead of freed: its count, a record, a copy onto it, its
    array status pointer."""
    for manager, library, text in managers(run):
        for change, on_ird in CHANGES:
            for stage in STAGES:
                for name, attribute, explicit in CHANGED:
                    changed_while_awaiting(manager, library, text, change, stage, name, attribute, explicit,
                                           on_ird if attribute == SQL_ATTR_IMP_ROW_DESC else None)


def change_descriptor(dm, other, handle, change, statuses):
    if change == "count":
        return dm.lib.SQLSetDescField(handle, 0, SQL_DESC_COUNT, ctypes.c_void_p(0), 0)
    if change == "record":
        # 4: SQL_C_LONG and SQL_INTEGER alike.
        return dm.lib.SQLSetDescRec(handle, 1, 4, 0, 4, 0, 0, None, None, None)
    if change == "copy":
        return dm.lib.SQLCopyDesc(descriptor_attr(other, v.SQL_ATTR_APP_PARAM_DESC), handle)
    return dm.lib.SQLSetDescField(handle, 0, SQL_DESC_ARRAY_STATUS_PTR,
                                  ctypes.cast(statuses, ctypes.c_void_p), 0)


def changed_while_awaiting(manager, library, text, change, stage, name, attribute, explicit, afterwards):
    # kept: the bound values, which live until the exchange ends.
    dm, connection = open_manager(library, text)
    where = "%s, %s, %s, %s" % (manager, change, stage, name)
    statement, descriptors, pieces, kept = awaiting_data(dm, connection, stage, (attribute,) if explicit else ())
    handle = descriptors[attribute]
    other = connection.statement()
    statuses = (ctypes.c_ushort * 4)()
    rc = change_descriptor(dm, other, handle, change, statuses)
    refused = states(dm, v.SQL_HANDLE_DESC, handle) if rc == v.SQL_ERROR else []
    check("HY010" in refused, "%s: the change returned %d %r" % (where, rc, refused))
    send_the_rest(dm, statement, stage, pieces, where)
    rc = change_descriptor(dm, other, handle, change, statuses)
    now = states(dm, v.SQL_HANDLE_DESC, handle) if rc == v.SQL_ERROR else []
    if afterwards is None:
        check(rc == v.SQL_SUCCESS, "%s: the change once the data is in returned %d %r" % (where, rc, now))
    else:
        check(afterwards in now, "%s: the change once the data is in returned %d %r" % (where, rc, now))
    other.close()
    statement.close()
    connection.close()
    dm.close()


def shared_then_freed(run):
    for manager, library, text in managers(run):
        dm, connection = open_manager(library, text)
        first, second = connection.statement(), connection.statement()
        implicit = [descriptor_attr(s, SQL_ATTR_APP_ROW_DESC) for s in (first, second)]
        ard = dm.alloc(v.SQL_HANDLE_DESC, connection.dbc)
        value, indicator = ctypes.c_int(), v.SQLLEN()
        dm.check(dm.lib.SQLSetDescRec(ard, 1, v.SQL_C_SLONG, 0, 4, 0, 0,
                                      ctypes.cast(ctypes.byref(value), ctypes.c_void_p), ctypes.byref(indicator),
                                      ctypes.byref(indicator)), v.SQL_HANDLE_DESC, ard, "SQLSetDescRec")
        for s in (first, second):
            s.set_attr(SQL_ATTR_APP_ROW_DESC, ard)
        first.exec_direct(PEOPLE)
        second.exec_direct("SELECT id * 10 FROM ds1.people ORDER BY id")
        got = []
        for s in (first, second):
            s.call("SQLFetch")
            got.append(value.value)
        check(got == [1, 10], "%s: shared ARD fetched %r" % (manager, got))
        check(dm.lib.SQLFreeHandle(v.SQL_HANDLE_DESC, ard) == v.SQL_SUCCESS, manager + ": free of the shared ARD")
        now = [descriptor_attr(s, SQL_ATTR_APP_ROW_DESC) for s in (first, second)]
        check(now == implicit, "%s: ARDs after the free %r, implicit %r" % (manager, now, implicit))
        value.value = -7
        for s in (first, second):
            s.call("SQLFetch")
        check(value.value == -7, "%s: an unbound column was written: %d" % (manager, value.value))
        check(first.fetch_all() == [("3",), ("4",), ("5",)], manager + ": the rows after the free")
        for s in (first, second):
            s.close()
        connection.close()
        dm.close()


def unbound_between_fetches(run):
    """Column 1 of a result, bound, is left unbound between two fetches through a descriptor field,
    then bound again by its data pointer alone."""
    ways = (("data pointer null", v.SQL_DESC_DATA_PTR, None),
            ("precision set to what it is", v.SQL_DESC_PRECISION, ctypes.c_void_p(0)),
            ("octet length changed", SQL_DESC_OCTET_LENGTH, ctypes.c_void_p(8)))
    for manager, library, text in managers(run):
        dm, connection = open_manager(library, text)
        statement = connection.statement()
        ard = descriptor_attr(statement, SQL_ATTR_APP_ROW_DESC)
        for name, field, value in ways:
            where = "%s, %s" % (manager, name)
            first, first_length, second, second_length = ctypes.c_int(), v.SQLLEN(), ctypes.c_int(), v.SQLLEN()
            statement.call("SQLBindCol", 1, v.SQL_C_SLONG, ctypes.cast(ctypes.byref(first), ctypes.c_void_p), 4,
                           ctypes.byref(first_length))
            statement.call("SQLBindCol", 2, v.SQL_C_SLONG, ctypes.cast(ctypes.byref(second), ctypes.c_void_p), 4,
                           ctypes.byref(second_length))
            statement.exec_direct("SELECT id, id * 10 FROM ds1.people ORDER BY id")
            statement.call("SQLFetch")
            check((first.value, second.value) == (1, 10), "%s: row 1 %r" % (where, (first.value, second.value)))
            dm.check(dm.lib.SQLSetDescField(ard, 1, field, value, 0), v.SQL_HANDLE_DESC, ard, "SQLSetDescField")
            first.value, first_length.value = -7, -7
            rc = dm.lib.SQLFetch(statement.h)
            check(rc == v.SQL_SUCCESS, "%s: the fetch after the unbinding returned %d %s" % (
                where, rc, dm.diag(v.SQL_HANDLE_STMT, statement.h)))
            check((first.value, first_length.value, second.value) == (-7, -7, 20),
                  "%s: row 2 %r" % (where, (first.value, first_length.value, second.value)))
            if rc == v.SQL_SUCCESS:
                got, got_length = ctypes.c_longlong(), v.SQLLEN()
                statement.call("SQLGetData", 1, v.SQL_C_SBIGINT, ctypes.cast(ctypes.byref(got), ctypes.c_void_p), 8,
                               ctypes.byref(got_length))
                check(got.value == 2, "%s: SQLGetData of the unbound column gave %d" % (where, got.value))
            dm.check(dm.lib.SQLSetDescField(ard, 1, v.SQL_DESC_DATA_PTR,
                                            ctypes.cast(ctypes.byref(first), ctypes.c_void_p), 0),
                     v.SQL_HANDLE_DESC, ard, "SQLSetDescField")
            statement.call("SQLFetch")
            check((first.value, second.value) == (3, 30), "%s: row 3 %r" % (where, (first.value, second.value)))
            statement.call("SQLFreeStmt", SQL_UNBIND)
            statement.reset()
        statement.close()
        connection.close()
        dm.close()


def count_whatever_the_column(run):
    """SQL_DESC_COUNT through SQLColAttribute, whose column number it ignores, against the IRD's count
    and SQLNumResultCols."""
    for manager, library, text in managers(run):
        dm, connection = open_manager(library, text)
        statement = connection.statement()
        statement.exec_direct("SELECT id, name FROM ds1.people ORDER BY id")
        ird = descriptor_attr(statement, SQL_ATTR_IMP_ROW_DESC)
        count = ctypes.c_short()
        dm.check(dm.lib.SQLGetDescField(ird, 0, SQL_DESC_COUNT, ctypes.byref(count), 0, None), v.SQL_HANDLE_DESC, ird,
                 "SQLGetDescField")
        check((count.value, statement.num_result_cols()) == (2, 2), "%s: count %d" % (manager, count.value))
        for column in (0, 1, 2, 3):
            value = v.SQLLEN(-1)
            rc = dm.lib.SQLColAttribute(statement.h, column, SQL_DESC_COUNT, None, 0, None, ctypes.byref(value))
            check((rc, value.value) == (v.SQL_SUCCESS, 2), "%s: SQLColAttribute of column %d returned %d, %d %s" % (
                manager, column, rc, value.value, dm.diag(v.SQL_HANDLE_STMT, statement.h)))
        statement.close()
        connection.close()
        dm.close()


def copies(run):
    for manager, library, text in managers(run):
        dm, connection = open_manager(library, text)
        source, target, idle = connection.statement(), connection.statement(), connection.statement()
        value, indicator = ctypes.c_int(), v.SQLLEN()
        source.call("SQLBindCol", 1, v.SQL_C_SLONG, ctypes.cast(ctypes.byref(value), ctypes.c_void_p), 4,
                    ctypes.byref(indicator))
        rc = dm.lib.SQLCopyDesc(descriptor_attr(source, SQL_ATTR_APP_ROW_DESC),
                                descriptor_attr(target, SQL_ATTR_APP_ROW_DESC))
        check(rc == v.SQL_SUCCESS, "%s: ARD to ARD returned %d" % (manager, rc))
        target.exec_direct(PEOPLE)
        check(ids_bound(target, value) == [1, 2, 3, 4, 5], manager + ": rows through the copied ARD")
        source.exec_direct(PEOPLE)
        ird = descriptor_attr(target, SQL_ATTR_IMP_ROW_DESC)
        rc = dm.lib.SQLCopyDesc(descriptor_attr(source, SQL_ATTR_APP_ROW_DESC), ird)
        check(rc == v.SQL_ERROR and "HY016" in states(dm, v.SQL_HANDLE_DESC, ird),
              "%s: copy onto an IRD returned %d %s" % (manager, rc, dm.diag(v.SQL_HANDLE_DESC, ird)))
        ard = descriptor_attr(target, SQL_ATTR_APP_ROW_DESC)
        rc = dm.lib.SQLCopyDesc(descriptor_attr(idle, SQL_ATTR_IMP_ROW_DESC), ard)
        check(rc == v.SQL_ERROR and "HY007" in states(dm, v.SQL_HANDLE_DESC, ard),
              "%s: copy from an IRD without a result returned %d %s" % (manager, rc, dm.diag(v.SQL_HANDLE_DESC, ard)))
        # The IRD of an update (a result without columns) copies as no records.
        idle.prepare("UPDATE ds1.people SET name = name WHERE id = 0")
        rc = dm.lib.SQLCopyDesc(descriptor_attr(idle, SQL_ATTR_IMP_ROW_DESC), ard)
        count = ctypes.c_short(-1)
        dm.lib.SQLGetDescField(ard, 0, SQL_DESC_COUNT, ctypes.byref(count), 0, None)
        check(rc == v.SQL_SUCCESS and count.value == 0, "%s: copy from the IRD of an update returned %d, count %d %s"
              % (manager, rc, count.value, dm.diag(v.SQL_HANDLE_DESC, ard)))
        for s in (source, target, idle):
            s.close()
        connection.close()
        dm.close()


def main():
    v.main([freed_while_awaiting_data, changed_while_awaiting_data, shared_then_freed, unbound_between_fetches,
            count_whatever_the_column, copies], check, failures)


if __name__ == "__main__":
    main()
