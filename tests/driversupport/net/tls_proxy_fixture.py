#!/usr/bin/python3
"""Loopback TLS listeners and a CONNECT proxy for the driver-support tests.

Usage: tls_proxy_fixture.py <work dir> [seconds]

Makes a per-run test CA and certificates (python3-cryptography), starts one TLS listener per
case on 127.0.0.1 and an HTTP CONNECT proxy with Basic authentication, prints one JSON line
with the ports and file paths, and serves until stdin closes or the time limit (default 120 s)
passes. The proxy appends one JSON line per request it sees to <work dir>/proxy-journal.jsonl.
"""

import base64
import datetime
import json
import os
import select
import socket
import socketserver
import ssl
import sys
import threading

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import NameOID

PROXY_USER = "proxyuser"
PROXY_PASSWORD = "s3cret"


def _name(common_name):
    return x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, common_name)])


def _write(path, data):
    with open(path, "wb") as handle:
        handle.write(data)


def _key_pem(key):
    return key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                             serialization.NoEncryption())


def make_certificates(work):
    now = datetime.datetime.now(datetime.timezone.utc)
    ca_key = ec.generate_private_key(ec.SECP256R1())
    ca_cert = (x509.CertificateBuilder().subject_name(_name("Test CA")).issuer_name(_name("Test CA"))
               .public_key(ca_key.public_key()).serial_number(x509.random_serial_number())
               .not_valid_before(now - datetime.timedelta(days=1))
               .not_valid_after(now + datetime.timedelta(days=30))
               .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
               .add_extension(x509.KeyUsage(digital_signature=True, key_cert_sign=True, crl_sign=True,
                                            content_commitment=False, key_encipherment=False,
                                            data_encipherment=False, key_agreement=False,
                                            encipher_only=False, decipher_only=False), critical=True)
               .sign(ca_key, hashes.SHA256()))
    ca_path = os.path.join(work, "ca.pem")
    _write(ca_path, ca_cert.public_bytes(serialization.Encoding.PEM))

    def leaf(label, hosts, not_before, not_after, self_signed=False):
        key = ec.generate_private_key(ec.SECP256R1())
        builder = (x509.CertificateBuilder().subject_name(_name(hosts[0]))
                   .issuer_name(_name(hosts[0]) if self_signed else ca_cert.subject)
                   .public_key(key.public_key()).serial_number(x509.random_serial_number())
                   .not_valid_before(not_before).not_valid_after(not_after)
                   .add_extension(x509.SubjectAlternativeName([x509.DNSName(h) for h in hosts]),
                                  critical=False))
        cert = builder.sign(key if self_signed else ca_key, hashes.SHA256())
        cert_path = os.path.join(work, label + ".pem")
        key_path = os.path.join(work, label + ".key")
        _write(cert_path, cert.public_bytes(serialization.Encoding.PEM))
        _write(key_path, _key_pem(key))
        return cert_path, key_path

    day = datetime.timedelta(days=1)
    # A leaf issued by a certificate that is not a CA: its chain has an invalid CA.
    middle_key = ec.generate_private_key(ec.SECP256R1())
    middle = (x509.CertificateBuilder().subject_name(_name("Not A CA")).issuer_name(ca_cert.subject)
              .public_key(middle_key.public_key()).serial_number(x509.random_serial_number())
              .not_valid_before(now - day).not_valid_after(now + 30 * day)
              .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
              .sign(ca_key, hashes.SHA256()))
    notca_key = ec.generate_private_key(ec.SECP256R1())
    notca = (x509.CertificateBuilder().subject_name(_name("localhost")).issuer_name(middle.subject)
             .public_key(notca_key.public_key()).serial_number(x509.random_serial_number())
             .not_valid_before(now - day).not_valid_after(now + 30 * day)
             .add_extension(x509.SubjectAlternativeName([x509.DNSName("localhost")]), critical=False)
             .sign(middle_key, hashes.SHA256()))
    notca_path = os.path.join(work, "notca.pem")
    notca_key_path = os.path.join(work, "notca.key")
    _write(notca_path, notca.public_bytes(serialization.Encoding.PEM) + middle.public_bytes(serialization.Encoding.PEM))
    _write(notca_key_path, _key_pem(notca_key))
    return ca_path, {
        "notca": (notca_path, notca_key_path),
        "good": leaf("good", ["localhost"], now - day, now + 30 * day),
        "selfsigned": leaf("selfsigned", ["localhost"], now - day, now + 30 * day, self_signed=True),
        "wronghost": leaf("wronghost", ["wrong.example"], now - day, now + 30 * day),
        "expired": leaf("expired", ["localhost"], now - 30 * day, now - 2 * day),
    }


class QuietServer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        pass


def read_head(sock):
    """Reads until the end of a request head; None when the peer closes first."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(4096)
        if not chunk:
            return None
        data += chunk
    return data


# The writes of a "/records" answer, each a TLS record of its own: short and full records, and
# bodies that end a few bytes into the next record's header.
RECORD_WRITES = [1, 5, 16384, 7, 16000, 3, 4, 16384, 16384, 100, 9000, 2, 16384, 6]


def records_body():
    return b"".join(bytes((i * 7 + k) % 251 for k in range(size)) for i, size in enumerate(RECORD_WRITES))


class TlsHandler(socketserver.BaseRequestHandler):
    def handle(self):
        try:
            conn = self.server.context.wrap_socket(self.request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        try:
            head = read_head(conn)
            if head is None:
                return
            # "/records" answers every request on the connection, which stays open after each.
            while head is not None and head.split(b" ")[1:2] == [b"/records"]:
                body = records_body()
                conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(body))
                at = 0
                for size in RECORD_WRITES:
                    conn.sendall(body[at:at + size])
                    at += size
                head = read_head(conn)
            if head is None:
                return
            body = b"ok"
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n" + body)
        except (ssl.SSLError, OSError):
            pass
        finally:
            try:
                conn.close()
            except OSError:
                pass


def tls_server(cert, key, maximum=None):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    if maximum is not None:
        context.maximum_version = maximum
    server = QuietServer(("127.0.0.1", 0), TlsHandler)
    server.context = context
    return server


class ProxyHandler(socketserver.BaseRequestHandler):
    def handle(self):
        sock = self.request
        data = read_head(sock)
        if data is None:
            return
        head, _, rest = data.partition(b"\r\n\r\n")
        lines = head.decode("latin-1").split("\r\n")
        headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        auth = headers.get("proxy-authorization")
        credentials = None
        if auth and auth.lower().startswith("basic "):
            try:
                credentials = base64.b64decode(auth[6:].strip()).decode("utf-8")
            except ValueError:
                credentials = "<undecodable>"
        entry = {"request": lines[0], "authorization": auth, "credentials": credentials}
        with self.server.journal_lock:
            with open(self.server.journal, "a") as handle:
                handle.write(json.dumps(entry) + "\n")
        parts = lines[0].split()
        if len(parts) < 2 or parts[0] != "CONNECT":
            sock.sendall(b"HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n")
            return
        if self.server.require_auth and credentials != PROXY_USER + ":" + PROXY_PASSWORD:
            sock.sendall(b"HTTP/1.1 407 Proxy Authentication Required\r\n"
                         b"Proxy-Authenticate: Basic realm=\"test\"\r\nContent-Length: 0\r\n\r\n")
            return
        host, _, port = parts[1].rpartition(":")
        if host not in ("localhost", "127.0.0.1"):
            sock.sendall(b"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n")
            return
        try:
            upstream = socket.create_connection(("127.0.0.1", int(port)), timeout=10)
        except (OSError, ValueError):
            sock.sendall(b"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n")
            return
        sock.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
        if rest:
            upstream.sendall(rest)
        pair = [sock, upstream]
        try:
            while True:
                readable, _, _ = select.select(pair, [], [], 10)
                if not readable:
                    break
                for source in readable:
                    chunk = source.recv(65536)
                    if not chunk:
                        return
                    (upstream if source is sock else sock).sendall(chunk)
        except OSError:
            pass
        finally:
            upstream.close()


def proxy_server(journal, require_auth):
    server = QuietServer(("127.0.0.1", 0), ProxyHandler)
    server.journal = journal
    server.journal_lock = threading.Lock()
    server.require_auth = require_auth
    return server


def main():
    work = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 120.0
    os.makedirs(work, exist_ok=True)
    ca_path, certs = make_certificates(work)
    servers = {name: tls_server(*paths) for name, paths in certs.items()}
    servers["tls12only"] = tls_server(*certs["good"], maximum=ssl.TLSVersion.TLSv1_2)
    journal = os.path.join(work, "proxy-journal.jsonl")
    open(journal, "w").close()
    servers["proxy"] = proxy_server(journal, require_auth=True)
    servers["openproxy"] = proxy_server(journal, require_auth=False)
    for server in servers.values():
        threading.Thread(target=server.serve_forever, daemon=True).start()
    info = {name: server.server_address[1] for name, server in servers.items()}
    info.update({"ca": ca_path, "journal": journal, "pid": os.getpid(),
                 "proxyUser": PROXY_USER, "proxyPassword": PROXY_PASSWORD})
    print(json.dumps(info), flush=True)
    # Stops when the test closes its end of stdin, or by itself after the time limit.
    select.select([sys.stdin], [], [], seconds)


if __name__ == "__main__":
    main()
