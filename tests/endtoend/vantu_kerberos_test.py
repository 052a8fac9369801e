#!/usr/bin/python3
"""Connects to the warehouse driver through isql again and again with a shim preloaded that logs every
dlopen call: the driver manager opens the driver each time, and nothing opens the GSS-API library,
since the warehouse driver never asks for Kerberos credentials.

    vantu_kerberos_test.py <driver library> <messages folder> <dlopen-logging shim>
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

DSN = "vantukrb"
ROUNDS = 5


def main():
    driver, messages, shim = sys.argv[1], sys.argv[2], sys.argv[3]
    run = v.start_standin()
    setup = None
    try:
        setup = v.Setup(driver, messages, DSN, v.standin_keys(run))
        log = os.path.join(setup.folder, "dlopen.log")
        env = setup.env()
        env["ORVEX_DLOPEN_LOG"] = log
        env["LD_PRELOAD"] = ":".join(p for p in (env.get("LD_PRELOAD", ""), shim) if p)
        for round_ in range(ROUNDS):
            done = subprocess.run(["isql", "-v", DSN], env=env, input=b"SELECT name FROM ds1.people WHERE id = 2\n",
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
            out = done.stdout.decode("utf-8", "replace")
            if done.returncode != 0 or "Connected!" not in out or "1 rows fetched" not in out:
                v.fail("round %d: isql does not connect and query: %s" % (round_, out))
        with open(log) as f:
            opened = f.read().splitlines()
        if sum(1 for name in opened if name.endswith(os.path.basename(driver))) < ROUNDS:
            v.fail("the shim did not see the driver opened in every round: %s" % opened)
        gss = [name for name in opened if "gssapi" in name]
        if gss:
            v.fail("the GSS-API library was opened: %s" % gss)
    finally:
        run.stop()
        if setup:
            setup.remove()
    print("PASS")


if __name__ == "__main__":
    main()
