#!/usr/bin/python3
"""Whom the warehouse driver trusts, through unixODBC against the stand-in, and the errors a user can act
on when it refuses: the default trust file beside the library, the system's trusted certificates
(UseSystemTrustStore=1; the TLS library's SSL_CERT_FILE stands in for the system's file), a tolerated
host-name mismatch that tolerates nothing else, a certificate for another host named with both names,
a proxy that refuses the credentials or the tunnel, the host's proxy variables other than HTTP_PROXY
(not consulted), and handshakes that fail for a cause other
than the certificate's chain or name: a server that speaks no TLS, a handshake cut or reset, a
certificate from another CA of the same name, a server below the minimum TLS version.

    vantu_trust_test.py <driver library> <messages folder>
"""
import os
import shutil
import socket
import ssl
import struct
import subprocess
import sys
import tempfile
import threading
import time

import vantu_dm as v
import certs  # noqa: E402  (the stand-in's certificate maker; vantu_dm puts tests/service on the path)

HERE = os.path.dirname(os.path.abspath(__file__))

SYSTEM_BUNDLE = "/etc/ssl/certs/ca-certificates.crt"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def outcome(text):
    """"ok" when the connect and a query succeed, else the first diagnostic's text."""
    try:
        odbc = v.Odbc(text)
    except v.OdbcError as e:
        return e.text
    try:
        odbc.execute("SELECT 1")
        return "ok" if odbc.fetch() else "no row"
    except v.OdbcError as e:
        return e.text
    finally:
        odbc.close()


def outcome_within(text, seconds=60):
    """outcome() in a process of its own; "hung" when it has not ended within the seconds given."""
    script = "import sys; sys.path.insert(0, sys.argv[1]); import vantu_trust_test as t; print(t.outcome(sys.argv[2]))"
    try:
        done = subprocess.run([sys.executable, "-c", script, HERE, text], capture_output=True, text=True,
                              timeout=seconds)
    except subprocess.TimeoutExpired:
        return "hung"
    return done.stdout.strip() or done.stderr.strip()


def without_trusted_certs(fragment):
    return ";".join(p for p in fragment.split(";") if not p.startswith("TrustedCerts="))


def base(run, fragment):
    return "Driver={%s};Catalog=p;OAuthMechanism=0;KeyFile=%s;%s" % (
        v.DRIVER_NAME, run.info["fixtures"]["service_account"], fragment)


def case_trust_sources(run):
    plain = without_trusted_certs(run.info["connection"])
    os.environ["SSL_CERT_FILE"] = SYSTEM_BUNDLE
    # Without TrustedCerts the trust file beside the library is read: the test CA is not in it.
    got = outcome(base(run, plain))
    check("could not be verified: unable to get local issuer certificate" in got,
          "no TrustedCerts: not refused by the default trust file: " + got)
    # The system's certificates alone, the named file ignored.
    got = outcome(base(run, run.info["connection"] + ";UseSystemTrustStore=1"))
    check("could not be verified" in got, "UseSystemTrustStore=1 trusted the TrustedCerts file: " + got)
    os.environ["SSL_CERT_FILE"] = run.info["ca"]
    got = outcome(base(run, plain + ";UseSystemTrustStore=1"))
    check(got == "ok", "UseSystemTrustStore=1 with the CA among the system's certificates: " + got)
    got = outcome(base(run, plain + ";UseSystemTrustStore=0"))
    check("could not be verified" in got, "UseSystemTrustStore=0 used the system's certificates: " + got)
    os.environ["SSL_CERT_FILE"] = SYSTEM_BUNDLE


def case_trust_file_kinds(run):
    """A FIFO or a device named by TrustedCerts is refused as a file that does not load, where a
    handshake reading it would wait without end."""
    plain = without_trusted_certs(run.info["connection"])
    folder = os.path.realpath(tempfile.mkdtemp(prefix="orvex-trust-"))
    try:
        garbage = os.path.join(folder, "garbage.pem")
        with open(garbage, "w") as f:
            f.write("not a certificate\n")
        fifo = os.path.join(folder, "fifo.pem")
        os.mkfifo(fifo)
        expected = outcome(base(run, plain + ";TrustedCerts=" + garbage))
        check("could not be loaded" in expected, "a trust file without a certificate: " + expected)
        for path in (fifo, "/dev/zero"):
            got = outcome_within(base(run, plain + ";TrustedCerts=" + path))
            check(got == expected, "TrustedCerts=%s: %s" % (path, got))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def case_host_names(run):
    negative = run.info["negative"]
    got = outcome(base(run, negative["wrong_host"]["connection"]))
    check("is not valid for the host corvanta.localhost: it names only wronghost.invalid" in got,
          "a certificate for another host: " + got)
    got = outcome(base(run, negative["wrong_host"]["connection"] + ";AllowHostNameCNMismatch=1"))
    check(got == "ok", "AllowHostNameCNMismatch=1 refused a trusted certificate for another host: " + got)
    # The mismatch is all it tolerates.
    for kind, text in (("self_signed", "self-signed certificate"), ("expired", "certificate has expired")):
        got = outcome(base(run, negative[kind]["connection"] + ";AllowHostNameCNMismatch=1"))
        check(text in got, "AllowHostNameCNMismatch=1 with the %s certificate: %s" % (kind, got))


def case_proxy_refuses_credentials(run):
    proxy = run.info["proxy"]
    got = outcome(base(run, run.info["connection"] + ";ProxyHost=%s;ProxyPort=%d;ProxyUid=%s;ProxyPwd=wrong" % (
        proxy["host"], proxy["port"], proxy["user"])))
    check("The proxy %s:%d refused the credentials" % (proxy["host"], proxy["port"]) in got,
          "a proxy that refuses the credentials: " + got)
    check(outcome(base(run, run.info["connection"] + ";" + proxy["connection"])) == "ok",
          "the proxy with its credentials")
    # A password written into ProxyHost reaches no log, whatever form the host takes (the stand-in's
    # password is one letter: the user information as written is looked for).
    written = "%s:%s@" % (proxy["user"], proxy["password"])
    folder = tempfile.mkdtemp(prefix="orvex-trust-logs-")
    try:
        for host in ("http://" + written + proxy["host"], written + proxy["host"],
                     "http://%s:se/cr@et@%s" % (proxy["user"], proxy["host"])):
            outcome(base(run, run.info["connection"] + ";ProxyHost=%s;ProxyPort=%d;ProxyUid=%s;ProxyPwd=%s;"
                         "LogLevel=6;LogPath=%s" % (host, proxy["port"], proxy["user"], proxy["password"], folder)))
        logs = os.listdir(folder)
        check(logs, "no connection log was written")
        for name in logs:
            with open(os.path.join(folder, name), errors="replace") as f:
                body = f.read()
                check(written not in body and "se/cr" not in body, "the log %s shows the proxy's password" % name)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    # A tunnel the proxy cannot open (the service's port refuses it): the proxy's answer is the error.
    got = outcome(base(run, run.info["refused"]["connection"] + ";" + proxy["connection"]))
    check("The proxy %s:%d refused the tunnel with HTTP status 502" % (proxy["host"], proxy["port"]) in got,
          "a proxy that cannot open the tunnel: " + got)


def case_host_proxy_variables(run):
    """Of the host's proxy variables only HTTP_PROXY names a proxy, and none excludes a host: a dead proxy
    the others name is not taken, and the proxy the connection names is taken whatever no_proxy says."""
    proxy = run.info["proxy"]
    dead = socket.socket()
    dead.bind(("127.0.0.1", 0))
    port = dead.getsockname()[1]
    dead.close()
    wrong = ";ProxyHost=%s;ProxyPort=%d;ProxyUid=%s;ProxyPwd=wrong" % (proxy["host"], proxy["port"], proxy["user"])
    cases = [(name, "http://127.0.0.1:%d" % port, "", "ok")
             for name in ("https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY")]
    cases += [(name, "*", wrong, "refused the credentials") for name in ("no_proxy", "NO_PROXY")]
    for name, value, extra, want in cases:
        os.environ[name] = value
        try:
            got = outcome(base(run, run.info["connection"] + extra))
        finally:
            del os.environ[name]
        check(want in got, "%s=%s in the host's environment: %s" % (name, value, got))


def failure(text):
    """(SQLSTATE, text) of the first diagnostic of the connect or of a query, ("", "ok") without one."""
    try:
        odbc = v.Odbc(text)
    except v.OdbcError as e:
        return e.state, e.text
    try:
        odbc.execute("SELECT 1")
        odbc.fetch()
        return "", "ok"
    except v.OdbcError as e:
        return e.state, e.text
    finally:
        odbc.close()


def listener(answer):
    """A loopback port whose connections are given to answer(socket) on a thread of their own."""
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(16)

    def serve():
        while True:
            try:
                conn, _ = server.accept()
            except OSError:
                return
            threading.Thread(target=answer, args=(conn,), daemon=True).start()
    threading.Thread(target=serve, daemon=True).start()
    return server


def after_client_hello(close):
    def answer(conn):
        time.sleep(0.1)
        conn.recv(65536)
        close(conn)
    return answer


def end_cleanly(conn):
    conn.shutdown(socket.SHUT_RDWR)
    conn.close()


def end_with_reset(conn):
    conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    conn.close()


def tls_with(context):
    def answer(conn):
        try:
            with context.wrap_socket(conn, server_side=True) as tls:
                tls.recv(1)
        except (OSError, ssl.SSLError):
            pass
    return answer


def case_failed_handshakes(run):
    """Each handshake failure is told by its cause, with 08S01 when the link itself was lost; the
    same every time."""
    refused = run.info["refused"]
    folder = tempfile.mkdtemp(prefix="orvex-trust-other-ca-")
    servers = []
    try:
        # A CA of the same name as the run's, with another key: its certificates name a trusted issuer
        # whose signature does not match.
        other = certs.make_tls_material(folder, list(run.info["hosts"].values()) + ["localhost", "127.0.0.1"])
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(*other["good"])
        plain_port = int(run.info["plain"].rsplit(":", 1)[1])
        cases = [
            ("a server that speaks no TLS", plain_port, "", "HY000", "the server may not support TLS."),
            ("a handshake ended after the client's hello", after_client_hello(end_cleanly), "", "08S01",
             "failed: OpenSSL SSL_connect: SSL_ERROR_SYSCALL"),
            ("a handshake reset after the client's hello", after_client_hello(end_with_reset), "", "08S01",
             "failed: Recv failure: Connection reset by peer"),
            ("a certificate from another CA of the same name", tls_with(context), "", "HY000",
             "could not be verified: certificate signature failure"),
            ("a server below the minimum TLS version", run.info["negative"]["tls12_only"]["port"], ";Min_TLS=1.3",
             "HY000", "the server may not support the minimum TLS version TLS 1.3."),
        ]
        for name, server, extra, state, text in cases:
            if not isinstance(server, int):
                servers.append(listener(server))
                server = servers[-1].getsockname()[1]
            fragment = refused["connection"].replace(":%d" % refused["port"], ":%d" % server) + extra
            for attempt in range(3):
                got = failure(base(run, fragment))
                check(got[0] == state and text in got[1], "%s (attempt %d): %s" % (name, attempt + 1, got))
    finally:
        for server in servers:
            server.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    v.main([case_trust_sources, case_trust_file_kinds, case_host_names, case_proxy_refuses_credentials,
            case_host_proxy_variables, case_failed_handshakes], check,
           failures, time_limit=300)
