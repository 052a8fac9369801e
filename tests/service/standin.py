#!/usr/bin/python3
"""Local stand-in of the warehouse service, for the tests (loopback or a namespace the test made).

    standin.py start --dir D [--universe default|other] [--time-limit S] [--max-requests N]
                     [--scenario FILE] [--port P] [--label SERVICE=LABEL]...
        Starts in the background, prints one JSON line (connection-string fragment, CA file, journal,
        admin address, negative TLS endpoints, metadata host) and returns. It stops by itself after
        the time limit or after N requests.
    standin.py serve ...      the same in the foreground
    standin.py stop --dir D   stops the stand-in of run folder D
    standin.py admin --dir D PATH [JSON]
        one admin call (a POST when JSON is given); prints the answer, exit 1 when refused
    standin.py netns [--dir D] -- CMD...
        Runs CMD in a private network and mount namespace whose hosts file maps the default host
        names to 127.0.0.1 (the default universe listens there on port 443) and whose resolver
        configuration names a name server that no route reaches, so that a lookup past the hosts
        file fails at once. Exit 77 when this machine cannot make such a namespace.
    standin.py hosts          prints that hosts file

Start line (JSON, also in <dir>/standin.json): "connection" (connection-string fragment: endpoint keys
and TrustedCerts), "ca", "journal" (JSON lines), "admin", "port", "hosts", "endpoints", "negative"
(self_signed, wrong_host, expired, tls12_only: port, url and fragment each), "refused" (a port that
refuses connections; same members), "silent" (a port whose connections are never answered; same
members), "proxy" (CONNECT and forwarding proxy with Basic
authentication: host, port, user, password, fragment), "proxy_tls" (the same proxy reached over TLS
with the run's CA: host, port), "metadata" and "env"
(YCE_METADATA_HOST), "plain" (metadata server and subject-token source), "fixtures" (key files of the
run), "warehouse" (fixture schema), "read_api_held" (the storage read service's held front:
port, connection fragment; storage_routes.py).

Journal entries: {"kind": "request", "seq", "time", "listener", "conn" (TCP connection id), "method",
"host", "service", "path", "query" (raw, None without "?"), "target" (as sent), "headers" ([name,
value] in order), "body" (text, or "body_b64"), "status", "scenario" (id or None), "token" (the
accepted bearer), "note" (why a route refused, what it granted)}; also "connection", "tls_error",
"cap", "stopped" and "fault" entries; the storage read service's calls are "grpc" entries
(storage_routes.py).

Admin routes (plain HTTP on the admin address; they count toward the request cap):
  GET /journal?since=N&kind=K     entries after the first N
  GET /journal/wait?since=N&kind=K&count=C&timeout=S   the same, once C such entries are there
                                  (or after S seconds, default 10)
  GET /stats                      request and connection counts, last token issued
  POST /scenario {...} or [...]   canned answers for a route (below); POST /scenarios/clear
  POST /token {"kind", "expires_in"}   mint a token; POST /revoke {"token"} (none: all)
  POST /policy {"kind", "expires_in"}  lifetime of the tokens of a kind ("*": all)
  POST /auth/register {"email"|"user"|"external_user"|"subject_token"|"code": ...}
  POST /gate {"name", "open"}     opens (or closes again) the gate that held answers wait at
  POST /jobs/polls {"polls": N}   the next job answers "not complete" N times
  POST /jobs/page_bytes {"bytes": N}   cap of a page's rows in bytes of JSON (none given: 10 MB)
  POST /generated/checksum {"rows", "seed"}   checksum of the seeded generated result (jobs_routes.py)
  POST /generated/cache_bytes {"bytes": N}   bytes of seeded pages kept rendered (none given: 320 MB)
  POST /read_api/hold {"ms", "gate"}   connections to the storage read service's held front wait
                                  unanswered (storage_routes.py); {} relays them again
  POST /stop

Scenario: {"service": "corvanta"|"oauth2"|"iam"|"sts"|"read_api"|"metadata", "method", "path" (exact),
"path_prefix", "path_regex" (whole path), "query_regex" (searched in the raw query), "auth" (check the
bearer first), "answers": [answer...]};
every key but "answers" optional; the first scenario with answers left that matches is used, then the
real route. Answer: {"status", "headers" ({} or [[k, v]]), "json" | "body" | "body_b64", "gzip",
"delay_ms" (before the status line), "body_delay_ms" (after the headers), "chunked" (bytes per chunk),
"chunk_delay_ms", "cut_after" (close after N body bytes), "close", "reset" (RST instead of an answer),
"reset_after" (RST after N body bytes), "insert_at" + "insert" (the text put into the body at byte N),
"repeat" (N copies), "echo" (the body's "{bearer}" and "{form:NAME}" become the request's bearer and
its decoded form field NAME, as a service quoting what it was sent does; JSON-escaped in a "json"
answer), "pass" (the real route answers, with this answer's delivery options: gzip, delays, chunks,
cut-off, close), "hold" (a gate's name: the answer waits, after its journal entry, until
POST /gate {"name", "open": true} opens that gate)}.
"""
import argparse
import base64
import gzip
import http.server
import json
import os
import re
import signal
import socket
import socketserver
import ssl
import struct
import sys
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import certs  # noqa: E402
import proxy  # noqa: E402

DEFAULT_DOMAIN = "yondarapis.com"
OTHER_DOMAIN = "localhost"
# Service name -> host label, the same as the driver's endpoint defaults (--label overrides).
DEFAULT_LABELS = {"corvanta": "corvanta", "iam": "iamcredentials", "oauth2": "oauth2", "sts": "sts",
                  "read_api": "corvantastorage"}
REST_SERVICES = ("corvanta", "iam", "oauth2", "sts")
# Where the storage read service listens inside the default universe's namespace.
READ_API_ADDRESS = "127.0.0.2"
SKIP = 77
HARD_TIME_LIMIT = 3600
NETNS_ENV = "ORVEX_STANDIN_NETNS"


def error_doc(code, message, status="", reason="", reason_message=None):
    err = {"code": code, "message": message}
    if status:
        err["status"] = status
    if reason:
        err["errors"] = [{"reason": reason, "message": message if reason_message is None else reason_message}]
    return {"error": err}


class Answer:
    """One answer: status, headers, body and the delivery options of a scenario."""

    def __init__(self, status=200, body=b"", headers=None, **opts):
        self.status = status
        self.body = body
        self.headers = list(headers or [])
        self.opts = opts

    @staticmethod
    def json(status, obj, headers=None):
        hs = [("Content-Type", "application/json; charset=UTF-8")] + list(headers or [])
        return Answer(status, json.dumps(obj, separators=(",", ":")).encode("utf-8"), hs)

    @staticmethod
    def error(code, message, status="", reason="", headers=None):
        return Answer.json(code, error_doc(code, message, status, reason), headers)

    @staticmethod
    def from_spec(spec):
        headers = spec.get("headers", [])
        if isinstance(headers, dict):
            headers = list(headers.items())
        if "json" in spec:
            body = json.dumps(spec["json"], separators=(",", ":")).encode("utf-8")
            if not any(k.lower() == "content-type" for k, _ in headers):
                headers = [("Content-Type", "application/json; charset=UTF-8")] + headers
        elif "body_b64" in spec:
            body = base64.b64decode(spec["body_b64"])
        else:
            body = spec.get("body", "").encode("utf-8")
        opts = {k: spec[k] for k in ("gzip", "delay_ms", "body_delay_ms", "cut_after", "reset", "reset_after",
                                      "close", "chunked", "chunk_delay_ms", "hold", "insert_at", "insert") if k in spec}
        return Answer(int(spec.get("status", 200)), body, headers, **opts)


def echoed(req, body, in_json):
    """The body with "{bearer}" and "{form:NAME}" replaced by what the request sent."""
    def quoted(value):
        return json.dumps(value)[1:-1] if in_json else value
    text = body.decode("utf-8")
    auth = req.header("Authorization") or ""
    text = text.replace("{bearer}", quoted(auth[len("Bearer "):] if auth.startswith("Bearer ") else ""))
    for name, value in req.form_raw():
        text = text.replace("{form:%s}" % name, quoted(urllib.parse.unquote_plus(value)))
    return text.encode("utf-8")


class Request:
    def __init__(self, listener, conn, method, target, headers, body):
        self.listener = listener
        self.conn = conn
        self.method = method
        self.target = target
        path, sep, query = target.partition("?")
        self.path = path
        self.query = query if sep else None
        self.headers = headers
        self.body = body
        self.host = ""
        self.service = ""
        self.seq = 0
        self.token = None  # the bearer the route accepted
        self.note = None  # why a route refused or what it granted

    def header(self, name, default=None):
        low = name.lower()
        for k, v in self.headers:
            if k.lower() == low:
                return v
        return default

    def query_pairs(self):
        return urllib.parse.parse_qsl(self.query or "", keep_blank_values=True)

    def json(self):
        return json.loads(self.body.decode("utf-8"))

    def form_raw(self):
        """Form fields split at "&" and the first "=", values as sent (no decoding)."""
        out = []
        for piece in self.body.decode("utf-8", "replace").split("&"):
            name, _, value = piece.partition("=")
            out.append((name, value))
        return out


class Journal:
    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()
        self.grown = threading.Condition(self.lock)
        self.entries = []
        self.file = open(path, "w", encoding="utf-8")  # one run per folder: a new start begins afresh

    def add(self, entry):
        with self.lock:
            entry["seq"] = len(self.entries) + 1
            entry.setdefault("time", time.time())
            self.entries.append(entry)
            self.file.write(json.dumps(entry, separators=(",", ":")) + "\n")
            self.file.flush()
            self.grown.notify_all()
            return entry["seq"]

    def since(self, seq, kind=None):
        with self.lock:
            return [e for e in self.entries[seq:] if kind is None or e["kind"] == kind]

    def wait(self, seq, kind, count, timeout):
        """The entries after the first seq once count of them are of the kind, or at the timeout."""
        def found():
            return [e for e in self.entries[seq:] if kind is None or e["kind"] == kind]
        with self.lock:
            self.grown.wait_for(lambda: len(found()) >= count, timeout)
            return found()


class Scenarios:
    """Ordered canned answers per route; the first matching scenario with answers left wins."""

    def __init__(self):
        self.lock = threading.Lock()
        self.items = []
        self.next_id = 1

    def add(self, spec):
        answers = []
        for a in spec.get("answers", []):
            answers.extend([a] * int(a.get("repeat", 1)))
        item = {"id": self.next_id, "service": spec.get("service"), "method": spec.get("method"),
                "path": spec.get("path"), "prefix": spec.get("path_prefix"),
                "regex": re.compile(spec["path_regex"]) if spec.get("path_regex") else None,
                "query": re.compile(spec["query_regex"]) if spec.get("query_regex") else None,
                "auth": bool(spec.get("auth", False)), "answers": answers, "used": 0}
        with self.lock:
            self.items.append(item)
            self.next_id += 1
        return item["id"]

    def clear(self):
        with self.lock:
            self.items = []

    def take(self, req, check_bearer):
        """(scenario id, answer spec, refusal): a refused request leaves the answer in place."""
        with self.lock:
            for item in self.items:
                if not item["answers"]:
                    continue
                if item["service"] and item["service"] != req.service:
                    continue
                if item["method"] and item["method"] != req.method:
                    continue
                if item["path"] is not None and item["path"] != req.path:
                    continue
                if item["prefix"] is not None and not req.path.startswith(item["prefix"]):
                    continue
                if item["regex"] is not None and not item["regex"].fullmatch(req.path):
                    continue
                if item["query"] is not None and not item["query"].search(req.query or ""):
                    continue
                if item["auth"]:
                    denied = check_bearer(req)
                    if denied is not None:
                        return item["id"], None, denied
                item["used"] += 1
                return item["id"], item["answers"].pop(0), None
        return None, None, None


class Gate:
    """Where held answers wait until a test opens it (or the stand-in stops)."""

    def __init__(self):
        self.opened = threading.Event()

    def wait_open(self, stop):
        while not self.opened.wait(0.05) and not stop.is_set():
            pass


class Tokens:
    """Access tokens the stand-in issued: "<kind>-<n>" with one counter for all kinds."""

    def __init__(self):
        self.lock = threading.Lock()
        self.count = 0
        self.issued = {}
        self.policy = {"*": 3600}
        self.last = None
        self.jwt_verifier = None  # set by the auth routes: bearer JWTs of the other universe

    def expires_in(self, kind):
        with self.lock:
            return self.policy.get(kind, self.policy["*"])

    def mint(self, kind, expires_in=None):
        if expires_in is None:
            expires_in = self.expires_in(kind)
        with self.lock:
            self.count += 1
            token = "%s-%d" % (kind, self.count)
            self.issued[token] = {"kind": kind, "expires": time.time() + expires_in, "revoked": False}
            self.last = token
        return token, expires_in

    def revoke(self, token=None):
        with self.lock:
            for t, info in self.issued.items():
                if token is None or t == token:
                    info["revoked"] = True

    def check(self, token):
        with self.lock:
            info = self.issued.get(token)
            if info is None:
                return "unknown"
            if info["revoked"]:
                return "revoked"
            if time.time() >= info["expires"]:
                return "expired"
            return None


class Listener(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 64

    def __init__(self, standin, name, kind, address, ctx=None):
        self.standin = standin
        self.name = name
        self.kind = kind  # "tls", "plain" (metadata, subject tokens) or "admin"
        self.ctx = ctx
        self.connections = 0
        super().__init__(address, Handler)

    def finish_request(self, request, client_address):
        sock = request
        if self.ctx is not None:
            request.settimeout(10)
            try:
                sock = self.ctx.wrap_socket(request, server_side=True)
            except (ssl.SSLError, OSError) as e:
                self.standin.journal.add({"kind": "tls_error", "listener": self.name, "error": str(e)})
                return
        try:
            self.RequestHandlerClass(sock, client_address, self)
        finally:
            if sock is not request:
                try:
                    sock.close()
                except OSError:
                    pass

    def handle_error(self, request, client_address):
        pass


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 30  # idle keep-alive connections close after this

    def setup(self):
        super().setup()
        # The status line and the body go out as separate writes: without this, delayed
        # acknowledgements hold every answer on a kept-alive connection for about 40 ms.
        try:
            self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        except OSError:
            pass
        self.conn = self.server.standin.new_connection(self.server)

    def log_message(self, fmt, *args):
        pass

    def _read_body(self):
        if "chunked" in (self.headers.get("Transfer-Encoding") or "").lower():
            data = b""
            while True:
                size = int(self.rfile.readline().split(b";")[0].strip() or b"0", 16)
                if size == 0:
                    while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                        pass
                    return data
                data += self.rfile.read(size)
                self.rfile.readline()
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def _dispatch(self):
        if self.server.kind == "proxy":
            self.server.standin.proxy.handle(self)
            return
        body = self._read_body()
        # The request line as sent: the parsed path has leading "//" collapsed into one "/".
        words = self.requestline.split()
        target = words[1] if len(words) >= 2 else self.path
        req = Request(self.server.name, self.conn, self.command, target, list(self.headers.items()), body)
        if self.server.kind == "admin":
            answer = self.server.standin.admin(req)
        else:
            answer = self.server.standin.handle(req)
        if answer is None:  # request cap reached: drop the connection
            self.close_connection = True
            return
        self._send(answer)

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = do_CONNECT = _dispatch

    def _send(self, a):
        stop = self.server.standin.stop_event
        opts = a.opts
        if opts.get("delay_ms"):
            stop.wait(opts["delay_ms"] / 1000.0)
        if opts.get("hold"):
            self.server.standin.gate(opts["hold"]).wait_open(stop)
        if opts.get("reset"):
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.close_connection = True
            try:
                self.connection.close()
            except OSError:
                pass
            self.wfile = _Null()
            return
        body = a.body
        headers = list(a.headers)
        # A body in parts goes out part by part unless an option works on the whole of it.
        parts = body if isinstance(body, tuple) else (body,)
        if len(parts) > 1 and any(opts.get(k) is not None
                                  for k in ("gzip", "chunked", "cut_after", "reset_after", "insert_at")):
            parts = (b"".join(parts),)
        body = parts[0] if len(parts) == 1 else None
        if opts.get("insert_at") is not None:
            at = int(opts["insert_at"])
            body = body[:at] + opts.get("insert", "").encode("utf-8") + body[at:]
            parts = (body,)
        if opts.get("gzip"):
            body = gzip.compress(body)
            parts = (body,)
            headers.append(("Content-Encoding", "gzip"))
        chunked = int(opts.get("chunked") or 0)
        if chunked > 0:
            headers.append(("Transfer-Encoding", "chunked"))
        else:
            headers.append(("Content-Length", str(sum(len(p) for p in parts))))
        if opts.get("close") or opts.get("cut_after") is not None:
            headers.append(("Connection", "close"))
            self.close_connection = True
        try:
            reason = http.HTTPStatus(a.status).phrase
        except ValueError:
            reason = "Status"
        head = "HTTP/1.1 %d %s\r\n" % (a.status, reason)
        head += "".join("%s: %s\r\n" % (k, v) for k, v in headers) + "\r\n"
        try:
            self.wfile.write(head.encode("latin-1"))
            self.wfile.flush()
            if opts.get("body_delay_ms"):
                stop.wait(opts["body_delay_ms"] / 1000.0)
            if self.command == "HEAD":
                return
            if opts.get("cut_after") is not None:
                self.wfile.write(body[:int(opts["cut_after"])])
                self.wfile.flush()
                self.connection.shutdown(socket.SHUT_RDWR)
                return
            if opts.get("reset_after") is not None:
                self.wfile.write(body[:int(opts["reset_after"])])
                self.wfile.flush()
                self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                self.close_connection = True
                self.connection.close()
                self.wfile = _Null()
                return
            if chunked > 0:
                for i in range(0, len(body), chunked):
                    piece = body[i:i + chunked]
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                    self.wfile.flush()
                    if opts.get("chunk_delay_ms"):
                        stop.wait(opts["chunk_delay_ms"] / 1000.0)
                self.wfile.write(b"0\r\n\r\n")
            else:
                for part in parts:
                    self.wfile.write(part)
            self.wfile.flush()
        except OSError:
            self.close_connection = True


class _Null:
    def write(self, data):
        return len(data)

    def flush(self):
        pass


class Standin:
    def __init__(self, args):
        self.dir = os.path.realpath(args.dir)
        os.makedirs(self.dir, exist_ok=True)
        stale = os.path.join(self.dir, "stopped")
        if os.path.exists(stale):
            os.unlink(stale)
        self.universe = args.universe
        self.domain = DEFAULT_DOMAIN if self.universe == "default" else OTHER_DOMAIN
        self.labels = dict(DEFAULT_LABELS)
        for item in args.label or []:
            service, _, label = item.partition("=")
            if service not in self.labels or not label:
                raise SystemExit("bad --label %r (service=label, services: %s)" % (item, ", ".join(self.labels)))
            self.labels[service] = label
        self.time_limit = min(float(args.time_limit), HARD_TIME_LIMIT)
        self.max_requests = int(args.max_requests)
        self.stop_event = threading.Event()
        self.stop_reason = None
        self.lock = threading.Lock()
        self.requests = 0
        self.connection_count = 0
        self.journal = Journal(os.path.join(self.dir, "journal.jsonl"))
        self.scenarios = Scenarios()
        self.tokens = Tokens()
        self.routes = {}  # service -> [(method, regex, fn)]
        self.hosts = {s: "%s.%s" % (self.labels[s], self.domain) for s in self.labels}
        self.host_to_service = {h: s for s, h in self.hosts.items()}
        self.listeners = []
        self.port = args.port
        self.proxy_user = args.proxy_user
        self.info = {}
        self.extras = {}  # run-level facts the route modules publish in the start line
        self.admin_hooks = {}  # admin path -> fn(req, body), added by the route modules
        self.gates = {}
        self.on_stop = []  # called once the listeners have stopped (the storage read service)
        self.read_api_port = 0

    # --- set-up -------------------------------------------------------------------------------
    def all_host_names(self):
        names = []
        for domain in (DEFAULT_DOMAIN, OTHER_DOMAIN):
            names += ["%s.%s" % (self.labels[s], domain) for s in self.labels]
        return names + ["localhost", "127.0.0.1"]

    def _ctx(self, pair, tls12_only=False):
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.minimum_version = ssl.TLSVersion.TLSv1_2
        if tls12_only:
            ctx.maximum_version = ssl.TLSVersion.TLSv1_2
        ctx.load_cert_chain(pair[0], pair[1])
        return ctx

    def _listen(self, name, kind, port, ctx=None):
        lst = Listener(self, name, kind, ("127.0.0.1", port), ctx)
        self.listeners.append(lst)
        return lst.server_address[1]

    def setup(self):
        tls = certs.make_tls_material(os.path.join(self.dir, "tls"), self.all_host_names())
        self.tls = tls
        self.ca = tls["ca"]
        if self.port is None:
            if self.universe == "default" and os.environ.get(NETNS_ENV) != "1":
                raise SystemExit("the default universe listens on port 443 inside the namespace of "
                                 "'standin.py netns'; outside it give --port")
            self.port = 443 if self.universe == "default" else 0
        self.port = self._listen("main", "tls", self.port, self._ctx(tls["good"]))
        # The storage read service (gRPC) listens beside the main port: in the default universe's
        # namespace on port 443 of the address its host name maps to there.
        in_namespace = self.universe == "default" and self.port == 443
        self.read_api_address = (READ_API_ADDRESS if in_namespace else "127.0.0.1", 443 if in_namespace else 0)
        negative = {}
        for kind in ("self_signed", "wrong_host", "expired", "tls12_only"):
            pair = tls["good"] if kind == "tls12_only" else tls[kind]
            negative[kind] = self._listen(kind, "tls", 0, self._ctx(pair, kind == "tls12_only"))
        # A bound socket that never listens: connections to its port are refused, and no one else
        # can take the port while the stand-in runs.
        self.refusing = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.refusing.bind(("127.0.0.1", 0))
        refused = self.refusing.getsockname()[1]
        # A socket that listens and never accepts: the TCP handshake completes, then nothing answers.
        self.silent = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.silent.bind(("127.0.0.1", 0))
        self.silent.listen(64)
        silent = self.silent.getsockname()[1]
        plain = self._listen("plain", "plain", 0)
        proxy_port = self._listen("proxy", "proxy", 0)
        proxy_tls_port = self._listen("proxy_tls", "proxy", 0, self._ctx(tls["good"]))
        user, _, password = self.proxy_user.partition(":")
        self.proxy = proxy.Proxy(self, user, password)
        admin = self._listen("admin", "admin", 0)
        self.info_plain = "http://127.0.0.1:%d" % plain
        self._load_routes()
        endpoints = {s: self.url(s) for s in REST_SERVICES}
        endpoints["read_api"] = "%s:%d" % (self.hosts["read_api"], self.read_api_port)
        self.info = {
            "universe": self.universe, "domain": self.domain, "dir": self.dir, "pid": os.getpid(),
            "connection": self.fragment(self.port), "ca": self.ca,
            "journal": self.journal.path, "admin": "http://127.0.0.1:%d" % admin, "port": self.port,
            "hosts": self.hosts, "endpoints": endpoints,
            "negative": {k: {"port": p, "url": "https://%s:%d" % (self.hosts["corvanta"], p),
                             "connection": self.fragment(self.port, corvanta_port=p)}
                         for k, p in negative.items()},
            "refused": {"port": refused, "url": "https://%s:%d" % (self.hosts["corvanta"], refused),
                        "connection": self.fragment(self.port, corvanta_port=refused)},
            "silent": {"port": silent, "url": "https://%s:%d" % (self.hosts["corvanta"], silent),
                       "connection": self.fragment(self.port, corvanta_port=silent)},
            "metadata": "127.0.0.1:%d" % plain, "env": {"YCE_METADATA_HOST": "127.0.0.1:%d" % plain},
            "plain": "http://127.0.0.1:%d" % plain,
            "proxy": {"host": "127.0.0.1", "port": proxy_port, "user": user, "password": password,
                      "connection": "ProxyHost=127.0.0.1;ProxyPort=%d;ProxyUid=%s;ProxyPwd=%s"
                      % (proxy_port, user, password)},
            "proxy_tls": {"host": "127.0.0.1", "port": proxy_tls_port},
            "time_limit": self.time_limit, "max_requests": self.max_requests,
            "read_api": {"host": self.hosts["read_api"], "address": self.read_api_address[0],
                         "port": self.read_api_port},
        }
        self.info.update(self.extras)

    def address_of(self, host):
        """The loopback address where the stand-in listens for a host name of its own."""
        return self.read_api_address[0] if host.lower() == self.hosts["read_api"] else "127.0.0.1"

    def url(self, service, port=None):
        port = self.port if port is None else port
        if port == 443:
            return "https://%s" % self.hosts[service]
        return "https://%s:%d" % (self.hosts[service], port)

    def fragment(self, port, corvanta_port=None, read_api_port=None):
        """Connection-string fragment: endpoint keys (none needed for the default universe on 443)."""
        parts = []
        own_read_api = read_api_port is not None
        read_api_port = read_api_port if own_read_api else self.read_api_port
        if port != 443 or corvanta_port is not None or own_read_api:
            entries = []
            for s in REST_SERVICES:
                p = corvanta_port if (s == "corvanta" and corvanta_port is not None) else port
                if self.universe == "default" and p == 443:
                    continue
                entries.append("%s=%s" % (s, self.url(s, p)))
            if not (self.universe == "default" and read_api_port == 443):
                entries.append("read_api=%s:%d" % (self.hosts["read_api"], read_api_port))
            parts.append("PrivateServiceConnectUris=" + ",".join(entries))
        parts.append("TrustedCerts=" + self.ca)
        return ";".join(parts)

    def _load_routes(self):
        for name in ("auth_routes", "jobs_routes", "catalog_routes", "storage_routes"):
            path = os.path.join(HERE, name + ".py")
            if os.path.exists(path):
                __import__(name).register(self)

    def gate(self, name):
        with self.lock:
            return self.gates.setdefault(name, Gate())

    def route(self, service, method, pattern, fn):
        self.routes.setdefault(service, []).append((method, re.compile(pattern), fn))

    def load_scenarios(self, path):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        for spec in data if isinstance(data, list) else [data]:
            self.scenarios.add(spec)

    # --- running ------------------------------------------------------------------------------
    def serve(self):
        threads = [threading.Thread(target=lst.serve_forever, kwargs={"poll_interval": 0.2}, daemon=True)
                   for lst in self.listeners]
        for t in threads:
            t.start()
        if not self.stop_event.wait(self.time_limit):
            self.stop("time limit of %g s" % self.time_limit)
        for lst in self.listeners:
            lst.shutdown()
            lst.server_close()
        for fn in self.on_stop:
            fn()
        self.journal.add({"kind": "stopped", "reason": self.stop_reason})
        if hasattr(self, "refusing"):
            self.refusing.close()
        # Written whole under another name, so a reader never finds the file empty.
        stopped = os.path.join(self.dir, "stopped")
        with open(stopped + ".part", "w") as f:
            f.write(self.stop_reason + "\n")
        os.replace(stopped + ".part", stopped)

    def stop(self, reason):
        with self.lock:
            if self.stop_reason is None:
                self.stop_reason = reason
        self.stop_event.set()

    def new_connection(self, listener):
        with self.lock:
            self.connection_count += 1
            listener.connections += 1
            conn = self.connection_count
        if listener.kind != "admin":
            self.journal.add({"kind": "connection", "listener": listener.name, "conn": conn})
        return conn

    # --- requests -----------------------------------------------------------------------------
    def handle(self, req):
        with self.lock:
            self.requests += 1
            over = self.requests > self.max_requests
        if over:
            self.journal.add({"kind": "cap", "listener": req.listener, "method": req.method, "path": req.path})
            self.stop("request cap of %d reached" % self.max_requests)
            return None
        host = (req.header("Host") or "").strip()
        if host.startswith("["):
            req.host = host.split("]")[0] + "]"
        else:
            req.host = host.rsplit(":", 1)[0] if ":" in host else host
        if req.listener == "plain":
            req.service = "metadata"
        else:
            req.service = self.host_to_service.get(req.host.lower(), "")
        scenario, spec, denied = self.scenarios.take(req, self.check_bearer)
        if denied is not None:
            answer = denied
        elif spec is not None and not spec.get("pass"):
            answer = Answer.from_spec(spec)
            if spec.get("echo"):
                answer.body = echoed(req, answer.body, "json" in spec)
        else:
            if spec is None:
                scenario = None
            try:
                answer = self.dispatch(req)
            except Exception as e:  # a fault of the stand-in: visible, never silent
                answer = Answer.error(500, "stand-in fault: %s: %s" % (type(e).__name__, e), "INTERNAL")
                self.journal.add({"kind": "fault", "error": repr(e)})
            if spec is not None:  # "pass": the real answer, delivered as the scenario says
                answer.opts.update(Answer.from_spec(spec).opts)
        entry = {"kind": "request", "listener": req.listener, "conn": req.conn, "method": req.method,
                 "host": req.host, "service": req.service, "path": req.path, "query": req.query,
                 "target": req.target, "headers": [[k, v] for k, v in req.headers],
                 "status": answer.status, "scenario": scenario, "token": req.token, "note": req.note}
        try:
            entry["body"] = req.body.decode("utf-8")
        except UnicodeDecodeError:
            entry["body"] = None
            entry["body_b64"] = base64.b64encode(req.body).decode("ascii")
        req.seq = self.journal.add(entry)
        return answer

    def dispatch(self, req):
        if req.service == "":
            return Answer(421, b"unknown host " + req.host.encode("utf-8", "replace"),
                          [("Content-Type", "text/plain")])
        if req.service == "corvanta":
            if not req.path.startswith("/corvanta/v2/"):
                return Answer(404, b"<html><body>Not Found</body></html>", [("Content-Type", "text/html")])
            denied = self.check_bearer(req)
            if denied is not None:
                return denied
        for method, pattern, fn in self.routes.get(req.service, []):
            if method and method != req.method:
                continue
            m = pattern.fullmatch(req.path)
            if m:
                return fn(req, m)
        if req.service == "metadata":
            return Answer(404, b"not found", [("Content-Type", "text/plain"), ("Metadata-Flavor", "Yondar")])
        return Answer.error(404, "Not found: URL %s" % req.path, "NOT_FOUND", "notFound")

    def bearer_problem(self, req):
        """(token, None) for a bearer the stand-in accepts, else (None, why not)."""
        auth = req.header("Authorization") or ""
        if not auth.startswith("Bearer "):
            return None, "missing"
        token = auth[len("Bearer "):]
        why = self.tokens.check(token)
        if why == "unknown" and self.tokens.jwt_verifier is not None:
            why = self.tokens.jwt_verifier(token)
        return (token, None) if why is None else (None, why)

    def check_bearer(self, req):
        token, why = self.bearer_problem(req)
        if why is None:
            req.token = token
            return None
        return Answer.error(401, "Request had invalid authentication credentials (%s)." % why, "UNAUTHENTICATED",
                            "authError", [("WWW-Authenticate", 'Bearer realm="https://%s/"' % self.hosts["oauth2"])])

    # --- admin --------------------------------------------------------------------------------
    def admin(self, req):
        with self.lock:
            self.requests += 1
            if self.requests > self.max_requests:
                self.stop("request cap of %d reached" % self.max_requests)
                return None
        q = dict(req.query_pairs())
        try:
            if req.method == "GET" and req.path == "/journal":
                kind = q.get("kind")
                return Answer.json(200, {"entries": self.journal.since(int(q.get("since", 0)), kind)})
            if req.method == "GET" and req.path == "/journal/wait":
                entries = self.journal.wait(int(q.get("since", 0)), q.get("kind"), int(q.get("count", 1)),
                                            min(float(q.get("timeout", 10)), 60))
                return Answer.json(200, {"entries": entries})
            if req.method == "GET" and req.path == "/stats":
                return Answer.json(200, {"requests": self.requests, "connections": {
                    lst.name: lst.connections for lst in self.listeners if lst.kind != "admin"},
                    "last_token": self.tokens.last, "info": self.info})
            body = req.json() if req.body else {}
            if req.method != "POST":
                return Answer.error(405, "admin routes other than /journal and /stats are POST")
            if req.path == "/scenario":
                specs = body if isinstance(body, list) else [body]
                return Answer.json(200, {"ids": [self.scenarios.add(s) for s in specs]})
            if req.path == "/scenarios/clear":
                self.scenarios.clear()
                return Answer.json(200, {})
            if req.path == "/token":
                token, expires_in = self.tokens.mint(body.get("kind", "admin"), body.get("expires_in"))
                return Answer.json(200, {"access_token": token, "expires_in": expires_in})
            if req.path == "/revoke":
                self.tokens.revoke(body.get("token"))
                return Answer.json(200, {})
            if req.path == "/policy":
                with self.tokens.lock:
                    self.tokens.policy[body.get("kind", "*")] = int(body["expires_in"])
                return Answer.json(200, {})
            if req.path == "/gate":
                gate = self.gate(body["name"])
                (gate.opened.set if body.get("open", True) else gate.opened.clear)()
                return Answer.json(200, {})
            if req.path == "/stop":
                self.stop("stopped through the admin route")
                return Answer.json(200, {})
            hook = self.admin_hooks.get(req.path)
            if hook is not None:
                return hook(req, body)
            return Answer.error(404, "no admin route %s" % req.path)
        except (ValueError, KeyError, TypeError, AttributeError, re.error) as e:
            return Answer.error(400, "bad admin request: %s" % e)


def _arguments(argv):
    p = argparse.ArgumentParser(prog="standin.py", description=__doc__.split("\n")[0])
    sub = p.add_subparsers(dest="command", required=True)
    for name in ("start", "serve"):
        s = sub.add_parser(name)
        s.add_argument("--dir", required=True)
        s.add_argument("--universe", choices=("default", "other"), default="other")
        s.add_argument("--time-limit", type=float, default=600)
        s.add_argument("--max-requests", type=int, default=20000)
        s.add_argument("--scenario", help="JSON file: a scenario object or a list of them")
        s.add_argument("--port", type=int, help="main TLS port (default: 443 in the default universe, else free)")
        s.add_argument("--label", action="append", help="SERVICE=LABEL: host label of a service")
        s.add_argument("--proxy-user", default="u:w", help="USER:PASSWORD the proxy asks for")
    s = sub.add_parser("stop")
    s.add_argument("--dir", required=True)
    s = sub.add_parser("admin")
    s.add_argument("--dir", required=True)
    s.add_argument("path", help="admin route, for example /journal?kind=request or /scenario")
    s.add_argument("body", nargs="?", help="JSON body: the request is a POST when given")
    s = sub.add_parser("netns")
    s.add_argument("--dir", help="folder for the hosts file (default: a new temporary folder)")
    s.add_argument("--label", action="append")
    s.add_argument("cmd", nargs=argparse.REMAINDER)
    s = sub.add_parser("hosts")
    s.add_argument("--label", action="append")
    return p.parse_args(argv)


def _build(args):
    standin = Standin(args)
    standin.setup()
    if args.scenario:
        standin.load_scenarios(args.scenario)
    with open(os.path.join(standin.dir, "standin.json"), "w") as f:
        json.dump(standin.info, f, indent=1)
    return standin


def _serve(args):
    standin = _build(args)
    signal.signal(signal.SIGTERM, lambda *a: standin.stop("SIGTERM"))
    print(json.dumps(standin.info, separators=(",", ":")), flush=True)
    standin.serve()


def _start(args):
    """Forks the server; the parent prints its start line once it listens and returns."""
    os.makedirs(args.dir, exist_ok=True)
    rfd, wfd = os.pipe()
    pid = os.fork()
    if pid == 0:
        os.close(rfd)
        os.setsid()
        log = os.open(os.path.join(args.dir, "standin.log"), os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o644)
        null = os.open(os.devnull, os.O_RDONLY)
        os.dup2(null, 0)
        os.dup2(log, 1)
        os.dup2(log, 2)
        code = 0
        try:
            standin = _build(args)
            signal.signal(signal.SIGTERM, lambda *a: standin.stop("SIGTERM"))
            os.write(wfd, (json.dumps(standin.info, separators=(",", ":")) + "\n").encode("utf-8"))
            os.close(wfd)
            standin.serve()
        except BaseException as e:  # noqa: B902 (the child must never return into the parent's code)
            print("stand-in failed: %r" % (e,), file=sys.stderr, flush=True)
            code = 1
        os._exit(code)
    os.close(wfd)
    data = b""
    while True:
        chunk = os.read(rfd, 65536)
        if not chunk:
            break
        data += chunk
    os.close(rfd)
    if not data:
        os.waitpid(pid, 0)
        try:
            with open(os.path.join(args.dir, "standin.log"), encoding="utf-8", errors="replace") as f:
                sys.stderr.write(f.read()[-2000:])
        except OSError:
            pass
        return 1
    sys.stdout.write(data.decode("utf-8"))
    return 0


def _admin(args):
    """One admin call to the stand-in of run folder D; prints the JSON answer."""
    import urllib.error
    import urllib.request
    with open(os.path.join(args.dir, "standin.json"), encoding="utf-8") as f:
        info = json.load(f)
    data = None if args.body is None else args.body.encode("utf-8")
    if data is not None:
        json.loads(args.body)
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    req = urllib.request.Request(info["admin"] + args.path, data=data, method="GET" if data is None else "POST")
    try:
        with opener.open(req, timeout=10) as r:
            sys.stdout.write(r.read().decode("utf-8") + "\n")
        return 0
    except urllib.error.HTTPError as e:
        sys.stdout.write(e.read().decode("utf-8", "replace") + "\n")
        return 1


def _stop(args):
    path = os.path.join(args.dir, "standin.json")
    with open(path, encoding="utf-8") as f:
        info = json.load(f)
    import urllib.request
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    try:
        opener.open(urllib.request.Request(info["admin"] + "/stop", data=b"{}", method="POST"), timeout=5).read()
    except OSError:
        pass
    stopped = os.path.join(args.dir, "stopped")
    for _ in range(100):
        if os.path.exists(stopped):
            return 0
        time.sleep(0.05)
    return 1


def hosts_text(labels):
    """The namespace's hosts file: the default host names, and the "localhost" ones for resolvers that
    do not map "*.localhost" to loopback themselves (gRPC's among them). The default host of the
    storage read service maps to an address of its own, where that service has port 443."""
    read_api = "%s.%s" % (labels["read_api"], DEFAULT_DOMAIN)
    names = " ".join("%s.%s" % (labels[s], d) for d in (DEFAULT_DOMAIN, OTHER_DOMAIN) for s in labels
                     if "%s.%s" % (labels[s], d) != read_api)
    return "127.0.0.1 localhost\n::1 localhost\n127.0.0.1 %s\n%s %s\n" % (names, READ_API_ADDRESS, read_api)


# A name server that no route of the namespace (loopback alone) reaches: a resolver's query fails
# at once. Without one, resolvers ask 127.0.0.1, where gRPC's resolver waits a second a try for
# the refusal and then shuts down the closed query socket's number, by then another socket's.
UNREACHABLE_NAME_SERVER = "192.0.2.53"


def resolv_text():
    """The namespace's resolver configuration."""
    return "nameserver %s\n" % UNREACHABLE_NAME_SERVER


def _labels(args):
    labels = dict(DEFAULT_LABELS)
    for item in args.label or []:
        service, _, label = item.partition("=")
        labels[service] = label
    return labels


def _netns(args):
    cmd = args.cmd[1:] if args.cmd[:1] == ["--"] else args.cmd
    if not cmd:
        print("netns: no command given", file=sys.stderr)
        return 2
    if os.environ.get(NETNS_ENV) == "1" and os.environ.get("ORVEX_STANDIN_NETNS_STAGE") == "inner":
        return _netns_inner(args, cmd)
    import shutil
    import subprocess
    unshare = shutil.which("unshare")
    if unshare is None:
        print("SKIP: no unshare program (util-linux): the default universe needs a private namespace")
        return SKIP
    outer = [unshare, "--net", "--mount", "--fork"]
    if os.geteuid() != 0:
        outer.insert(1, "--map-root-user")
    env = dict(os.environ, ORVEX_STANDIN_NETNS="1", ORVEX_STANDIN_NETNS_STAGE="inner")
    probe = subprocess.run(outer + ["true"], capture_output=True, text=True)
    if probe.returncode != 0:
        print("SKIP: cannot make a private network and mount namespace here (%s): %s"
              % (" ".join(outer), probe.stderr.strip()))
        return SKIP
    me = [sys.executable, os.path.abspath(__file__), "netns"]
    if args.dir:
        me += ["--dir", args.dir]
    for item in args.label or []:
        me += ["--label", item]
    return subprocess.call(outer + me + ["--"] + cmd, env=env)


def _netns_inner(args, cmd):
    import subprocess
    import tempfile
    folder = args.dir or tempfile.mkdtemp(prefix="orvex-netns-")
    os.makedirs(folder, exist_ok=True)
    hosts = os.path.join(folder, "hosts")
    with open(hosts, "w") as f:
        f.write(hosts_text(_labels(args)))
    steps = [["ip", "link", "set", "lo", "up"], ["mount", "--bind", hosts, "/etc/hosts"]]
    # Lookups that the hosts file does not answer (gRPC's resolver asks for IPv6 addresses too)
    # must not depend on the machine's name server, unreachable from here or refusing slowly.
    if os.path.exists("/etc/resolv.conf"):
        resolv = os.path.join(folder, "resolv.conf")
        with open(resolv, "w") as f:
            f.write(resolv_text())
        steps.append(["mount", "--bind", resolv, "/etc/resolv.conf"])
    for step in steps:
        r = subprocess.run(step, capture_output=True, text=True)
        if r.returncode != 0:
            print("SKIP: namespace set-up step failed (%s): %s" % (" ".join(step), r.stderr.strip()))
            return SKIP
    env = dict(os.environ)
    env.pop("ORVEX_STANDIN_NETNS_STAGE", None)
    for k in ("http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "no_proxy"):
        env.pop(k, None)
    try:
        return subprocess.call(cmd, env=env)
    finally:
        if not args.dir:
            import shutil
            shutil.rmtree(folder, ignore_errors=True)


def main(argv=None):
    args = _arguments(sys.argv[1:] if argv is None else argv)
    if args.command == "start":
        return _start(args)
    if args.command == "serve":
        _serve(args)
        return 0
    if args.command == "stop":
        return _stop(args)
    if args.command == "admin":
        return _admin(args)
    if args.command == "netns":
        return _netns(args)
    if args.command == "hosts":
        sys.stdout.write(hosts_text(_labels(args)))
        return 0
    return 2


if __name__ == "__main__":
    sys.modules.setdefault("standin", sys.modules["__main__"])  # one module for the route modules
    sys.exit(main())
