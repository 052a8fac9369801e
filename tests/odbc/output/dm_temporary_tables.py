#!/usr/bin/python3
"""Results that the test driver caches in temporary tables, through unixODBC under a 16 MiB memory
budget: every row of a result that does not fit comes back equal to the generator's (checked row by
row and summed up in a digest), long values read in pieces by SQLGetData, swap files that never
show in the swap folder and are gone when the statement is, a client killed mid-fetch that leaves
nothing behind, and a full swap disk that is an error. Kept in memory only (strategy 1), results
that do not fit end in the memory error.

    dm_temporary_tables.py <driver library> <messages folder> <fixture file> <strategy> <encrypt>
                           [<swap disk limit in MiB>]

Exit code 0 passes, anything else fails.
"""
import ctypes
import datetime
import hashlib
import os
import signal
import subprocess
import sys
import tempfile

import pyodbc

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from dm_testdriver import (CONNECTION_STRING, SQL_C_CHAR, SQL_HANDLE_STMT, SQL_NO_DATA, SQL_NULL_DATA, SQL_SUCCESS,  # noqa: E402
                           SQL_SUCCESS_WITH_INFO, SQLLEN, Odbc, run)

CHILD = sys.argv[1] == "child"
STRATEGY, ENCRYPT = (2, "") if CHILD else (int(sys.argv[4]), sys.argv[5])
SWAP_LIMIT = int(sys.argv[6]) if len(sys.argv) > 6 else 0
SWAP_FOLDER = sys.argv[2] if CHILD else tempfile.mkdtemp(prefix="orvex-swap-")
ROWS, DOCUMENTS = 60000, 4000


# The test data store's generated cells (tests/common/testdatastore/Fixture.cpp).
def swapped_row(row):
    fraction = str(row % 1000000)
    return (row * 10, "r%dc1" % row, row + 0.5, row % 2 == 1,
            datetime.datetime(2026, 1, 2, 3, 4, 5, int((fraction + "000000")[:6])))


def document(row):
    unit = "r%dc1;" % row
    length = 100 + (row * 2654435761) % 3900
    return (unit * (length // len(unit) + 1))[:length]


def open_swap_files(pid="self"):
    """The descriptors of the process that are open on files of the swap folder."""
    folder = "/proc/%s/fd" % pid
    found = []
    for name in os.listdir(folder):
        try:
            if os.readlink(os.path.join(folder, name)).startswith(SWAP_FOLDER + "/"):
                found.append(name)
        except OSError:
            pass
    return found


def expect_folder_empty():
    assert os.listdir(SWAP_FOLDER) == [], os.listdir(SWAP_FOLDER)


def memory_error(error):
    return "could not be reserved within the memory limit" in str(error)


def check_rows_come_back_equal(connection):
    for table in ("swapped", "swapped_compressed"):
        cursor = connection.cursor()
        try:
            cursor.execute("SELECT n, label, amount, flag, at FROM " + table)
        except pyodbc.Error as e:
            # Kept in memory only, the rows do not fit the budget: a clean error.
            assert STRATEGY == 1 and memory_error(e), e
            continue
        assert STRATEGY != 1, "the rows fit in memory"
        # The swap files are open, private and without a name in the folder.
        assert open_swap_files(), "nothing was swapped"
        expect_folder_empty()
        digest = hashlib.sha256()
        seen = 0
        while True:
            batch = cursor.fetchmany(5000)
            if not batch:
                break
            for row in batch:
                expected = swapped_row(seen)
                assert tuple(row) == expected, (table, seen, tuple(row), expected)
                digest.update(repr(expected).encode())
                seen += 1
        assert seen == ROWS, seen
        print("%s: %d rows, sha256 %s" % (table, seen, digest.hexdigest()))
        cursor.close()
        assert open_swap_files() == [], open_swap_files()
    expect_folder_empty()


def check_long_values_in_pieces(connection):
    odbc = Odbc(CONNECTION_STRING)
    for table in ("documents", "documents_compressed"):
        if STRATEGY == 1:
            stmt = odbc.statement()
            assert odbc.execute(stmt, "SELECT id, doc FROM " + table) == -1
            assert memory_error(odbc.diags(SQL_HANDLE_STMT, stmt)), odbc.diags(SQL_HANDLE_STMT, stmt)
            odbc.free(stmt)
            continue
        stmt = odbc.query("SELECT id, doc FROM " + table)
        row = 0
        while odbc.lib.SQLFetch(stmt) != SQL_NO_DATA:
            value = b""
            length = SQLLEN()
            piece = ctypes.create_string_buffer(301)
            while True:
                rc = odbc.lib.SQLGetData(stmt, 2, SQL_C_CHAR, piece, len(piece), ctypes.byref(length))
                if rc == SQL_NO_DATA:
                    break
                assert rc in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO), odbc.diags(SQL_HANDLE_STMT, stmt)
                assert length.value != SQL_NULL_DATA
                value += piece.value
                if rc == SQL_SUCCESS:
                    break
            assert value.decode() == document(row), (table, row, len(value))
            row += 1
        assert row == DOCUMENTS, row
        # pyodbc reads each long value whole, in pieces of its own.
        cursor = connection.cursor()
        cursor.execute("SELECT id, doc FROM " + table)
        for row, (number, text) in enumerate(cursor.fetchall()):
            assert number == row * 10 and text == document(row), (table, row)
        cursor.close()
        odbc.free(stmt)
        assert open_swap_files() == []


def check_killed_client_leaves_nothing(connection):
    if STRATEGY == 1:
        return
    child = subprocess.Popen([sys.executable, os.path.abspath(__file__), "child", SWAP_FOLDER],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline().strip() == "fetching", "the client did not start fetching"
        assert open_swap_files(child.pid), "the client holds no swap file"
        expect_folder_empty()
    finally:
        child.send_signal(signal.SIGKILL)
        child.wait()
    assert child.returncode == -signal.SIGKILL, child.returncode
    expect_folder_empty()


def check_full_swap_disk_is_an_error(connection):
    cursor = connection.cursor()
    try:
        cursor.execute("SELECT n, label, amount, flag, at FROM swapped")
        raise AssertionError("the rows fit a swap disk of %d MiB" % SWAP_LIMIT)
    except pyodbc.Error as e:
        assert "swap disk limit has been reached" in str(e), e
        assert "DoFlushBlock" in str(e), e
    cursor.close()
    expect_folder_empty()
    # Rows that fit in memory still come back.
    cursor = connection.cursor()
    cursor.execute("SELECT n, label FROM few")
    assert [tuple(r) for r in cursor.fetchall()] == [(row * 10, "r%dc1" % row) for row in range(10)]


def child():
    """A client that keeps a swapped result open until it is killed."""
    cursor = pyodbc.connect(CONNECTION_STRING, autocommit=True).cursor()
    cursor.execute("SELECT n, label, amount, flag, at FROM swapped")
    cursor.fetchmany(1000)
    print("fetching", flush=True)
    sys.stdin.readline()


if __name__ == "__main__":
    if CHILD:
        child()
        sys.exit(0)
    settings = (("MemoryManagerStrategy", STRATEGY), ("MemoryManagerMemoryLimit", 16), ("SWAPFILEPATH", SWAP_FOLDER),
                ("EncryptSwapFile", ENCRYPT), ("MemoryManagerSwapDiskLimit", SWAP_LIMIT))
    cases = (check_full_swap_disk_is_an_error,) if SWAP_LIMIT else (
        check_rows_come_back_equal, check_long_values_in_pieces, check_killed_client_leaves_nothing)
    try:
        code = run(cases, lambda text: pyodbc.connect(text, autocommit=True), (AssertionError, pyodbc.Error),
                   "orvex-temporary-tables-", settings)
        expect_folder_empty()
    finally:
        os.rmdir(SWAP_FOLDER)
    sys.exit(code)
