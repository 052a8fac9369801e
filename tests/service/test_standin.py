#!/usr/bin/python3
"""Tests of the stand-in itself: start line, journal, scenarios, Bearer refusal, TLS negatives,
time limit and request cap.

    test_standin.py [--universe other|default] [unittest arguments]

The default universe runs inside 'standin.py netns' (port 443, the default host names)."""
import base64
import errno
import gzip
import http.client
import json
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import client  # noqa: E402
from client import bearer  # noqa: E402

UNIVERSE = "other"
RUN = None


def setUpModule():
    global RUN
    RUN = client.Run(universe=UNIVERSE)


def tearDownModule():
    RUN.stop()


class StartLine(unittest.TestCase):
    def test_fragment_names_every_endpoint_and_the_ca(self):
        info = RUN.info
        keys = dict(p.split("=", 1) for p in info["connection"].split(";"))
        self.assertTrue(os.path.isabs(keys["TrustedCerts"]))
        self.assertEqual(os.path.realpath(keys["TrustedCerts"]), keys["TrustedCerts"])
        with open(keys["TrustedCerts"], encoding="ascii") as f:
            self.assertIn("BEGIN CERTIFICATE", f.read())
        if UNIVERSE == "default":
            self.assertEqual(info["port"], 443)
            self.assertNotIn("PrivateServiceConnectUris", keys)
            for service, host in info["hosts"].items():
                self.assertTrue(host.endswith(".yondarapis.com"), host)
        else:
            entries = dict(e.split("=", 1) for e in keys["PrivateServiceConnectUris"].split(","))
            self.assertEqual(sorted(entries), ["corvanta", "iam", "oauth2", "read_api", "sts"])
            for service, uri in entries.items():
                self.assertNotIn("=", uri)
                host = info["hosts"][service]
                self.assertTrue(host.endswith(".localhost"))
                if service == "read_api":
                    self.assertEqual(uri, "%s:%d" % (host, info["read_api"]["port"]))
                else:
                    self.assertEqual(uri, "https://%s:%d" % (host, info["port"]))
        self.assertTrue(os.path.exists(info["journal"]))
        self.assertEqual(info["env"]["YCE_METADATA_HOST"], info["metadata"])

    def test_negative_fragments_change_only_the_rest_endpoint(self):
        for kind in ("self_signed", "wrong_host", "expired", "tls12_only"):
            neg = RUN.info["negative"][kind]
            self.assertIn("corvanta=%s" % neg["url"], neg["connection"])
            self.assertNotEqual(neg["port"], RUN.port)


class JournalContents(unittest.TestCase):
    def test_request_is_journaled_as_sent(self):
        token = RUN.mint()
        mark = RUN.mark()
        conn = RUN.connect()
        body = b'{"query":"SELECT 1"}'
        headers = dict(bearer(token), **{"Content-Type": "application/json", "User-Agent": "probe/1.0",
                                         "Accept-Encoding": "gzip"})
        conn.call("POST", "/corvanta/v2/projects/p/queries?pageToken=a+b&prettyPrint=false", body, headers)
        conn.call("GET", "/corvanta/v2/projects/p/jobs/j1?location=EU", None, bearer(token))
        conn.close()
        other = RUN.connect()
        other.call("GET", "/corvanta/v2/projects/p/jobs/j2", None, bearer(token))
        other.close()
        first, second, third = RUN.journal(mark)
        self.assertEqual((first["method"], first["path"], first["query"]),
                         ("POST", "/corvanta/v2/projects/p/queries", "pageToken=a+b&prettyPrint=false"))
        self.assertEqual(first["target"], "/corvanta/v2/projects/p/queries?pageToken=a+b&prettyPrint=false")
        self.assertEqual(first["body"], body.decode())
        sent = {k: v for k, v in first["headers"]}
        for k, v in headers.items():
            self.assertEqual(sent[k], v)
        self.assertEqual(first["service"], "corvanta")
        self.assertEqual(first["token"], token)
        self.assertEqual(second["query"], "location=EU")
        self.assertEqual(second["body"], "")
        self.assertEqual(first["conn"], second["conn"], "keep-alive requests share a connection id")
        self.assertNotEqual(second["conn"], third["conn"])
        self.assertLess(first["seq"], second["seq"])
        self.assertLessEqual(first["time"], third["time"])

    def test_concurrent_clients_keep_their_connections(self):
        import threading
        path = "/corvanta/v2/threads-%d" % os.getpid()
        mark = RUN.mark()

        def client_thread():
            conn = RUN.connect()
            for _ in range(5):
                conn.call("GET", path)
            conn.close()
        threads = [threading.Thread(target=client_thread) for _ in range(8)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        entries = [e for e in RUN.journal(mark) if e["path"] == path]
        self.assertEqual(len(entries), 40)
        conns = {e["conn"] for e in entries}
        self.assertEqual(len(conns), 8)
        for c in conns:
            self.assertEqual(sum(1 for e in entries if e["conn"] == c), 5)
        opened = [e for e in RUN.journal(mark, kind="connection") if e["conn"] in conns]
        self.assertEqual(len(opened), 8)

    def test_expect_100_continue_is_honoured(self):
        mark = RUN.mark()
        conn = RUN.connect()
        status, _, _ = conn.call("POST", "/corvanta/v2/expect", b'{"a":1}',
                                 {"Expect": "100-continue", "Content-Type": "application/json"})
        conn.close()
        self.assertEqual(status, 401)
        self.assertEqual(RUN.journal(mark)[0]["body"], '{"a":1}')

    def test_file_and_admin_route_hold_the_same_entries(self):
        conn = RUN.connect()
        conn.call("GET", "/corvanta/v2/projects/file-check")
        conn.close()
        from_file = [e for e in RUN.journal_file() if e["kind"] == "request"]
        from_admin = RUN.journal(0)
        by_seq = {e["seq"]: e for e in from_file}
        for e in from_admin:
            self.assertEqual(by_seq[e["seq"]], e)
        self.assertTrue(any(e["path"] == "/corvanta/v2/projects/file-check" for e in from_admin))

    def test_query_without_question_mark_is_none_and_empty_query_is_empty(self):
        mark = RUN.mark()
        conn = RUN.connect()
        conn.call("GET", "/corvanta/v2/q-none")
        conn.call("GET", "/corvanta/v2/q-empty?")
        conn.close()
        self.assertEqual([e["query"] for e in RUN.journal(mark)], [None, ""])

    def test_doubled_slash_is_journaled_as_sent(self):
        mark = RUN.mark()
        conn = RUN.connect()
        self.assertEqual(conn.call("GET", "//corvanta/v2/x?a=1")[0], 404)
        conn.close()
        entry = RUN.journal(mark)[0]
        self.assertEqual((entry["path"], entry["target"]), ("//corvanta/v2/x", "//corvanta/v2/x?a=1"))


class BearerRefusal(unittest.TestCase):
    def test_only_live_tokens_it_issued_pass(self):
        live = RUN.mint()
        revoked = RUN.mint()
        RUN.admin("/revoke", {"token": revoked})
        expired = RUN.mint(expires_in=0)
        cases = [
            ("no header", {}, 401),
            ("unknown token", bearer("sa-999999"), 401),
            ("revoked", bearer(revoked), 401),
            ("expired", bearer(expired), 401),
            ("basic scheme", {"Authorization": "Basic " + live}, 401),
            ("lower-case scheme", {"Authorization": "bearer " + live}, 401),
            ("live", bearer(live), 404),  # passes the check; no route at this path
        ]
        conn = RUN.connect()
        for name, headers, status in cases:
            with self.subTest(name):
                got, hs, body = conn.call("GET", "/corvanta/v2/projects/p/nothing-here", None, headers)
                self.assertEqual(got, status)
                doc = json.loads(body)
                self.assertEqual(doc["error"]["code"], status)
                if status == 401:
                    self.assertEqual(doc["error"]["status"], "UNAUTHENTICATED")
                    self.assertIn("WWW-Authenticate", hs)
        conn.close()

    def test_token_of_another_run_is_refused(self):
        token = RUN.mint()
        other = client.Run(universe="other", time_limit=60)
        try:
            conn = other.connect()
            self.assertEqual(conn.call("GET", "/corvanta/v2/x", None, bearer(token))[0], 401)
            conn.close()
        finally:
            other.stop()


class Scenarios(unittest.TestCase):
    def call(self, path, conn=None, headers=None):
        own = conn is None
        conn = conn or RUN.connect()
        try:
            return conn.call("GET", path, None, headers)
        finally:
            if own:
                conn.close()

    def test_ordered_answers_then_the_real_route(self):
        path = "/corvanta/v2/projects/p/ordered"
        RUN.scenario(service="corvanta", path=path, answers=[
            {"status": 503, "json": {"error": {"code": 503, "message": "busy"}}, "repeat": 2},
            {"status": 400, "json": {"error": {"code": 400, "errors": [{"reason": "resourceInUse"}]}}},
            {"status": 200, "body": "", "headers": {"X-Test": "empty"}},
            {"status": 201, "json": {"created": True}},
        ])
        conn = RUN.connect()
        got = [self.call(path, conn) for _ in range(6)]
        conn.close()
        self.assertEqual([g[0] for g in got], [503, 503, 400, 200, 201, 401])
        self.assertEqual(json.loads(got[0][2])["error"]["message"], "busy")
        self.assertEqual(got[3][1]["X-Test"], "empty")
        self.assertEqual(got[3][2], b"")
        entries = [e for e in RUN.journal(0) if e["path"] == path]
        self.assertEqual([e["status"] for e in entries], [503, 503, 400, 200, 201, 401])
        self.assertEqual(len({e["scenario"] for e in entries[:5]}), 1)
        self.assertIsNone(entries[5]["scenario"])

    def test_matching_by_service_method_and_path_forms(self):
        RUN.scenario(service="corvanta", method="POST", path="/corvanta/v2/m1", answers=[{"status": 299}])
        RUN.scenario(path_prefix="/corvanta/v2/pre/", answers=[{"status": 298}])
        RUN.scenario(path_regex=r"/corvanta/v2/rx/[0-9]+", answers=[{"status": 297}])
        RUN.scenario(service="oauth2", path="/corvanta/v2/svc", answers=[{"status": 296}])
        conn = RUN.connect()
        self.assertEqual(conn.call("GET", "/corvanta/v2/m1")[0], 401, "method differs")
        self.assertEqual(conn.call("POST", "/corvanta/v2/m1", b"")[0], 299)
        self.assertEqual(conn.call("GET", "/corvanta/v2/pre/x/y")[0], 298)
        self.assertEqual(conn.call("GET", "/corvanta/v2/rx/12a")[0], 401, "regex matches the whole path")
        self.assertEqual(conn.call("GET", "/corvanta/v2/rx/12")[0], 297)
        self.assertEqual(conn.call("GET", "/corvanta/v2/svc")[0], 401, "service differs")
        conn.close()

    def test_gzip_body(self):
        doc = {"rows": [{"f": [{"v": "x" * 1000}]}]}
        RUN.scenario(path="/corvanta/v2/gz", answers=[{"status": 200, "json": doc, "gzip": True}])
        status, headers, body = self.call("/corvanta/v2/gz")
        self.assertEqual(headers["Content-Encoding"], "gzip")
        self.assertLess(len(body), 1000)
        self.assertEqual(json.loads(gzip.decompress(body)), doc)

    def test_chunked_body_arrives_whole(self):
        RUN.scenario(path="/corvanta/v2/chunks", answers=[{"status": 200, "body": "abcdefghij", "chunked": 3}])
        status, headers, body = self.call("/corvanta/v2/chunks")
        self.assertEqual(headers["Transfer-Encoding"], "chunked")
        self.assertEqual(body, b"abcdefghij")

    def test_body_cut_off_mid_way(self):
        RUN.scenario(path="/corvanta/v2/cut", answers=[{"status": 200, "body": "0123456789", "cut_after": 4}])
        conn = RUN.connect()
        conn.request("GET", "/corvanta/v2/cut")
        r = conn.getresponse()
        self.assertEqual(r.getheader("Content-Length"), "10")
        with self.assertRaises(http.client.IncompleteRead) as cm:
            r.read()
        self.assertEqual(cm.exception.partial, b"0123")
        conn.close()

    def test_reset_and_delay(self):
        RUN.scenario(path="/corvanta/v2/reset", answers=[{"reset": True}])
        with self.assertRaises((ConnectionResetError, http.client.RemoteDisconnected, ssl.SSLError)):
            self.call("/corvanta/v2/reset")
        RUN.scenario(path="/corvanta/v2/slow", answers=[{"status": 200, "body": "late", "delay_ms": 3000}])
        conn = RUN.connect()
        conn.connect()
        conn.sock.settimeout(0.3)
        with self.assertRaises(socket.timeout):
            conn.call("GET", "/corvanta/v2/slow")
        conn.close()
        deadline = time.monotonic() + 10
        entries = []
        while not entries and time.monotonic() < deadline:
            entries = [e for e in RUN.journal(0) if e["path"] == "/corvanta/v2/slow"]
            time.sleep(0.05)
        self.assertEqual(entries[-1]["status"], 200, "the journal holds the request at arrival")

    def test_scenario_with_auth_checks_the_bearer_first(self):
        RUN.scenario(path="/corvanta/v2/authed", auth=True, answers=[{"status": 200, "body": "ok"}])
        self.assertEqual(self.call("/corvanta/v2/authed")[0], 401)
        self.assertEqual(self.call("/corvanta/v2/authed", headers=bearer(RUN.mint()))[0:3:2], (200, b"ok"))

    def test_scenario_file_at_start(self):
        folder = tempfile.mkdtemp(prefix="orvex-standin-")
        spec = os.path.join(folder, "scenario.json")
        with open(spec, "w") as f:
            json.dump([{"path": "/corvanta/v2/from-file", "answers": [{"status": 418, "body": "teapot"}]}], f)
        run = client.Run("--scenario", spec, time_limit=60, folder=os.path.join(folder, "run"))
        try:
            conn = run.connect()
            self.assertEqual(conn.call("GET", "/corvanta/v2/from-file")[0:3:2], (418, b"teapot"))
            conn.close()
        finally:
            run.stop()
            shutil.rmtree(folder, ignore_errors=True)

    def test_unknown_host_is_refused(self):
        conn = RUN.connect(host="localhost")
        status, _, body = conn.call("GET", "/corvanta/v2/x")
        conn.close()
        self.assertEqual(status, 421)

    def test_path_outside_the_service_root_is_html_404(self):
        status, headers, body = self.call("/corvanta/v1/x")
        self.assertEqual(status, 404)
        self.assertTrue(headers["Content-Type"].startswith("text/html"))

    def test_bad_admin_request_is_400(self):
        import urllib.error
        with self.assertRaises(urllib.error.HTTPError) as cm:
            RUN.admin("/scenario", {"path_regex": "(", "answers": [{}]})
        self.assertEqual(cm.exception.code, 400)


class TlsNegatives(unittest.TestCase):
    def handshake(self, kind, minimum=None):
        port = RUN.port if kind == "good" else RUN.info["negative"][kind]["port"]
        conn = RUN.connect(port=port, ctx=RUN.context(minimum))
        try:
            conn.connect()
            return conn.sock.version()
        finally:
            conn.close()

    def test_each_negative_listener_fails_its_own_way(self):
        tls13 = ssl.TLSVersion.TLSv1_3
        cases = [
            ("self_signed", None, "self-signed certificate"),
            ("wrong_host", None, "Hostname mismatch"),
            ("expired", None, "certificate has expired"),
            ("tls12_only", tls13, None),
        ]
        for kind, minimum, reason in cases:
            with self.subTest(kind):
                with self.assertRaises(ssl.SSLError) as cm:
                    self.handshake(kind, minimum)
                if reason:
                    self.assertIn(reason, str(cm.exception))
        self.assertEqual(self.handshake("tls12_only"), "TLSv1.2")
        self.assertEqual(self.handshake("good", tls13), "TLSv1.3")
        self.assertEqual(self.handshake("good", ssl.TLSVersion.TLSv1_2), "TLSv1.3")

    def test_refused_port_refuses(self):
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.1", RUN.info["refused"]["port"]), timeout=5)
        self.assertIn("corvanta=%s" % RUN.info["refused"]["url"], RUN.info["refused"]["connection"])

    def test_main_certificate_covers_every_service_host(self):
        for service in RUN.info["hosts"]:
            with self.subTest(service):
                conn = RUN.connect(service)
                conn.connect()
                conn.close()

    def test_failed_handshakes_are_journaled(self):
        mark = RUN.mark()
        with self.assertRaises(ssl.SSLError):
            self.handshake("tls12_only", ssl.TLSVersion.TLSv1_3)
        # The service journals the failure on its own thread, after the client has seen it.
        deadline = time.monotonic() + 10
        errors = []
        while not errors and time.monotonic() < deadline:
            errors = [e for e in RUN.journal(mark, kind="tls_error") if e["listener"] == "tls12_only"]
            time.sleep(0.05)
        self.assertEqual(len(errors), 1)


class Proxy(unittest.TestCase):
    def open(self, target, auth="u:w"):
        p = RUN.info["proxy"]
        sock = socket.create_connection((p["host"], p["port"]), timeout=10)
        head = "CONNECT %s HTTP/1.1\r\nHost: %s\r\n" % (target, target)
        if auth is not None:
            head += "Proxy-Authorization: Basic %s\r\n" % base64.b64encode(auth.encode()).decode()
        sock.sendall((head + "\r\n").encode())
        reply = b""
        while b"\r\n\r\n" not in reply:
            chunk = sock.recv(4096)
            if not chunk:
                break
            reply += chunk
        return sock, int(reply.split(b" ")[1])

    def test_tunnel_to_the_service_with_basic_credentials(self):
        mark = RUN.mark()
        host = RUN.info["hosts"]["corvanta"]
        sock, status = self.open("%s:%d" % (host, RUN.port))
        self.assertEqual(status, 200)
        tls = RUN.context().wrap_socket(sock, server_hostname=host)
        tls.sendall(("GET /corvanta/v2/via-proxy HTTP/1.1\r\nHost: %s\r\nConnection: close\r\n\r\n"
                     % host).encode())
        data = b""
        while True:
            chunk = tls.recv(4096)
            if not chunk:
                break
            data += chunk
        tls.close()
        self.assertTrue(data.startswith(b"HTTP/1.1 401"), data[:40])
        proxied = RUN.journal(mark, kind="proxy")
        self.assertEqual(len(proxied), 1)
        self.assertIn(["Proxy-Authorization", "Basic dTp3"], proxied[0]["headers"])
        self.assertTrue(any(e["path"] == "/corvanta/v2/via-proxy" for e in RUN.journal(mark)))

    def test_refusals(self):
        host = RUN.info["hosts"]["corvanta"]
        cases = [
            ("no credentials", "%s:%d" % (host, RUN.port), None, 407),
            ("wrong password", "%s:%d" % (host, RUN.port), "u:x", 407),
            ("foreign host", "example.test:443", "u:w", 403),
        ]
        for name, target, auth, want in cases:
            with self.subTest(name):
                sock, status = self.open(target, auth)
                sock.close()
                self.assertEqual(status, want)

    def test_forwards_plain_requests_to_the_metadata_server(self):
        url = RUN.info["plain"] + "/computeMetadata/v1/instance/service-accounts/default/token"
        p = RUN.info["proxy"]
        tls = RUN.info["proxy_tls"]
        # The same proxy, plain and over TLS under the run's CA.
        for listener, conn in (("proxy", http.client.HTTPConnection(p["host"], p["port"], timeout=10)),
                               ("proxy_tls", http.client.HTTPSConnection(tls["host"], tls["port"], timeout=10,
                                                                         context=RUN.context()))):
            with self.subTest(listener):
                mark = RUN.mark()
                conn.request("GET", url, headers={"Metadata-Flavor": "Yondar",
                                                  "Proxy-Authorization": "Basic " + base64.b64encode(b"u:w").decode()})
                r = conn.getresponse()
                body = json.loads(r.read())
                conn.close()
                self.assertEqual((r.status, r.getheader("Metadata-Flavor")), (200, "Yondar"))
                self.assertTrue(body["access_token"].startswith("md-"))
                self.assertEqual([e["listener"] for e in RUN.journal(mark, kind="proxy")], [listener])
        self.assertIn("ProxyPort=%d" % p["port"], p["connection"])


class Limits(unittest.TestCase):
    def test_time_limit_stops_it(self):
        run = client.Run(time_limit=1)
        try:
            self.assertIn("time limit", run.stopped_reason(wait=20) or "")
            with self.assertRaises(OSError):
                run.connect().connect()
        finally:
            run.stop()

    def test_request_cap_stops_it(self):
        run = client.Run(max_requests=3, time_limit=60)
        self.addCleanup(run.stop)
        conn = run.connect()
        for _ in range(3):
            self.assertEqual(conn.call("GET", "/corvanta/v2/x")[0], 401)
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionError, ssl.SSLError)):
            conn.call("GET", "/corvanta/v2/x")
        conn.close()
        # The stand-in stops once its listeners have: on a loaded machine that can take a while.
        reason = run.stopped_reason(wait=40)
        kinds = [e["kind"] for e in run.journal_file()]
        self.assertIn("request cap of 3", reason or "", kinds)
        self.assertEqual(kinds.count("request"), 3)
        self.assertEqual(kinds[-2:], ["cap", "stopped"])

    def test_run_folder_used_again_starts_afresh(self):
        folder = tempfile.mkdtemp(prefix="orvex-standin-")
        self.addCleanup(shutil.rmtree, folder, True)
        first = client.Run(time_limit=60, folder=folder)
        conn = first.connect()
        conn.call("GET", "/corvanta/v2/first")
        conn.close()
        first.stop(remove=False)
        second = client.Run(time_limit=60, folder=folder)
        self.addCleanup(second.stop, False)
        self.assertFalse(os.path.exists(os.path.join(folder, "stopped")))
        self.assertEqual([e for e in second.journal_file() if e["kind"] == "request"], [])
        self.assertEqual(second.connect().call("GET", "/corvanta/v2/second")[0], 401)

    def test_admin_command(self):
        run = client.Run(time_limit=60)
        self.addCleanup(run.stop)
        cmd = ["/usr/bin/python3", client.STANDIN, "admin", "--dir", run.dir]
        out = subprocess.run(cmd + ["/token", '{"kind":"cli"}'], capture_output=True, text=True, timeout=30)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertTrue(json.loads(out.stdout)["access_token"].startswith("cli-"))
        out = subprocess.run(cmd + ["/journal?kind=request"], capture_output=True, text=True, timeout=30)
        self.assertEqual(json.loads(out.stdout), {"entries": []})
        out = subprocess.run(cmd + ["/nothing", "{}"], capture_output=True, text=True, timeout=30)
        self.assertEqual(out.returncode, 1)

    def test_stop_command(self):
        run = client.Run(time_limit=60)
        self.addCleanup(run.stop)
        run.stop(remove=False)
        self.assertEqual(run.stopped_reason(wait=1), "stopped through the admin route")


class Universe(unittest.TestCase):
    def test_names_resolve_as_the_driver_will_see_them(self):
        if UNIVERSE == "default":
            for service, host in RUN.info["hosts"].items():
                self.assertEqual(socket.gethostbyname(host), RUN.info["read_api"]["address"] if service == "read_api"
                                 else "127.0.0.1")
            self.assertEqual(RUN.info["read_api"]["address"], "127.0.0.2")
            conn = client.HostConnection(RUN.info["hosts"]["corvanta"], 443, RUN.info["hosts"]["corvanta"],
                                         RUN.context())
            conn._address = RUN.info["hosts"]["corvanta"]
            self.assertEqual(conn.call("GET", "/corvanta/v2/x")[0], 401)
            conn.close()
        curl = shutil.which("curl")
        self.assertIsNotNone(curl, "no curl program (scripts/packages.txt lists it)")
        url = RUN.info["endpoints"]["corvanta"] + "/corvanta/v2/projects/p/datasets?pageToken=a+b"
        out = subprocess.run([curl, "-sS", "--noproxy", "*", "--cacert", RUN.info["ca"], "-o", "/dev/null",
                              "-w", "%{http_code}", url], capture_output=True, text=True, timeout=30)
        self.assertEqual(out.stdout, "401", out.stderr)

    def test_no_name_server_is_reached(self):
        """In the namespace every name server is out of reach, so that a lookup past the hosts file
        (gRPC's resolver asks for IPv6 addresses too) fails at once, not after a refusing server's
        time-outs; there must be one, as resolvers without any ask 127.0.0.1."""
        if UNIVERSE != "default":
            self.skipTest("the other universe runs in the machine's own network")
        with open("/etc/resolv.conf") as f:
            servers = [line.split()[1] for line in f if line.split()[:1] == ["nameserver"]]
        self.assertTrue(servers, "no name server: resolvers ask 127.0.0.1")
        for server in servers:
            family = socket.AF_INET6 if ":" in server else socket.AF_INET
            with socket.socket(family, socket.SOCK_DGRAM) as s:
                with self.assertRaises(OSError, msg="name server %s is reached" % server) as raised:
                    s.connect((server, 53))
                self.assertEqual(raised.exception.errno, errno.ENETUNREACH, server)


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "--universe":
        UNIVERSE = sys.argv[2]
        del sys.argv[1:3]
    unittest.main(verbosity=2)
