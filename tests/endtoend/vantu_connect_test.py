#!/usr/bin/python3
"""Connects to the warehouse driver through unixODBC (pyodbc and isql) with a private odbcinst.ini,
odbc.ini and driver configuration. The connect reads and checks every setting and ends at the
authentication: each case expects its SQLSTATE and message, and the driver never crashes. The
data-source entry holds many keys before the driver's own, which are read all the same.
The logs of a LogLevel 6 connect are searched for the key text, a secret.

    vantu_connect_test.py <driver library> <messages folder>
"""
import glob
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

SECRET = "Key-9q4Zt7-SecretValue"
# An encrypted companion is a secret too.
ENC_SECRET = "Enc-3h8Wd2-SecretValue"
DSN = "vantutest"


CASES = [
    # (extra connection-string keys, SQLSTATE, text the message must hold)
    # The key text is neither JSON nor a file that opens: the JSON error is reported.
    ("", "28000", "The JSON text could not be parsed"),
    ("RefreshToken_Enc=" + ENC_SECRET, "28000", "The JSON text could not be parsed"),
    # The token endpoint is a closed loopback port: the refresh grant is sent and fails there.
    ("Catalog=;OAuthMechanism=1;ClientId=c;ClientSecret=s;RefreshToken=r;"
     "PrivateServiceConnectUris=corvanta=https://corvanta.localhost:1,oauth2=https://oauth2.localhost:1,"
     "iamcredentials=https://iamcredentials.localhost:1,sts=https://sts.localhost:1,read_api=corvantastorage.localhost:1",
     "08S01", "The link to https://oauth2.localhost:1"),
    ("OAuthMechanism=5", "28000", "Impersonated service account keyfiles are not accepted"),
    ("OAuthMechanism=9", "28000", "9"),
    ("JobCreationMode=9", "HY000", "Invalid connection property value given for JobCreationMode."),
    ("DefaultDataset=a:b:c:d", "HY000", "Invalid format for DefaultDataset property was provided."),
    ("PrivateServiceConnectUris=corvanta=http://corvanta.localhost", "HY000", "http://corvanta.localhost"),
    ("TrustedCerts=relative/ca.pem", "HY000", "relative/ca.pem"),
    ("TrustedCerts=/dev/zero", "HY000", "The trusted certificate file could not be loaded."),
    ("QueryProperties=a=1,a=2", "HY000", "a"),
    # A proxy port past the 16 bits of a port is refused with the value.
    ("ProxyHost=proxy.localhost;ProxyPort=70000", "HY000", "the value is too large: 70000"),
    # A key that the settings check requires is named as missing.
    ("ProxyHost=proxy.localhost", "08001", "missing or were not accepted: {[ProxyPort]}"),
]


def main():
    driver, messages = sys.argv[1], sys.argv[2]
    # The entry's own keys come after 600 others whose names fill more than the first buffers that the
    # installer library is asked to fill with the key names.
    keys = {"Filler_key_number_%04d" % i: str(i) for i in range(600)}
    keys.update({"Catalog": "dsnproject", "OAuthMechanism": "0", "KeyFile": SECRET})
    setup = v.Setup(driver, messages, DSN, keys, log_level=6)
    try:
        run(setup.env(), setup.logs)
    finally:
        setup.remove()
    print("PASS")


def run(env, logs):
    script = r'''
import json, pyodbc, sys
results = []
for extra in json.loads(sys.argv[1]):
    text = "DSN=%s;KeyFile=%s" + (";" + extra if extra else "")
    try:
        pyodbc.connect(text, autocommit=True)
        results.append(["connected", ""])
    except pyodbc.Error as e:
        results.append([e.args[0], e.args[1]])
print(json.dumps(results))
''' % (DSN, SECRET)
    # The results come on standard output; a sanitizer runtime may write to the error stream.
    done = subprocess.run(["/usr/bin/python3", "-c", script, json.dumps([c[0] for c in CASES])], env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=240)
    out = done.stdout.decode("utf-8", "replace")
    errors = done.stderr.decode("utf-8", "replace")
    if done.returncode != 0 or not out.strip():
        v.fail("pyodbc run ended with %d:\n%s\n%s" % (done.returncode, out, errors))
    results = json.loads(out.strip().splitlines()[-1])
    for (extra, state, text), (got_state, message) in zip(CASES, results):
        print("%-60s -> %s %s" % (extra or "(DSN only)", got_state, message))
        if got_state != state or text not in message:
            v.fail("'%s': expected %s with '%s'" % (extra, state, text))
        if "[Orvex]" not in message:
            v.fail("'%s': the message does not come from the message files: %s" % (extra, message))

    # isql shows the same refusal and ends with an error code.
    if shutil.which("isql"):
        done = subprocess.run(["isql", "-v", DSN], env=env, input=b"", stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=120)
        out = done.stdout.decode("utf-8", "replace")
        print(out)
        if done.returncode == 0 or "28000" not in out:
            v.fail("isql: the connect was not refused with 28000")

    # The connection logs exist under LogPath, numbered, and never hold the secret.
    files = glob.glob(os.path.join(logs, "*"))
    if not any("_connection_0" in os.path.basename(f) for f in files):
        v.fail("no connection log numbered 0 in " + str(files))
    for path in files:
        with open(path, "rb") as f:
            body = f.read().decode("utf-8", "replace")
        for secret in (SECRET, ENC_SECRET):
            if secret in body:
                v.fail("a secret appears in " + path)
    if not any("Reading setting: KeyFile (22) Value: ***" in open(p, "rb").read().decode("utf-8", "replace")
               for p in files):
        v.fail("no log shows the key setting masked")


if __name__ == "__main__":
    main()
