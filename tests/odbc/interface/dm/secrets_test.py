#!/usr/bin/python3
"""Connects the test driver through unixODBC with secrets at LogLevel 6 and the trace on, then
searches every log and trace file: no secret value may appear, and the trace must show the settings.

    secrets_test.py <driver library> <messages folder> <fixture file>
"""
import os
import shutil
import subprocess
import sys
import tempfile

DSN = "orvexsecret"
# Distinctive values: any hit in a log is a leak.
SECRETS = {
    "PWD": "Pw-7f3Kq9-SecretValue",
    "AccessToken": "Tok-2b8Xr1-SecretValue",
    "ApiKey": "Key-5d4Lm6-SecretValue",
}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    if len(sys.argv) != 4:
        fail(__doc__)
    driver, messages, fixture = sys.argv[1:]
    if not os.path.isfile(driver):
        fail("the test driver library is missing: " + driver)
    folder = tempfile.mkdtemp(prefix="orvex-secrets-")
    try:
        run(folder, driver, messages, fixture)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("PASS")


def run(folder, driver, messages, fixture):
    logs = os.path.join(folder, "logs")
    os.mkdir(logs)
    with open(os.path.join(folder, "odbcinst.ini"), "w") as f:
        f.write("[OrvexTest]\nDriver = %s\nThreading = 0\n" % driver)
    with open(os.path.join(folder, "odbc.ini"), "w") as f:
        f.write("[%s]\nDriver = OrvexTest\nUID = tester\n" % DSN)
        for key, value in SECRETS.items():
            f.write("%s = %s\n" % (key, value))
    with open(os.path.join(folder, "orvex.ini"), "w") as f:
        f.write("[Driver]\nERRORMESSAGESPATH=%s\nLogLevel=6\nLogPath=%s\n" % (messages, logs))
    env = dict(os.environ)
    env.update({"HOME": folder, "ORVEXINI": os.path.join(folder, "orvex.ini"), "ORVEX_TEST_FIXTURE": fixture,
                "ODBCSYSINI": folder, "ODBCINSTINI": "odbcinst.ini", "ODBCINI": os.path.join(folder, "odbc.ini"),
                "TR4CE": "9:" + os.path.join(logs, "trace.log")})
    secrets = ";".join("%s=%s" % item for item in SECRETS.items())
    script = r'''
import pyodbc, sys
for text in sys.argv[1:]:
    c = pyodbc.connect(text, autocommit=True)
    rows = c.cursor().execute("SELECT id, name FROM people").fetchall()
    assert len(rows) == 3, rows
    c.close()
'''
    # By connection string alone, and by the DSN that holds the same secrets.
    done = subprocess.run(["/usr/bin/python3", "-c", script, "DRIVER={OrvexTest};UID=tester;" + secrets,
                           "DSN=%s" % DSN], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    out = done.stdout.decode("utf-8", "replace")
    print(out)
    if done.returncode != 0:
        fail("connecting or querying failed")
    for value in SECRETS.values():
        if value in out:
            fail("a secret reached the output: " + value)
    written = 0
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if root == folder:
                continue  # the ini files hold the secrets on purpose
            with open(path, "rb") as f:
                data = f.read()
            written += len(data)
            print("%s: %d bytes" % (os.path.relpath(path, folder), len(data)))
            for value in SECRETS.values():
                if value.encode("utf-8") in data or value.encode("utf-16-le") in data:
                    line = next(l for l in data.decode("utf-8", "replace").splitlines() if value in l)
                    fail("%s leaks %s in: %s" % (name, value, line))
    # The test driver keeps its driver log in memory; its log lines reach the trace file, which must
    # show the masked settings of both connections so that a clean search means something.
    trace = os.path.join(logs, "trace.log")
    if written == 0 or not os.path.isfile(trace):
        fail("no log or trace was written")
    with open(trace, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for shown in ('ConnString setting: "PWD" = "***"', 'setting: "AccessToken" = "***"', "LoadFromOdbcIni"):
        if shown not in text:
            fail("the trace lacks the line " + shown)


if __name__ == "__main__":
    main()
