#!/usr/bin/python3
"""The driver support as the warehouse driver uses it, through unixODBC (pyodbc), one process per case
so that every case starts the driver afresh:

- logs: where the connection log goes when the logging keys come from the connection string, the
  data-source entry, the driver configuration file or nowhere; the file names, mode 0600, rotation by
  size and count, the user-and-process prefix;
- the product-identity file beside a copy of the library: a good one renames the logs and the
  configuration file and changes the product lines; a corrupt, foreign, truncated or clear-text one is
  refused with a warning in the logs, and the driver goes on with its built-in identity;
- the proxy on the wire (the stand-in's CONNECT proxy with Basic authentication): the connection's
  keys win over the driver-wide keys, which win over HTTP_PROXY; the proxy sees the credentials of the
  source that won, and none when that source names none; without any of them the proxy variables
  that libcurl reads itself are used; an https proxy is reached over TLS; no log at the finest level
  and no error shows the proxy's password.

    ds_driver_test.py <driver library> <messages folder> <identity-file writer>
"""
import base64
import glob
import json
import os
import random
import re
import shutil
import stat
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SERVICE = os.path.normpath(os.path.join(HERE, "..", "..", "service"))
sys.path.insert(0, SERVICE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "endtoend")))

import client  # noqa: E402

DRIVER_LOG = "yondarcorvantaodbcdriver.log"
CONNECTION_LOG = "yondarcorvantaodbcdriver_connection_0.log"
# The key text is neither JSON nor a file: every connect of the log and identity cases ends there.
REFUSED = ("28000", "The JSON text could not be parsed")
SQL = "SELECT id, name FROM ds1.people ORDER BY id"
PROXY_SECRET = "Px-7781-Secret"
PROXY_VARIABLES = ("HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy", "no_proxy")

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)
        print("  FAIL: " + message)


def worker():
    """One SQLDriverConnect (and, when asked, one query) on one connection handle through unixODBC; the
    outcome as JSON on standard output."""
    import vantu_dm
    job = json.load(sys.stdin)
    try:
        odbc = vantu_dm.Odbc(job["connect"])
    except vantu_dm.OdbcError as e:
        print(json.dumps({"state": e.state, "message": e.text}))
        return
    out = {"state": "connected"}
    if job.get("query"):
        try:
            odbc.execute(job["query"])
            out["rows"] = 0
            while odbc.fetch():
                out["rows"] += 1
        except vantu_dm.OdbcError as e:
            out = {"state": "query " + e.state, "message": e.text}
    odbc.close()
    print(json.dumps(out))


def run_client(env, cwd, text, query=None):
    done = subprocess.run(["/usr/bin/python3", os.path.abspath(__file__), "--worker"], env=env, cwd=cwd,
                          input=json.dumps({"connect": text, "query": query}).encode("utf-8"),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=240)
    out = done.stdout.decode("utf-8", "replace").strip()
    errors = done.stderr.decode("utf-8", "replace")
    if done.returncode != 0 or not out:
        return {"state": "ended %d" % done.returncode, "message": errors[-3000:]}
    result = json.loads(out.splitlines()[-1])
    result["errors"] = errors
    return result


class Case:
    """A folder with a private odbcinst.ini (naming the given library), odbc.ini and driver configuration."""

    def __init__(self, top, name, driver, messages, dsn="", config="", variable="ORVEXYONDARCORVANTAODBCINI",
                 config_name="orvex.yondarcorvantaodbc.ini"):
        self.folder = os.path.join(top, name)
        os.makedirs(self.folder)
        self.work = self.dir("work")
        with open(os.path.join(self.folder, "odbcinst.ini"), "w") as f:
            f.write("[Corvanta]\nDriver = %s\nThreading = 0\n" % driver)
        with open(os.path.join(self.folder, "odbc.ini"), "w") as f:
            f.write("[dsn]\nDriver = Corvanta\nCatalog = p\nOAuthMechanism = 0\nKeyFile = not-a-key\n" + dsn)
        self.env = {k: v for k, v in os.environ.items() if k not in PROXY_VARIABLES}
        self.env.update({"HOME": self.folder, "ODBCSYSINI": self.folder, "ODBCINSTINI": "odbcinst.ini",
                         "ODBCINI": os.path.join(self.folder, "odbc.ini")})
        self.env.pop("ORVEXYONDARCORVANTAODBCINI", None)
        self.config = "[Driver]\nERRORMESSAGESPATH=%s\n%s" % (messages, config)
        if variable:
            path = os.path.join(self.folder, config_name)
            with open(path, "w") as f:
                f.write(self.config)
            self.env[variable] = path

    def dir(self, name):
        path = os.path.join(self.folder, name)
        os.makedirs(path, exist_ok=True)
        return path

    def connect(self, text="", query=None):
        return run_client(self.env, self.work, "DSN=dsn" + (";" + text if text else ""), query)

    def files(self):
        """Every file below the case folder that looks like a log: {path relative to the folder: mode}."""
        found = {}
        for path in glob.glob(os.path.join(self.folder, "**", "*.log"), recursive=True):
            found[os.path.relpath(path, self.folder)] = stat.S_IMODE(os.stat(path).st_mode)
        return found


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8", "replace")


def expect_refused(name, got):
    check(got["state"] == REFUSED[0] and REFUSED[1] in got.get("message", ""),
          "%s: the connect should end at the key text, got %s %r" % (name, got["state"], got.get("message", "")[-400:]))


def connect_and_list(name, case, keys=""):
    """Connects with the keys, expects the key-file refusal and returns the case's log files."""
    got = case.connect(keys)
    expect_refused(name, got)
    names = sorted(case.files())
    print("  %-34s -> %s" % (name, names))
    return names


# --- where the logs go ----------------------------------------------------------------------------
# Logs made from the process-wide settings carry the user-and-process prefix unless the driver
# configuration switches it off; a connection log starts there and moves where the connection's own
# logging keys say when it connects, with the prefix only when they ask for it.
PREFIX = r"[^_/]+_\d+_"


def logs(top, driver, messages):
    print("logs")
    level = "LogLevel=6;LogPath=%s"
    driver_log = (PREFIX + re.escape(DRIVER_LOG), True)
    rebuilt = (re.escape(CONNECTION_LOG), True)
    process_connection = (PREFIX + re.escape(CONNECTION_LOG), False)
    cases = [
        # (name, connection-string keys, data-source entry, driver configuration, {folder: [(name pattern,
        # product lines expected)]}); the folders are those of the case: conn, dsn, config, work (the
        # client's working directory, ".").
        ("connection string wins", level % "{conn}", "LogLevel=6\nLogPath={dsn}\n", "LogLevel=6\nLogPath={config}\n",
         {"conn": [rebuilt], "config": [driver_log, process_connection]}),
        ("data-source entry", "", "LogLevel=6\nLogPath={dsn}\n", "LogLevel=6\nLogPath={config}\n",
         {"dsn": [rebuilt], "config": [driver_log, process_connection]}),
        ("driver configuration", "", "", "LogLevel=6\nLogPath={config}\n", {"config": [driver_log, process_connection]}),
        ("driver configuration, no prefix", "", "", "LogLevel=6\nLogPath={config}\nUseLogPrefix=0\n",
         {"config": [(re.escape(DRIVER_LOG), True), (re.escape(CONNECTION_LOG), False)]}),
        # A connection that names a level keeps its log in "." unless it names a folder too.
        ("built-in folder", "LogLevel=6", "", "LogLevel=6\nLogPath={config}\n",
         {"work": [rebuilt], "config": [driver_log, process_connection]}),
        ("level only from the connection", "LogLevel=debug;LogPath={conn}", "", "LogPath={config}\n",
         {"conn": [rebuilt]}),
        ("built-in level", "", "", "LogPath={config}\n", {}),
    ]
    for name, keys, dsn, config, expected in cases:
        slug = "logs-" + re.sub(r"\W+", "-", name)
        folders = {k: os.path.join(top, slug, k) for k in ("conn", "dsn", "config", "work")}
        case = Case(top, slug, driver, messages, dsn=dsn.format(**folders), config=config.format(**folders))
        for k in ("conn", "dsn", "config"):
            case.dir(k)
        got = case.connect(keys.format(**folders))
        expect_refused(name, got)
        have = case.files()
        print("  %-34s -> %s" % (name, sorted(have)))
        unmatched = dict(have)
        for folder, patterns in expected.items():
            for pattern, product_lines in patterns:
                match = [p for p in unmatched if os.path.dirname(p) == folder and
                         re.fullmatch(pattern, os.path.basename(p))]
                check(len(match) == 1, "%s: no single file %s/%s in %s" % (name, folder, pattern, sorted(have)))
                for path in match:
                    del unmatched[path]
                    body = read(os.path.join(case.folder, path))
                    check(not product_lines or ("Vendor name: Orvex" in body and "Driver is read-only" in body),
                          "%s: no product lines in %s" % (name, path))
        check(not unmatched, "%s: unexpected log files %s" % (name, sorted(unmatched)))
        for path, mode in have.items():
            check(mode == 0o600, "%s: %s has mode %o" % (name, path, mode))
        for path in have:
            if path.endswith(CONNECTION_LOG):
                check("KeyFile" in read(os.path.join(case.folder, path)), "%s: the connect did not log into %s" %
                      (name, path))

    # Rotation by size and count, and the user-and-process prefix asked for by the connection.
    case = Case(top, "logs-rotation", driver, messages)
    folder = case.dir("conn")
    expect_refused("rotation", case.connect("LogLevel=6;LogPath=%s;LogFileSize=2K;LogFileCount=3;UseLogPrefix=1"
                                            % folder))
    names = sorted(os.listdir(folder))
    print("  %-34s -> %s" % ("rotation", names))
    stem = PREFIX + re.escape(CONNECTION_LOG[:-len(".log")])
    check(len(names) == 3 and all(re.fullmatch(stem + r"(\.[12])?\.log", n) for n in names),
          "rotation: files %s, expected three with the user-and-process prefix" % names)
    for n in names:
        size = os.path.getsize(os.path.join(folder, n))
        check(size <= 2048 + 4096, "rotation: %s holds %d bytes" % (n, size))
        check(stat.S_IMODE(os.stat(os.path.join(folder, n)).st_mode) == 0o600, "rotation: %s is not 0600" % n)

    # A LogPath that does not exist is made, each folder for its owner alone, and the logs go there;
    # one that cannot be made logs nothing, and each log says so once on the client's standard error.
    for name, blocked in (("missing folder", False), ("folder that cannot be made", True)):
        case = Case(top, "logs-" + name.replace(" ", "-"), driver, messages)
        path = os.path.join(case.folder, "blocker" if blocked else "new", "logs")
        if blocked:
            with open(os.path.dirname(path), "w") as f:
                f.write("x")
        got = case.connect("LogLevel=6;LogPath=%s" % path)
        expect_refused(name, got)
        # Standard error may hold a sanitizer runtime's notices too: only the driver's are counted.
        errors = got.get("errors", "")
        notices = re.findall(r"\[Orvex\] The log file \S+ cannot be created or written: nothing is logged in it\.",
                             errors)
        print("  %-34s -> %s, %d notices on stderr" % (name, sorted(case.files()), len(notices)))
        check("+++++ enter +++++" not in errors, "%s: log lines on standard error" % name)
        if blocked:
            check(not case.files(), "%s: log files %s" % (name, sorted(case.files())))
            check(notices and len(notices) == len(set(notices)), "%s: notices %s" % (name, notices))
        else:
            check(not notices, "%s: notices %s" % (name, notices))
            check(any(os.path.dirname(p) == os.path.join("new", "logs") for p in case.files()),
                  "%s: no log under the folder made: %s" % (name, sorted(case.files())))
            for folder in (os.path.dirname(path), path):
                check(stat.S_IMODE(os.stat(folder).st_mode) == 0o700, "%s: %s is not 0700" % (name, folder))


# --- the product-identity file ---------------------------------------------------------------------
GOOD_IDENTITY = """<did>
  <vendor-name>Acme Data</vendor-name>
  <driver-name>Acme Warehouse: ODBC/2</driver-name>
  <version-number>9.8.7.6</version-number>
  <access-mode>rw</access-mode>
  <driver-log-file-name-prefix>acme_driver</driver-log-file-name-prefix>
</did>
"""


def foreign(plain, rng):
    """The same document enciphered as a product-identity file of another key would be."""
    from cryptography.hazmat.primitives import padding
    from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
    padder = padding.PKCS7(128).padder()
    data = padder.update(plain.encode("utf-8")) + padder.finalize()
    encryptor = Cipher(algorithms.AES(rng.randbytes(32)), modes.CBC(rng.randbytes(16))).encryptor()
    return encryptor.update(data) + encryptor.finalize()


def logs_are(paths, *names):
    """The paths are logs/<name> for the names, each with or without the user-and-process prefix."""
    return len(paths) == len(names) and all(
        any(re.fullmatch("logs/(%s)?%s" % (PREFIX, re.escape(n)), p) for p in paths) for n in names)


def identity(top, driver, messages, tool):
    print("product-identity file")

    def enciphered(plain):
        done = subprocess.run([tool], input=plain.encode("utf-8"), stdout=subprocess.PIPE, timeout=60)
        if done.returncode != 0:
            raise SystemExit("FAIL: the identity-file writer failed")
        return done.stdout

    good = enciphered(GOOD_IDENTITY)

    def library_copy(case, did):
        lib = case.dir("lib")
        copy = os.path.join(lib, os.path.basename(driver))
        shutil.copy2(driver, copy)
        if did is not None:
            with open(os.path.join(lib, "YondarCorvantaODBC.did"), "wb") as f:
                f.write(did)
        with open(os.path.join(case.folder, "odbcinst.ini"), "w") as f:
            f.write("[Corvanta]\nDriver = %s\nThreading = 0\n" % copy)
        return lib

    # A good file: the vendor names the configuration file and its variable; the driver name and the
    # identity's prefix name the logs. The configuration under the built-in name is not read.
    case = Case(top, "did-good", driver, messages, variable=None)
    library_copy(case, good)
    logs_dir = case.dir("logs")
    with open(os.path.join(case.folder, "acme data.yondarcorvantaodbc.ini"), "w") as f:
        f.write(case.config + "LogLevel=6\nLogPath=%s\n" % logs_dir)
    with open(os.path.join(case.folder, "orvex.yondarcorvantaodbc.ini"), "w") as f:
        f.write(case.config + "LogLevel=6\nLogPath=%s\n" % case.dir("builtin-logs"))
    case.env["ACMEDATAYONDARCORVANTAODBCINI"] = os.path.join(case.folder, "acme data.yondarcorvantaodbc.ini")
    case.env["ORVEXYONDARCORVANTAODBCINI"] = os.path.join(case.folder, "orvex.yondarcorvantaodbc.ini")
    names = connect_and_list("good identity", case)
    check(logs_are(names, "acme_driver.log", "acmewarehouseodbc2_connection_0.log"),
          "good identity: log files %s" % names)
    for path in names:
        body = read(os.path.join(case.folder, path))
        if path.endswith("acme_driver.log"):
            for line in ("Vendor name: Acme Data", "Driver name: Acme Warehouse: ODBC/2", "Driver version: 9.8.7.6",
                         "Driver is read-write"):
                check(line in body, "good identity: %s lacks %r" % (path, line))
        check("product-identity file" not in body, "good identity: %s reports a refused file" % path)

    # The configuration file beside the library is found under the identity's name when no variable names one.
    case = Case(top, "did-beside", driver, messages, variable=None)
    lib = library_copy(case, good)
    logs_dir = case.dir("logs")
    with open(os.path.join(lib, "acme data.yondarcorvantaodbc.ini"), "w") as f:
        f.write(case.config + "LogLevel=4\nLogPath=%s\n" % logs_dir)
    names = connect_and_list("configuration beside the library", case)
    check(logs_are(names, "acme_driver.log", "acmewarehouseodbc2_connection_0.log"),
          "configuration beside the library: log files %s" % names)

    # Files that are refused: the built-in identity, a warning with the product lines, the same outcome as without one.
    # Fixed bytes: about one in 256 random texts deciphers with valid padding, to a text that is not XML.
    rng = random.Random(20261217)
    refused = [
        ("random bytes", rng.randbytes(96), "cannot be deciphered"),
        ("foreign key", foreign(GOOD_IDENTITY, rng), "cannot be deciphered"),
        ("truncated", good[:-5], "cannot be deciphered"),
        ("clear text", GOOD_IDENTITY.encode("utf-8"), "cannot be deciphered"),
        ("empty", b"", "cannot be deciphered"),
        ("not XML", enciphered("vendor-name=Evil\n"), "is not well-formed XML"),
        ("absent", None, None),
    ]
    for name, did, warning in refused:
        case = Case(top, "did-" + re.sub(r"\W+", "-", name), driver, messages)
        library_copy(case, did)
        logs_dir = case.dir("logs")
        with open(case.env["ORVEXYONDARCORVANTAODBCINI"], "a") as f:
            f.write("LogLevel=6\nLogPath=%s\n" % logs_dir)
        names = connect_and_list(name, case)
        check(logs_are(names, DRIVER_LOG, CONNECTION_LOG), "%s: log files %s" % (name, names))
        body = read(os.path.join(case.folder, [p for p in names if p.endswith(DRIVER_LOG)][0]))
        check("Vendor name: Orvex" in body and "Driver name: Yondar Corvanta ODBC Driver" in body and
              "Driver is read-only" in body, "%s: the driver log lacks the built-in product lines" % name)
        # The warning stands with the product lines, in every log that has them; without a file none warns.
        for path in names:
            text = read(os.path.join(case.folder, path))
            check("Evil" not in text, "%s: %s shows an entry of the refused file" % (name, path))
            if not warning:
                check("product-identity file" not in text, "%s: %s warns" % (name, path))
            elif "Vendor name: " in text:
                check(re.search(r"WARN +.*The product-identity file \S+YondarCorvantaODBC\.did " + warning, text)
                      is not None, "%s: %s has no warning about the file" % (name, path))

    # A document that breaks off: the entries before the break stay, and the logs say why the rest is gone.
    case = Case(top, "did-broken-xml", driver, messages)
    library_copy(case, enciphered("<did><access-mode>rw</access-mode><driver-name>Evil"))
    logs_dir = case.dir("logs")
    with open(case.env["ORVEXYONDARCORVANTAODBCINI"], "a") as f:
        f.write("LogLevel=6\nLogPath=%s\n" % logs_dir)
    names = connect_and_list("broken XML", case)
    check(logs_are(names, DRIVER_LOG, CONNECTION_LOG), "broken XML: log files %s" % names)
    body = read(os.path.join(case.folder, [p for p in names if p.endswith(DRIVER_LOG)][0]))
    check("Driver is read-write" in body and "Driver name: Yondar Corvanta ODBC Driver" in body,
          "broken XML: the entries before the break are not the ones used")
    check(re.search(r"WARN +.*The product-identity file \S+ is not well-formed XML", body) is not None,
          "broken XML: no warning in the driver log")


# --- the proxy sources on the wire ---------------------------------------------------------------
def case_logs(top, name):
    path = os.path.join(top, "logs-of-" + re.sub(r"\W+", "-", name))
    os.makedirs(path, exist_ok=True)
    return path


def proxy(top, driver, messages):
    print("proxy sources")
    run = client.Run("--proxy-user", "px-user:%s" % PROXY_SECRET, universe="other", time_limit=600,
                     max_requests=20000)
    try:
        info = run.info
        host, port = info["proxy"]["host"], info["proxy"]["port"]
        user, password = info["proxy"]["user"], info["proxy"]["password"]
        good = (user, password)

        def keys(pair):
            return "ProxyHost=%s;ProxyPort=%d;ProxyUid=%s;ProxyPwd=%s" % (host, port, pair[0], pair[1])

        def driver_wide(pair):
            return "ProxyHost=%s\nProxyPort=%d\nProxyUid=%s\nProxyPwd=%s\n" % (host, port, pair[0], pair[1])

        tls_port = info["proxy_tls"]["port"]

        def variable(pair, scheme="http://", at=port):
            return scheme + ("%s:%s@%s:%d" % (pair[0], pair[1], host, at) if pair else "%s:%d" % (host, at))

        base = "Catalog=p;OAuthMechanism=0;KeyFile=%s;%s;Timeout=20" % (info["fixtures"]["service_account"],
                                                                      info["connection"])
        cases = [
            # (name, connection keys, driver-wide keys, proxy variables, rows expected, credentials the
            #  proxy sees, the proxy's listener)
            ("connection over the rest", good, ("dw-user", "x"), {"HTTP_PROXY": variable(("env-user", "x"))}, True,
             good, "proxy"),
            ("connection even when wrong", ("conn-user", "x"), good, {"HTTP_PROXY": variable(good)}, False,
             ("conn-user", "x"), "proxy"),
            ("driver-wide over HTTP_PROXY", None, good, {"HTTP_PROXY": variable(("env-user", "x"))}, True, good,
             "proxy"),
            ("driver-wide even when wrong", None, ("dw-user", "x"), {"HTTP_PROXY": variable(good)}, False,
             ("dw-user", "x"), "proxy"),
            ("HTTP_PROXY last", None, None, {"HTTP_PROXY": variable(good)}, True, good, "proxy"),
            ("HTTP_PROXY without credentials", None, None, {"HTTP_PROXY": variable(())}, False, None, "proxy"),
            ("no proxy", None, None, {}, True, "unused", None),
            # A value the driver cannot read is refused without its password in the error.
            ("HTTP_PROXY without a host", None, None, {"HTTP_PROXY": "http://%s:%s@" % good}, False, "unused", None),
            # An https proxy is reached over TLS, its credentials never in the clear.
            ("HTTP_PROXY over TLS", None, None, {"HTTP_PROXY": variable(good, "https://", tls_port)}, True, good,
             "proxy_tls"),
            # The other proxy variables, which libcurl would read itself, name no proxy; one has a scheme-less
            # value.
            ("https_proxy not consulted", None, None, {"https_proxy": variable(good)}, True, "unused", None),
            ("HTTPS_PROXY not consulted", None, None, {"HTTPS_PROXY": variable(good)}, True, "unused", None),
            ("all_proxy not consulted", None, None, {"all_proxy": variable(good, "")}, True, "unused", None),
            # Nor does an exclusion list keep a request from the proxy the settings chose.
            ("no_proxy not consulted", None, None, {"HTTP_PROXY": variable(good), "no_proxy": "*"}, True, good,
             "proxy"),
        ]
        # The proxy's password, and its Basic header value, never reach a log at the finest level.
        basic = base64.b64encode(("%s:%s" % good).encode("utf-8")).decode()
        for name, conn, wide, env, rows, seen, listener in cases:
            case = Case(top, "proxy-" + re.sub(r"\W+", "-", name), driver, messages,
                        config=(driver_wide(wide) if wide else "") + "LogLevel=6\nLogPath=%s\n" % case_logs(top, name))
            case.env.update(env)
            mark = run.mark()
            got = case.connect(base + (";" + keys(conn) if conn else ""), SQL)
            for path in glob.glob(os.path.join(case_logs(top, name), "*")):
                body = read(path)
                check(PROXY_SECRET not in body and basic not in body, "%s: %s shows the proxy credentials" %
                      (name, os.path.basename(path)))
            entries = run.journal(mark, kind="proxy")
            sent = set()
            for e in entries:
                value = dict((k.lower(), v) for k, v in e["headers"]).get("proxy-authorization")
                sent.add(base64.b64decode(value.split()[1]).decode("utf-8") if value else None)
            print("  %-34s -> %s, proxy saw %s" % (name, got["state"], sorted(map(str, sent))))
            check(PROXY_SECRET not in got.get("message", ""), "%s: the error shows the proxy's password: %s" %
                  (name, got.get("message", "")))
            check((got["state"] == "connected") == rows,
                  "%s: %s %r" % (name, got["state"], got.get("message", "")[-400:]))
            if seen == "unused":
                check(not entries, "%s: the proxy saw %d requests" % (name, len(entries)))
            else:
                check(sent == {"%s:%s" % seen if seen else None},
                      "%s: the proxy saw the credentials %s" % (name, sorted(map(str, sent))))
                check(all(e["listener"] == listener for e in entries),
                      "%s: the proxy was reached at %s" % (name, sorted(set(e["listener"] for e in entries))))
    finally:
        run.stop()


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--worker":
        worker()
        return 0
    driver, messages, tool = (os.path.abspath(a) for a in sys.argv[1:4])
    for path in (driver, tool):
        if not os.path.isfile(path):
            print("FAIL: missing " + path)
            return 1
    only = sys.argv[4:] or ["logs", "identity", "proxy"]
    top = tempfile.mkdtemp(prefix="orvex-ds-driver-")
    try:
        if "logs" in only:
            logs(top, driver, messages)
        if "identity" in only:
            identity(top, driver, messages, tool)
        if "proxy" in only:
            proxy(top, driver, messages)
    finally:
        if not os.environ.get("ORVEX_KEEP"): shutil.rmtree(top, ignore_errors=True)
    if failures:
        print("FAIL: %d checks failed" % len(failures))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
