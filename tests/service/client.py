"""Test-side helpers: start a stand-in, talk to it over TLS under a host name, read its journal."""
import http.client
import shutil
import json
import os
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
STANDIN = os.path.join(HERE, "standin.py")
# Admin calls go straight to loopback whatever proxy the environment names.
OPENER = urllib.request.build_opener(urllib.request.ProxyHandler({}))


class Run:
    """One stand-in process for a test run; stop() ends it (it also stops by itself)."""

    def __init__(self, *extra, universe="other", time_limit=300, max_requests=5000, folder=None):
        self.owned = folder is None
        self.dir = folder or tempfile.mkdtemp(prefix="orvex-standin-")
        cmd = ["/usr/bin/python3", STANDIN, "start", "--dir", self.dir, "--universe", universe,
               "--time-limit", str(time_limit), "--max-requests", str(max_requests)] + list(extra)
        out = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
        if out.returncode != 0:
            raise RuntimeError("stand-in did not start: %s %s" % (out.stdout, out.stderr))
        lines = out.stdout.splitlines()
        if len(lines) != 1:
            raise RuntimeError("the start command printed %d lines" % len(lines))
        self.line = lines[0]
        self.info = json.loads(self.line)
        self.admin_url = self.info["admin"]
        self.port = self.info["port"]

    def stop(self, remove=True):
        """Stops it (a stopped one stays stopped) and removes the run folder it made."""
        subprocess.run(["/usr/bin/python3", STANDIN, "stop", "--dir", self.dir], capture_output=True, timeout=30)
        if remove and self.owned:
            shutil.rmtree(self.dir, ignore_errors=True)

    def stopped_reason(self, wait=10.0):
        path = os.path.join(self.dir, "stopped")
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline:
            if os.path.exists(path):
                with open(path, encoding="utf-8") as f:
                    return f.read().strip()
            time.sleep(0.05)
        return None

    # admin
    def admin(self, path, body=None):
        data = None if body is None else json.dumps(body).encode("utf-8")
        req = urllib.request.Request(self.admin_url + path, data=data, method="GET" if data is None else "POST")
        # A loaded machine can keep the stand-in from answering for some seconds.
        with OPENER.open(req, timeout=30) as r:
            return json.loads(r.read().decode("utf-8"))

    def scenario(self, **spec):
        return self.admin("/scenario", spec)["ids"][0]

    def mint(self, kind="admin", expires_in=None):
        body = {"kind": kind}
        if expires_in is not None:
            body["expires_in"] = expires_in
        return self.admin("/token", body)["access_token"]

    def mark(self):
        return len(self.admin("/journal")["entries"])

    def journal(self, since=0, kind="request"):
        return self.admin("/journal?since=%d&kind=%s" % (since, kind))["entries"]

    def journal_file(self):
        with open(self.info["journal"], encoding="utf-8") as f:
            return [json.loads(line) for line in f]

    # service side
    def context(self, minimum=None):
        ctx = ssl.create_default_context(cafile=self.info["ca"])
        if minimum is not None:
            ctx.minimum_version = minimum
        return ctx

    def wait_journal(self, since, kind, count=1, timeout=10):
        """The entries of a kind after the first since, once count of them are there (or at the timeout)."""
        return self.admin("/journal/wait?since=%d&kind=%s&count=%d&timeout=%g" % (since, kind, count, timeout))["entries"]

    def storage(self, token=None):
        """(generated messages, a stub of the storage read service under its host name); the calls
        carry the token as their bearer when one is given."""
        import grpc
        sys.path.insert(0, os.path.join(self.dir, "proto"))
        import storage_pb2
        import storage_pb2_grpc
        read_api = self.info["read_api"]
        with open(self.info["ca"], "rb") as f:
            credentials = grpc.ssl_channel_credentials(f.read())
        if token is not None:
            credentials = grpc.composite_channel_credentials(credentials, grpc.access_token_call_credentials(token))
        # The address the host name stands for, reached without a resolver that knows the name.
        channel = grpc.secure_channel("%s:%d" % (read_api["address"], read_api["port"]), credentials, options=[
            ("grpc.ssl_target_name_override", read_api["host"]), ("grpc.default_authority", read_api["host"])])
        return storage_pb2, storage_pb2_grpc.CorvantaReadStub(channel)

    def connect(self, service="corvanta", port=None, ctx=None, host=None, address="127.0.0.1"):
        return HostConnection(address, port or self.port, host or self.info["hosts"][service],
                              ctx or self.context())


class HostConnection(http.client.HTTPSConnection):
    """HTTPS to an address under a host name (SNI, certificate check and Host header use the name)."""

    def __init__(self, address, port, host, ctx, timeout=10):
        super().__init__(host, port, context=ctx, timeout=timeout)
        self._address = address
        self._ctx = ctx

    def connect(self):
        sock = socket.create_connection((self._address, self.port), self.timeout)
        self.sock = self._ctx.wrap_socket(sock, server_hostname=self.host)

    def call(self, method, target, body=None, headers=None):
        self.request(method, target, body=body, headers=headers or {})
        r = self.getresponse()
        return r.status, dict(r.getheaders()), r.read()


def bearer(token):
    return {"Authorization": "Bearer " + token}

