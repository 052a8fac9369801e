#!/usr/bin/python3
"""Runs the test driver through a real driver manager with a private odbcinst.ini and odbc.ini.

    dm_test.py <case> <driver library> <messages folder> <fixture file>

Cases: isql, iusql, pyodbc, pyodbc_cancel (cursor.cancel() from a watchdog thread while rows are
read), iodbctest (iODBC runtime). Exit code 0 passes, anything else fails.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

DSN = "orvextest"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Setup:
    def __init__(self, driver, messages, fixture, threading=0):
        if not os.path.isfile(driver):
            fail("the test driver library is missing: " + driver)
        self.folder = tempfile.mkdtemp(prefix="orvex-dm-")
        with open(os.path.join(self.folder, "odbcinst.ini"), "w") as f:
            f.write("[OrvexTest]\nDescription = Test driver\nDriver = %s\nThreading = %d\n" % (driver, threading))
        with open(os.path.join(self.folder, "odbc.ini"), "w") as f:
            f.write("[%s]\nDriver = OrvexTest\nDescription = Test data source\n" % DSN)
        with open(os.path.join(self.folder, "orvex.ini"), "w") as f:
            f.write("[Driver]\nERRORMESSAGESPATH=%s\n" % messages)
        self.env = dict(os.environ)
        self.env.update({
            "HOME": self.folder,
            "ORVEXINI": os.path.join(self.folder, "orvex.ini"),
            "ORVEX_TEST_FIXTURE": fixture,
        })

    def unixodbc(self):
        env = dict(self.env)
        env.update({"ODBCSYSINI": self.folder, "ODBCINSTINI": "odbcinst.ini",
                    "ODBCINI": os.path.join(self.folder, "odbc.ini")})
        return env

    def iodbc(self):
        # iodbctest carries the iODBC manager inside its own executable, where neither the
        # symbol probe nor the stack walk can see it: the setting names the manager.
        with open(os.path.join(self.folder, "orvex.ini"), "a") as f:
            f.write("OverrideDM=iODBC\n")
        env = dict(self.env)
        env.update({"ODBCINSTINI": os.path.join(self.folder, "odbcinst.ini"),
                    "ODBCINI": os.path.join(self.folder, "odbc.ini")})
        env.pop("ODBCSYSINI", None)
        return env

    def close(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def run(command, env, stdin):
    done = subprocess.run(command, env=env, input=stdin.encode("utf-8"), stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=120)
    return done.returncode, done.stdout.decode("utf-8", "replace")


def case_isql(setup, program):
    if shutil.which(program) is None:
        fail(program + " is not installed (package unixodbc)")
    env = setup.unixodbc()
    # Connect, an update with its row count, an error with its SQLSTATE, the column names.
    code, out = run([program, "-v", "-b", DSN, "tester", "secret"], env,
                    "UPDATE people SET name = 'x'\nSELECT * FROM missing\n")
    print(out)
    if "SQLRowCount returns 3" not in out:
        fail(program + ": no row count of the update")
    # isql shows the SQLSTATE (S0002 for its ODBC 2 environment), iusql only the message.
    if "Table missing does not exist" not in out or (program == "isql" and "42S02" not in out and "S0002" not in out):
        fail(program + ": the scripted error did not arrive")
    code, out = run([program, "-v", "-b", "-c", DSN, "tester", "secret"], env, "SELECT id, name FROM people\n")
    print(out)
    if not re.search(r"\bid\b.*\bname\b", out, re.DOTALL):
        fail(program + ": the column names are missing")
    if re.search(r"\balpha\b", out) and re.search(r"\bbeta\b", out):
        return
    fail(program + ": the rows are missing")


def case_pyodbc(setup):
    env = setup.unixodbc()
    script = r'''
import pyodbc, sys
c = pyodbc.connect("DSN=%s;UID=tester;PWD=secret", autocommit=True)
cur = c.cursor()
cur.execute("UPDATE people SET name = 'x'")
assert cur.rowcount == 3, cur.rowcount
try:
    cur.execute("SELECT * FROM missing")
    raise SystemExit("no error")
except pyodbc.Error as e:
    assert e.args[0] == "42S02", e.args
cur.execute("SELECT id, name FROM people")
print("description", [d[0] for d in cur.description])
assert [d[0] for d in cur.description] == ["id", "name"], cur.description
try:
    rows = cur.fetchall()
except pyodbc.Error as e:
    print("fetch failed", e.args)
    sys.exit(3)
print("rows", rows)
assert [tuple(r) for r in rows] == [(1, "alpha"), (2, "beta"), (3, None)], rows
''' % DSN
    done = subprocess.run(["/usr/bin/python3", "-c", script], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=120)
    out = done.stdout.decode("utf-8", "replace")
    print(out)
    if done.returncode != 0:
        fail("pyodbc case failed")


def case_pyodbc_cancel(setup):
    """A watchdog thread cancels the cursor while the main thread reads rows (pyodbc reads every cell
    with SQLGetData): each cancel returns, and a read either goes on or fails with HY008."""
    script = r'''
import pyodbc, threading, time
c = pyodbc.connect("DSN=%s;UID=tester;PWD=secret", autocommit=True)
cur = c.cursor()
done = threading.Event()
progress = [0]
def watchdog():
    seen = -1
    while not done.is_set():
        if progress[0] != seen:
            seen = progress[0]
            cur.cancel()
        time.sleep(0)
watcher = threading.Thread(target=watchdog)
watcher.start()
cancelled = rows = 0
try:
    for _ in range(3000):
        try:
            cur.execute("SELECT n, label FROM big")
            for _ in range(100):
                if cur.fetchone() is None:
                    break
                rows += 1
                progress[0] += 1
        except pyodbc.Error as e:
            assert e.args[0] in ("HY008", "HY010"), e.args
            cancelled += 1
            progress[0] += 1
finally:
    done.set()
    watcher.join()
print("rows", rows, "cancelled", cancelled)
assert rows > 0
''' % DSN
    try:
        done = subprocess.run(["/usr/bin/python3", "-c", script], env=setup.unixodbc(), stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=120)
    except subprocess.TimeoutExpired:
        fail("pyodbc: the cancelling thread and the reading thread blocked each other")
    print(done.stdout.decode("utf-8", "replace"))
    if done.returncode != 0:
        fail("pyodbc cancel case failed")


def case_iodbctest(setup):
    if shutil.which("iodbctest") is None:
        fail("iodbctest is not installed (package iodbc)")
    env = setup.iodbc()
    code, out = run(["iodbctest", "DSN=%s;UID=tester;PWD=secret" % DSN], env,
                    "UPDATE people SET name = 'x'\nSELECT id, name FROM people\nquit\n")
    print(out)
    if "Driver:" not in out and "Driver Name" not in out and "connected" not in out.lower():
        fail("iodbctest did not connect")
    if not re.search(r"\bid\b.*\bname\b", out, re.DOTALL):
        fail("iodbctest: the column names are missing")
    if re.search(r"\balpha\b", out):
        return
    fail("iodbctest: the rows are missing")


def main():
    if len(sys.argv) != 5:
        fail(__doc__)
    case, driver, messages, fixture = sys.argv[1:]
    # Below level 3 unixODBC's own SQLCancel is not synchronised with a call running on the
    # statement (both threads free the manager's records: double frees, lost records), so the
    # cancel case runs at the manager's default level; cancels in the middle of a call are
    # tested with the library loaded directly.
    setup = Setup(driver, messages, fixture, 3 if case == "pyodbc_cancel" else 0)
    try:
        if case in ("isql", "iusql"):
            case_isql(setup, case)
        elif case == "pyodbc":
            case_pyodbc(setup)
        elif case == "pyodbc_cancel":
            case_pyodbc_cancel(setup)
        elif case == "iodbctest":
            case_iodbctest(setup)
        else:
            fail("unknown case " + case)
    finally:
        setup.close()
    print("PASS")


if __name__ == "__main__":
    main()
