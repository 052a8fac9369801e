"""A private unixODBC set-up for the warehouse driver against a stand-in of the service: odbcinst.ini,
the driver's configuration files, the environment that points the clients at them, and the
connection string of the stand-in."""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "service"))

import client  # noqa: E402  (the stand-in's test client)

DRIVER_NAME = "Corvanta"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Setup:
    def __init__(self, driver, messages, driver_keys=None):
        if not os.path.isfile(driver):
            fail("the driver library is missing: " + driver)
        self.folder = tempfile.mkdtemp(prefix="orvex-e2e-")
        with open(os.path.join(self.folder, "odbcinst.ini"), "w") as f:
            f.write("[%s]\nDriver = %s\nThreading = 0\n" % (DRIVER_NAME, driver))
        lines = ["[Driver]", "ERRORMESSAGESPATH=%s" % messages]
        lines += ["%s=%s" % kv for kv in sorted((driver_keys or {}).items())]
        for name in ("orvex.ini", "orvex.yondarcorvantaodbc.ini"):
            with open(os.path.join(self.folder, name), "w") as f:
                f.write("\n".join(lines) + "\n")

    def env(self):
        env = dict(os.environ)
        env.update({"HOME": self.folder, "ODBCSYSINI": self.folder, "ODBCINSTINI": "odbcinst.ini",
                    "ODBCINI": os.path.join(self.folder, "odbc.ini"),
                    "ORVEXINI": os.path.join(self.folder, "orvex.ini"),
                    "ORVEXYONDARCORVANTAODBCINI": os.path.join(self.folder, "orvex.yondarcorvantaodbc.ini")})
        for key in ("HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"):
            env.pop(key, None)
        return env

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def connection_string(run, **keys):
    """Connects with the stand-in's service-account key; more keys follow."""
    text = "Driver={%s};Catalog=p;OAuthMechanism=0;KeyFile=%s;%s" % (
        DRIVER_NAME, run.info["fixtures"]["service_account"], run.info["connection"])
    return text + "".join(";%s=%s" % kv for kv in keys.items())
