"""HTTP proxy of the stand-in: CONNECT tunnels and absolute-URI forwarding, with Basic proxy
authentication, to the stand-in's own listeners only (its host names, "localhost" and 127.0.0.1 are
sent to the stand-in's loopback address of that name; anything else is refused with 403). Every
proxy request is journaled as {"kind": "proxy", "method", "target", "headers", "status", "conn"}."""
import base64
import http.client
import select
import socket
import urllib.parse


def relay(client, upstream, stop):
    """Moves bytes both ways between two sockets until either end closes or stop is set."""
    socks = [client, upstream]
    while not stop.is_set():
        ready, _, _ = select.select(socks, [], [], 0.5)
        for s in ready:
            data = s.recv(65536)
            if not data:
                return
            (upstream if s is client else client).sendall(data)


class Proxy:
    def __init__(self, standin, user, password):
        self.standin = standin
        self.credentials = "Basic " + base64.b64encode(("%s:%s" % (user, password)).encode("utf-8")).decode()

    def allowed(self, host):
        names = set(self.standin.all_host_names()) | {"localhost", "127.0.0.1"}
        return host.lower() in names

    def journal(self, handler, status, note=None):
        self.standin.journal.add({"kind": "proxy", "listener": handler.server.name, "conn": handler.conn,
                                  "method": handler.command, "target": handler.path,
                                  "headers": [[k, v] for k, v in handler.headers.items()],
                                  "status": status, "note": note})

    def refuse(self, handler, status, text, extra=()):
        body = text.encode("utf-8")
        head = "HTTP/1.1 %d %s\r\n" % (status, "Proxy Authentication Required" if status == 407 else "Refused")
        for k, v in list(extra) + [("Content-Type", "text/plain"), ("Content-Length", str(len(body))),
                                   ("Connection", "close")]:
            head += "%s: %s\r\n" % (k, v)
        # journaled before the reply, so a client that has its answer finds the entry
        self.journal(handler, status, text)
        handler.wfile.write(head.encode("latin-1") + b"\r\n" + body)
        handler.wfile.flush()
        handler.close_connection = True

    def handle(self, handler):
        with self.standin.lock:
            self.standin.requests += 1
            over = self.standin.requests > self.standin.max_requests
        if over:
            self.standin.stop("request cap of %d reached" % self.standin.max_requests)
            handler.close_connection = True
            return
        if handler.headers.get("Proxy-Authorization") != self.credentials:
            self.refuse(handler, 407, "proxy credentials missing or wrong",
                        [("Proxy-Authenticate", 'Basic realm="standin"')])
            return
        if handler.command == "CONNECT":
            host, _, port = handler.path.rpartition(":")
            if not self.allowed(host) or not port.isdigit():
                self.refuse(handler, 403, "tunnel to %s refused: not a stand-in host" % handler.path)
                return
            self.tunnel(handler, self.standin.address_of(host), int(port))
            return
        url = urllib.parse.urlsplit(handler.path)
        if url.scheme != "http" or not url.hostname or not self.allowed(url.hostname):
            self.refuse(handler, 403, "forwarding to %s refused: not a stand-in host" % handler.path)
            return
        self.forward(handler, url)

    def tunnel(self, handler, address, port):
        try:
            upstream = socket.create_connection((address, port), timeout=10)
        except OSError as e:
            self.refuse(handler, 502, "cannot reach %s:%d: %s" % (address, port, e))
            return
        self.journal(handler, 200)
        handler.wfile.write(b"HTTP/1.1 200 Connection established\r\n\r\n")
        handler.wfile.flush()
        handler.close_connection = True
        client = handler.connection
        stop = self.standin.stop_event
        try:
            upstream.settimeout(None)
            client.settimeout(None)
            relay(client, upstream, stop)
        except OSError:
            pass
        finally:
            upstream.close()

    def forward(self, handler, url):
        length = int(handler.headers.get("Content-Length") or 0)
        body = handler.rfile.read(length) if length > 0 else None
        headers = {k: v for k, v in handler.headers.items() if k.lower() not in ("proxy-authorization",
                                                                                "proxy-connection")}
        target = url.path or "/"
        if url.query:
            target += "?" + url.query
        conn = http.client.HTTPConnection("127.0.0.1", url.port or 80, timeout=30)
        try:
            conn.request(handler.command, target, body=body, headers=headers)
            r = conn.getresponse()
            data = r.read()
        except OSError as e:
            self.refuse(handler, 502, "forwarding failed: %s" % e)
            return
        finally:
            conn.close()
        head = "HTTP/1.1 %d %s\r\n" % (r.status, r.reason)
        for k, v in r.getheaders():
            if k.lower() not in ("content-length", "transfer-encoding", "connection"):
                head += "%s: %s\r\n" % (k, v)
        head += "Content-Length: %d\r\n\r\n" % len(data)
        self.journal(handler, r.status)
        handler.wfile.write(head.encode("latin-1") + data)
        handler.wfile.flush()
