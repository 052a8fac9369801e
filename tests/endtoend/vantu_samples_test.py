#!/usr/bin/python3
"""Connects every data source of docs/samples/odbc.ini through isql, with docs/samples/odbcinst.ini as
the driver entry and docs/samples/orvex.yondarcorvantaodbc.ini as the driver's configuration file in the
home folder, against the stand-in in the default universe (inside its private network namespace; exit 77
where none can be made). The files are used as written; only their paths and the proxy's port are this
run's. The driver is loaded through a link in a folder of its own, whose cacerts.pem is the stand-in's
CA: the trust file that the driver uses by default. Each connect runs a query and must return its rows;
the proxy's data source must reach the service through the stand-in's proxy, and the logs must land in
the configuration file's LogPath.

    vantu_samples_test.py <driver library> <messages folder>
"""
import configparser
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.abspath(os.path.join(HERE, "..", ".."))
SAMPLES = os.path.join(TOP, "docs", "samples")
SERVICE = os.path.join(TOP, "tests", "service")
sys.path.insert(0, HERE)
sys.path.insert(0, SERVICE)

import client  # noqa: E402
from vantu_dm import PROXY_VARIABLES, fail  # noqa: E402

SQL = "SELECT id, name FROM ds1.people ORDER BY id"
IDS = ["1", "2", "3", "4", "5"]
# What each sample names, and what this run puts in its place.
LIBRARY = "/usr/local/lib/libyondarcorvantaodbc.so"
SERVICE_KEY = "/path/to/service-account.json"
EXTERNAL_KEY = "/path/to/external-account.json"
LOG_PATH = "/tmp/corvanta-odbc-logs"
ADC_VARIABLE = "YONDAR_APPLICATION_CREDENTIALS"


def read(name):
    with open(os.path.join(SAMPLES, name), encoding="utf-8") as f:
        return f.read()


def substituted(text, pairs):
    for old, new in pairs:
        if old not in text:
            fail("the sample no longer holds %s" % old)
        text = text.replace(old, new)
    return text


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def dsn_sections(text):
    parser = configparser.ConfigParser(interpolation=None, comment_prefixes=(";", "#"))
    parser.optionxform = str
    parser.read_string(text)
    return {name: dict(parser[name]) for name in parser.sections()}


def main():
    driver, messages = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if not os.path.isfile(driver):
        fail("the driver library is missing: " + driver)
    if os.environ.get("ORVEX_STANDIN_NETNS") != "1":
        return subprocess.call(["/usr/bin/python3", os.path.join(SERVICE, "standin.py"), "netns", "--",
                                "/usr/bin/python3", os.path.abspath(__file__)] + sys.argv[1:])
    sections = dsn_sections(read("odbc.ini"))
    proxy_user = "%s:%s" % (sections["corvanta-through-proxy"]["ProxyUid"],
                            sections["corvanta-through-proxy"]["ProxyPwd"])
    folder = tempfile.mkdtemp(prefix="orvex-vantu-samples-")
    run = client.Run("--proxy-user", proxy_user, universe="default", time_limit=300)
    try:
        failures = check(run, folder, driver, messages, sections)
    finally:
        run.stop()
        shutil.rmtree(folder, ignore_errors=True)
    if failures:
        fail("%d samples failed:\n  %s" % (len(failures), "\n  ".join(failures)))
    print("PASS")
    return 0


def check(run, folder, driver, messages, sections):
    info = run.info
    fx = info["fixtures"]
    users = {(s["ClientId"], s["ClientSecret"], s["RefreshToken"]) for s in sections.values() if "RefreshToken" in s}
    for client_id, secret, token in users:
        run.admin("/auth/register", {"user": {"client_id": client_id, "client_secret": secret,
                                              "refresh_token": token}})
    # The driver's folder: the library (a link), its messages and the trust file it uses by default.
    lib = os.path.join(folder, "lib")
    os.mkdir(lib)
    os.symlink(driver, os.path.join(lib, os.path.basename(LIBRARY)))
    for locale in os.listdir(messages):
        if os.path.isdir(os.path.join(messages, locale)):
            os.symlink(os.path.join(messages, locale), os.path.join(lib, locale))
    shutil.copyfile(info["ca"], os.path.join(lib, "cacerts.pem"))
    logs = os.path.join(folder, "logs")
    os.mkdir(logs)
    home = os.path.join(folder, "home")
    os.mkdir(home)
    write(os.path.join(folder, "odbcinst.ini"),
          substituted(read("odbcinst.ini"), [(LIBRARY, os.path.join(lib, os.path.basename(LIBRARY)))]))
    write(os.path.join(folder, "odbc.ini"),
          substituted(read("odbc.ini"), [(SERVICE_KEY, fx["service_account"]),
                                         (EXTERNAL_KEY, fx["external_account_file"]),
                                         ("ProxyPort      = 3128", "ProxyPort      = %d" % info["proxy"]["port"])]))
    write(os.path.join(home, ".orvex.yondarcorvantaodbc.ini"),
          substituted(read("orvex.yondarcorvantaodbc.ini"), [(LOG_PATH, logs)]))
    env = {k: v for k, v in os.environ.items()
           if k not in PROXY_VARIABLES and not k.startswith("ORVEX") and k not in (ADC_VARIABLE, "YCE_METADATA_HOST")}
    env.update({"HOME": home, "ODBCSYSINI": folder, "ODBCINSTINI": "odbcinst.ini",
                "ODBCINI": os.path.join(folder, "odbc.ini")})
    failures = []
    for name, keys in sections.items():
        case_env = dict(env)
        if keys.get("OAuthMechanism") == "3":
            case_env[ADC_VARIABLE] = fx["service_account"]
        mark = len(run.journal(kind="proxy"))
        out = subprocess.run(["isql", "-v", "-b", "-d,", name], input=SQL + "\n", env=case_env, capture_output=True,
                             text=True, timeout=120, cwd=folder)
        ids = [line.split(",")[0] for line in out.stdout.splitlines() if line.split(",")[0].isdigit()]
        print("%s: exit %d, ids %s" % (name, out.returncode, ids))
        if out.returncode != 0 or ids != IDS:
            failures.append("%s: exit %d, ids %s\n%s%s" % (name, out.returncode, ids, out.stdout, out.stderr))
            continue
        proxied = run.journal(mark, kind="proxy")
        if ("ProxyHost" in keys) != bool(proxied):
            failures.append("%s: %d requests through the proxy" % (name, len(proxied)))
    written = sorted(os.listdir(logs))
    if not any(n.endswith("driver.log") for n in written) or not any("connection" in n for n in written):
        failures.append("the logs in LogPath: %s" % written)
    return failures


if __name__ == "__main__":
    sys.exit(main())
