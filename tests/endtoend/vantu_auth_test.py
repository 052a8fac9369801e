#!/usr/bin/python3
"""Connects the warehouse driver through unixODBC (pyodbc and isql) by every authentication mechanism and
credential form against one stand-in, runs a query after each connect and reads the stand-in's journal:
the grants come in the expected order and the Bearer of every request that carries one is the token of
the last grant before it (a self-signed JWT where no grant is made). Refused forms end with their
SQLSTATE and message. Then the refresh paths (a short-lived token, a 401, statements on several threads)
and the secrets: none may appear in a LogLevel 6 log, a diagnostic or a completed connection string
beyond what the application passed.

    vantu_auth_test.py <driver library> <messages folder> default|other

"default" runs itself again inside the stand-in's private network namespace (exit 77 where none can be
made); "other" uses the "localhost" endpoints of the stand-in.
"""
import ctypes
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

# The clients each case runs through; the slower variants name pyodbc alone.
CLIENTS = tuple(os.environ.get("ORVEX_VANTU_AUTH_CLIENTS", "pyodbc,isql").split(","))

HERE = os.path.dirname(os.path.abspath(__file__))
SERVICE = os.path.normpath(os.path.join(HERE, "..", "service"))
sys.path.insert(0, HERE)
sys.path.insert(0, SERVICE)

import client  # noqa: E402
from vantu_dm import Setup, fail  # noqa: E402

DSN = "vantutest"
SQL = "SELECT id, name FROM ds1.people ORDER BY id"
ROWS = [[1, "Ada"], [2, "Brian"], [3, "Chen"], [4, "Dara"], [5, "\u00c9mile"]]
CLOUD_SCOPE = "https://www.yondarapis.com/auth/cloud-platform"
# Secrets of this run: each is registered with the stand-in and must never show up where it does not belong.
USER = {"client_id": "cid-Hq7Wm", "client_secret": "csec-Zx81QmVt", "refresh_token": "rtok-Pp02LwKs"}
EXTERNAL_USER = {"client_id": "ecid-3Rt", "client_secret": "ecsec-Vb55NqJd", "refresh_token": "ertok-Kd91Jz/+="}
SUBJECT = "subj-Tq48RmXc"
THREADS = 4


def compact(path):
    with open(path, encoding="utf-8") as f:
        return json.dumps(json.load(f), separators=(",", ":"))


def braced(text):
    """A connection-string value that may hold ";", "{" or "}"."""
    return "{" + text.replace("}", "}}") + "}"


# --- expectations -------------------------------------------------------------------------------
def ok(*kinds):
    """Connects; the grants of the case have these kinds in order (none: self-signed JWT bearers)."""
    return ("ok", list(kinds))


def refused(state, text):
    return ("refused", state, text)


def both(spec):
    return {"default": spec, "other": spec}


# A service account: the JWT-bearer grant in the default universe, its own JWT as bearer elsewhere.
SA = {"default": ok("sa"), "other": ok()}
SA_IMP = {"default": ok("sa", "imp"), "other": ok("imp")}


USER_ELSEWHERE = refused("28000", "Cannot authenticate with a User Account configuration when connecting to "
                         "universe domain `localhost`")
ADC_USER_ELSEWHERE = refused("28000", "User Account authentication is not supported for domains outside of "
                             "`yondarapis.com`")
SAI = "SAI_Email=t@p.test;SAI_Scopes=b,a;SAI_Lifetime=600"
PLAIN_ENDPOINT = refused("HY000", "Invalid service endpoint: http://")
TOKEN_REFUSED = refused("28000", "The access token of the token service's answer holds characters that a bearer token "
                        "cannot hold.")


def echoing(service, path, description):
    """A scenario: every token request refused with a description that quotes what the request sent."""
    return {"service": service, "path": path, "answers": [{"status": 400, "echo": True, "repeat": 4, "json": {
        "error": "invalid_grant", "error_description": description}}]}


def cases(files, fx, info):
    """(name, connection keys, environment, expectation per universe, checks, mode)."""
    user = "ClientId=%s;ClientSecret=%s;RefreshToken=%s" % (USER["client_id"], USER["client_secret"],
                                                           USER["refresh_token"])
    sa_json = compact(fx["service_account"])
    ext_json = compact(files["external_file"])
    metadata = {"YCE_METADATA_HOST": info["metadata"], "HOME": fx["empty_home"]}
    workforce = json.load(open(fx["external_authorized_user"], encoding="utf-8"))["audience"]
    workload = json.load(open(fx["external_account_file"], encoding="utf-8"))["audience"]
    iam_body = has_iam_body({"scope": ["a", "b", CLOUD_SCOPE], "lifetime": "600s"})
    rows = [
        # Service accounts: the JWT-bearer grant, or the JWT itself as bearer outside the default universe.
        ("sa-json", "OAuthMechanism=0;KeyFile=" + braced(sa_json), {}, SA, [], None),
        ("sa-path", "OAuthMechanism=0;KeyFile=" + fx["service_account"], {}, SA, [], None),
        ("sa-keyfilepath", "OAuthMechanism=0;KeyFilePath=" + fx["service_account"], {}, SA, [], None),
        ("sa-json-in-keyfilepath", "OAuthMechanism=0;KeyFilePath=" + braced(sa_json), {}, SA, [], None),
        ("sa-completed", "OAuthMechanism=0;Email=sa@p.test;KeyFile=" + files["sa_incomplete"], {}, SA, [], None),
        ("sa-pkcs12", "OAuthMechanism=0;KeyFile=" + fx["service_account_p12"], {},
         both(refused("28000", "The key file %s could not be opened: Unsupported" % fx["service_account_p12"])), [],
         None),
        ("sa-not-json", "OAuthMechanism=0;KeyFile=" + fx["not_json"], {},
         both(refused("28000", "The JSON text could not be parsed")), [], None),
        ("sa-fifo", "OAuthMechanism=0;KeyFile=" + files["fifo_json"], {},
         both(refused("28000", "The key file %s could not be opened: Could not open key file." % files["fifo_json"])),
         [], None),
        ("sa-missing-file", "OAuthMechanism=0;KeyFile=" + files["missing"], {},
         both(refused("28000", "The key file %s could not be opened: File does not exist." % files["missing"])), [],
         None),
        ("sa-unknown-type", "OAuthMechanism=0;KeyFile=" + fx["unknown_type"], {},
         {"default": refused("28000", "names an account type that this OAuthMechanism does not accept"),
          "other": refused("28000", "Cannot authenticate with a User Account keyfile when connecting to universe "
                           "domain `localhost`")}, [], None),
        ("sa-unknown-account", "OAuthMechanism=0;KeyFile=" + files["sa_unknown"], {},
         {"default": refused("28000", "unknown service account"), "other": None}, [], None),
        ("sa-empty-token", "OAuthMechanism=0;KeyFile=" + fx["service_account"], {},
         {"default": refused("28000", "no access token was obtained"), "other": ok()}, [],
         {"scenario": {"service": "oauth2", "path": "/token", "answers": [
             {"json": {"access_token": "", "expires_in": 3600}, "repeat": 4}]}}),
        # A user account: from an authorized-user key in KeyFile, from the settings (1 and 2).
        ("au-keyfile", "OAuthMechanism=0;KeyFile=" + files["authorized_user"], {},
         {"default": ok("user"), "other": refused("28000", "Cannot authenticate with a User Account keyfile when "
                                                  "connecting to universe domain `localhost`")}, [], None),
        ("user-1", "OAuthMechanism=1;" + user, {}, {"default": ok("user"), "other": USER_ELSEWHERE}, [], None),
        ("user-2", "OAuthMechanism=2;" + user, {}, {"default": ok("user"), "other": USER_ELSEWHERE}, [], None),
        ("user-bad-token", "OAuthMechanism=1;ClientId=%s;ClientSecret=%s;RefreshToken=rtok-unknown"
         % (USER["client_id"], USER["client_secret"]), {},
         {"default": refused("28000", "invalid_grant. error_description: unknown client or refresh token"),
          "other": USER_ELSEWHERE}, [], None),
        # A refusal that quotes the grant's secrets shows none of them.
        ("user-echoed-secrets", "OAuthMechanism=1;" + user, {},
         {"default": refused("28000", "error_description: client *** with refresh token *** refused"),
          "other": USER_ELSEWHERE}, [],
         {"scenario": echoing("oauth2", "/token", "client {form:client_secret} with refresh token "
                              "{form:refresh_token} refused")}),
        ("sa-echoed-assertion", "OAuthMechanism=0;KeyFile=" + fx["service_account"], {},
         {"default": refused("28000", "error_description: assertion *** refused"), "other": ok()}, [],
         {"scenario": echoing("oauth2", "/token", "assertion {form:assertion} refused")}),
        ("ext-user-echoed-secret", "OAuthMechanism=4;KeyFile=" + files["external_user"], {},
         both(refused("28000", "error_description: refresh token *** refused")), [],
         {"scenario": echoing("sts", "/v1/oauthtoken", "refresh token {form:refresh_token} refused")}),
        # The settings check asks for a refresh token before the connect.
        ("user-no-token", "OAuthMechanism=1;ClientId=%s;ClientSecret=%s" % (USER["client_id"], USER["client_secret"]),
         {}, both(refused("08001", "RefreshToken_Enc")), [], None),
        ("user-empty-token", "OAuthMechanism=1;RefreshToken=;ClientId=%s;ClientSecret=%s"
         % (USER["client_id"], USER["client_secret"]), {},
         {"default": refused("28000", "No refresh token is set"), "other": USER_ELSEWHERE}, [], None),
        # Application default credentials: each file kind, the home file, the metadata server.
        ("adc-sa", "OAuthMechanism=3", {"YONDAR_APPLICATION_CREDENTIALS": fx["service_account"]}, SA, [], None),
        ("adc-user", "OAuthMechanism=3", {"YONDAR_APPLICATION_CREDENTIALS": files["authorized_user"]},
         {"default": ok("user"), "other": ADC_USER_ELSEWHERE}, [], None),
        ("adc-home", "OAuthMechanism=3", {"HOME": fx["adc_home"]}, SA, [], None),
        ("adc-external", "OAuthMechanism=3", {"YONDAR_APPLICATION_CREDENTIALS": files["external_file"]},
         both(ok("sts")), [], None),
        ("adc-external-user", "OAuthMechanism=3", {"YONDAR_APPLICATION_CREDENTIALS": files["external_user"]},
         both(ok("sts")), [], None),
        ("adc-impersonated", "OAuthMechanism=3", {"YONDAR_APPLICATION_CREDENTIALS": fx["impersonated_service_account"]},
         SA_IMP, [has_iam_body({"scope": [CLOUD_SCOPE], "lifetime": "3600s", "delegates": ["d1@p.test"]})], None),
        ("adc-impersonated-user", "OAuthMechanism=3", {"YONDAR_APPLICATION_CREDENTIALS": files["impersonated_user"]},
         {"default": ok("user", "imp"), "other": refused("28000", "User Account authentication is not supported for "
                                                          "domains outside of `yondarapis.com`. Please configure your "
                                                          "impersonated service account")}, [], None),
        ("adc-impersonated-external", "OAuthMechanism=3",
         {"YONDAR_APPLICATION_CREDENTIALS": files["impersonated_external"]}, both(ok("sts", "imp")), [], None),
        ("adc-metadata", "OAuthMechanism=3", metadata, both(ok("md")), [pinged_metadata], None),
        # An unusable file named by the variable falls back to the metadata server.
        ("adc-not-json-fallback", "OAuthMechanism=3", dict(metadata, YONDAR_APPLICATION_CREDENTIALS=fx["not_json"]),
         both(ok("md")), [], None),
        ("adc-fifo-fallback", "OAuthMechanism=3", dict(metadata, YONDAR_APPLICATION_CREDENTIALS=files["fifo_json"]),
         both(ok("md")), [], None),
        ("adc-unknown-type-fallback", "OAuthMechanism=3",
         dict(metadata, YONDAR_APPLICATION_CREDENTIALS=fx["unknown_type"]), both(ok("md")), [], None),
        ("adc-relative", "OAuthMechanism=3", {"YONDAR_APPLICATION_CREDENTIALS": "relative/adc.json"},
         both(refused("HY000", "relative/adc.json")), [], None),
        # External accounts: file and URL subject tokens, an authorized user, the deprecated keys.
        ("ext-file", "OAuthMechanism=4;KeyFile=" + files["external_file"], {}, both(ok("sts")), [], None),
        ("ext-json", "OAuthMechanism=4;KeyFile=" + braced(ext_json), {}, both(ok("sts")), [], None),
        ("ext-impersonated", "OAuthMechanism=4;KeyFile=" + fx["external_account_impersonated"], {},
         both(ok("sts", "imp")), [has_iam_body({"scope": [CLOUD_SCOPE], "lifetime": "600s"})], None),
        ("ext-file-fifo", "OAuthMechanism=4;KeyFile=" + files["external_fifo"], {},
         both(refused("28000", "No subject token.")), [], None),
        ("ext-url", "OAuthMechanism=4;KeyFile=" + fx["external_account_url"], {}, both(ok("sts")), [fetched_subject],
         None),
        ("ext-user", "OAuthMechanism=4;KeyFile=" + files["external_user"], {}, both(ok("sts")), [], None),
        ("ext-bad-audience", "OAuthMechanism=4;KeyFile=" + files["external_bad_audience"], {},
         both(refused("28000", "Invalid BYOID configuration.")), [], None),
        ("ext-url-404", "OAuthMechanism=4;KeyFile=" + files["external_url_404"], {},
         both(refused("28000", "HTTP response code: 404")), [], None),
        # A subject token's JSON answer nested far too deep is refused before it is parsed.
        ("ext-url-deep", "OAuthMechanism=4;KeyFile=" + fx["external_account_url"], {},
         both(refused("HY000", "The JSON text holds an invalid value.")), [],
         {"scenario": {"service": "metadata", "path": "/subject", "answers": [
             {"status": 200, "repeat": 4, "headers": [["Content-Type", "application/json"]], "body": "[" * 500000}]}}),
        # A token that no header line can carry is refused at the grant: it would split the request
        # (a second one reaching the service) or show in the header's error text.
        ("ext-token-split", "OAuthMechanism=4;KeyFile=" + files["external_file"], {}, both(TOKEN_REFUSED), [],
         {"scenario": {"service": "sts", "path": "/v1/token", "answers": [{"status": 200, "repeat": 4, "json": {
             "access_token": "tok-Wq3\r\n\r\nGET /x HTTP/1.1", "expires_in": 3600}}]}}),
        ("ext-token-colon", "OAuthMechanism=4;KeyFile=" + files["external_file"], {}, both(TOKEN_REFUSED), [],
         {"scenario": {"service": "sts", "path": "/v1/token", "answers": [{"status": 200, "repeat": 4, "json": {
             "access_token": "tok-Wq3:Hn8", "expires_in": 3600}}]}}),
        # A token answer beyond its limit is refused while it comes, not taken as the token.
        ("ext-huge-answer", "OAuthMechanism=4;KeyFile=" + files["external_file"], {},
         both(refused("28000", "The answer of the token service is longer than 1048576 bytes.")), [],
         {"scenario": {"service": "sts", "path": "/v1/token", "answers": [
             {"status": 200, "repeat": 4, "headers": [["Content-Type", "application/json"]],
              "body": '{"access_token":"%s","expires_in":3600}' % ("A" * (2 << 20))}]}}),
        ("legacy-token", "OAuthMechanism=4;BYOID_AudienceUri=%s;BYOID_PoolUserProject=p;BYOID_SubjectToken=%s;"
         "BYOID_TokenUri=%s/v1/token" % (workforce, SUBJECT, info["endpoints"]["sts"]), {}, both(ok("sts")), [], None),
        # The default token endpoint lies in the default universe only.
        ("legacy-source", "OAuthMechanism=4;BYOID_AudienceUri=%s;BYOID_PoolUserProject=p;BYOID_CredentialSource=%s"
         % (workload, braced(json.dumps({"file": files["subject"]}))), {},
         {"default": ok("sts"), "other": refused("HY000", "do not belong to the same domain")}, [], None),
        ("legacy-no-token", "OAuthMechanism=4;BYOID_PoolUserProject=p;BYOID_AudienceUri=" + workload, {},
         both(refused("08001", "BYOID_SubjectToken")), [], None),
        # Impersonation around 0, 1, 2 and 10; never around 4 or an impersonated key file.
        ("sai-sa", "OAuthMechanism=0;KeyFile=%s;%s" % (fx["service_account"], SAI), {}, SA_IMP, [iam_body], None),
        ("sai-user-1", "OAuthMechanism=1;%s;%s" % (user, SAI), {},
         {"default": ok("user", "imp"), "other": USER_ELSEWHERE}, [iam_body], None),
        ("sai-user-2", "OAuthMechanism=2;%s;%s" % (user, SAI), {},
         {"default": ok("user", "imp"), "other": USER_ELSEWHERE}, [iam_body], None),
        ("sai-adc-sa", "OAuthMechanism=3;" + SAI, {"YONDAR_APPLICATION_CREDENTIALS": fx["service_account"]},
         SA_IMP, [iam_body], None),
        ("sai-metadata", "OAuthMechanism=3;" + SAI, metadata, both(ok("md", "imp")), [iam_body], None),
        ("sai-adc-impersonated", "OAuthMechanism=3;" + SAI,
         {"YONDAR_APPLICATION_CREDENTIALS": fx["impersonated_service_account"]}, SA_IMP, [], None),
        ("sai-external", "OAuthMechanism=4;KeyFile=%s;%s" % (files["external_file"], SAI), {}, both(ok("sts")), [],
         None),
        ("sai-default-scopes", "OAuthMechanism=0;KeyFile=%s;SAI_Email=t@p.test" % fx["service_account"], {},
         SA_IMP, [has_iam_body({"scope": [CLOUD_SCOPE], "lifetime": "3600s"})], None),
        ("sai-path-characters", "OAuthMechanism=0;KeyFile=%s;SAI_Email=t@p.test/../x?y#z" % fx["service_account"], {},
         SA_IMP, [iam_path("/v1/projects/-/serviceAccounts/t@p.test%2F..%2Fx%3Fy%23z:generateAccessToken")], None),
        # Scope pieces as given, an empty one included; an empty list leaves the cloud-platform scope alone.
        ("sai-scope-pieces", "OAuthMechanism=0;KeyFile=%s;SAI_Email=t@p.test;SAI_Scopes=a,,a" % fx["service_account"],
         {}, SA_IMP, [has_iam_body({"scope": ["", "a", CLOUD_SCOPE], "lifetime": "3600s"})], None),
        ("sai-no-scopes", "OAuthMechanism=0;KeyFile=%s;SAI_Email=t@p.test;SAI_Scopes=" % fx["service_account"],
         {}, SA_IMP, [has_iam_body({"scope": [CLOUD_SCOPE], "lifetime": "3600s"})], None),
        # No bounds on the lifetime: the service itself refuses "0s".
        ("sai-lifetime-0", "OAuthMechanism=0;KeyFile=%s;SAI_Email=t@p.test;SAI_Lifetime=0" % fx["service_account"], {},
         both(refused("28000", "lifetime 0s out of range")), [], None),
        ("sai-refused", "OAuthMechanism=0;KeyFile=%s;SAI_Email=t@p.test" % fx["service_account"], {},
         both(refused("28000", "[403][PERMISSION_DENIED] denied")), [],
         {"scenario": {"service": "iam", "answers": [{"status": 403, "repeat": 4, "json": {"error": {
             "code": 403, "status": "PERMISSION_DENIED", "message": "denied"}}}]}}),
        # Through the proxy: a tunnel with Basic proxy credentials for every HTTPS host, the metadata server too.
        ("proxy-sa", "OAuthMechanism=0;KeyFile=%s;%s" % (fx["service_account"], info["proxy"]["connection"]), {}, SA,
         [], {"proxy": True}),
        ("proxy-sai-metadata", "OAuthMechanism=3;%s;%s" % (SAI, info["proxy"]["connection"]), metadata,
         both(ok("md", "imp")), [iam_body], {"proxy": True}),
        # Token endpoints of a key or configuration file named with http are refused before a request.
        ("sa-http-token-uri", "OAuthMechanism=0;KeyFile=" + files["sa_http"], {}, both(PLAIN_ENDPOINT), [], None),
        ("au-http-token-uri", "OAuthMechanism=0;KeyFile=" + files["authorized_user_http"], {},
         {"default": PLAIN_ENDPOINT, "other": refused("28000", "Cannot authenticate with a User Account keyfile when "
                                                      "connecting to universe domain `localhost`")}, [], None),
        ("ext-http-token-url", "OAuthMechanism=4;KeyFile=" + files["external_http"], {}, both(PLAIN_ENDPOINT), [],
         None),
        ("ext-http-impersonation", "OAuthMechanism=4;KeyFile=" + files["external_http_impersonation"], {},
         both(PLAIN_ENDPOINT), [], None),
        ("adc-http-impersonation", "OAuthMechanism=3", {"YONDAR_APPLICATION_CREDENTIALS": files["impersonated_http"]},
         both(PLAIN_ENDPOINT), [], None),
        ("mechanism-5", "OAuthMechanism=5;KeyFile=k", {}, both(refused("28000", "Impersonated service account keyfiles are not "
                                                               "accepted")), [], None),
        ("mechanism-10", "OAuthMechanism=10;KeyFile=k", {}, both(refused("28000", "OAuthMechanism=10")), [], None),
    ]
    return rows


# --- journal checks -----------------------------------------------------------------------------
def granted(entry):
    note = entry.get("note") or ""
    return note.split()[1] if note.startswith("granted ") else None


def has_iam_body(want):
    def check(entries):
        bodies = [json.loads(e["body"]) for e in entries if e["service"] == "iam"]
        if not bodies or any(b != want for b in bodies):
            return "impersonation bodies %s, want %s" % (bodies, want)
        return None
    return check


def iam_path(path):
    def check(entries):
        paths = [e["path"] for e in entries if e["service"] == "iam"]
        if not paths or any(p != path for p in paths):
            return "impersonation paths %s, want %s" % (paths, path)
        return None
    return check


def pinged_metadata(entries):
    md = [e["path"] for e in entries if e["service"] == "metadata"]
    token = "/computeMetadata/v1/instance/service-accounts/default/token"
    if len(md) < 2 or md[0] == token or md[-1] != token:
        return "metadata requests %s: want the ping, then the token request at %s" % (md, token)
    return None


def fetched_subject(entries):
    gets = [e for e in entries if e["service"] == "metadata" and e["path"] == "/subject"]
    if not gets or not all(["X-Test", "1"] in g["headers"] for g in gets):
        return "no subject-token GET with the configured header"
    return None


def check_proxy(entries, proxied, proxy):
    """Every request of the case came through the proxy, each with the proxy's Basic credentials."""
    import base64
    basic = "Basic " + base64.b64encode(("%s:%s" % (proxy["user"], proxy["password"])).encode()).decode()
    for p in proxied:
        if ["Proxy-Authorization", basic] not in p["headers"] or p["status"] != 200:
            return "proxy request %s %s without the credentials or refused (%d)" % (p["method"], p["target"],
                                                                                   p["status"])
    tunnels = {p["target"].lower() for p in proxied if p["method"] == "CONNECT"}
    forwarded = [p["target"] for p in proxied if p["method"] != "CONNECT"]
    for e in entries:
        if e["listener"] == "plain":
            if not any(t.endswith(e["path"]) for t in forwarded):
                return "the metadata request %s did not come through the proxy" % e["path"]
        elif not any(t.startswith(e["host"].lower() + ":") for t in tunnels):
            return "no tunnel to %s (tunnels: %s)" % (e["host"], sorted(tunnels))
    return None


def check_grants(entries, kinds, mode):
    """The grants' kinds, then every bearer against the last grant before it; None when all holds."""
    tokens = [t for t in (granted(e) for e in entries) if t]
    got = [t.rsplit("-", 1)[0] for t in tokens]
    if mode == "short":
        if len(got) < 2 or any(k != kinds[0] for k in got):
            return "grants %s: want a new %s grant before every use" % (got, kinds[0])
        for before, e in zip(entries, entries[1:]):
            if e["service"] == "corvanta" and not granted(before):
                return "request %d (%s %s) was not preceded by a new grant" % (e["seq"], e["method"], e["path"])
    elif mode in ("revoke", "threads", "threads-revoke"):
        if got != kinds * 2:
            return "grants %s, want %s (one shared refresh)" % (got, kinds * 2)
    elif mode != "bearers" and got != kinds:
        return "grants %s, want %s" % (got, kinds)
    # REST requests carry the last grant; impersonation requests the last grant of their source.
    last = None
    last_source = None
    rest = 0
    for e in entries:
        if e["service"] in ("corvanta", "iam"):
            want = last if e["service"] == "corvanta" else last_source
            bearer = next((v[len("Bearer "):] for k, v in e["headers"] if k.lower() == "authorization"
                           and v.startswith("Bearer ")), None)
            if e["service"] == "corvanta":
                rest += 1
            if e["status"] == 401 and mode in ("revoke", "threads-revoke") and bearer == tokens[0]:
                continue
            if want is None:
                if bearer is None or not bearer.startswith("eyJ") or e["token"] != bearer:
                    return "request %d (%s %s) carries %r, want the service account's own JWT" % (
                        e["seq"], e["method"], e["path"], (bearer or "")[:20])
            elif bearer != want or e["token"] != want:
                return "request %d (%s %s) carries %r, want the last grant %s" % (
                    e["seq"], e["method"], e["path"], (bearer or "")[:20], want)
            if e["status"] != 200:
                return "request %d (%s %s) answered %d" % (e["seq"], e["method"], e["path"], e["status"])
        token = granted(e)
        if token:
            last = token
            if not token.startswith("imp-"):
                last_source = token
    if rest == 0:
        return "no REST request"
    return None


# --- clients ------------------------------------------------------------------------------------
def worker():
    """One pyodbc connect and query per call (JSON on standard input), in its own process and environment."""
    import pyodbc
    job = json.load(sys.stdin)
    out = {}
    try:
        conn = pyodbc.connect(job["connect"], autocommit=True)
    except pyodbc.Error as e:
        print(json.dumps({"state": e.args[0], "message": e.args[1]}))
        return
    mode = job.get("mode")
    try:
        if mode in ("revoke", "threads-revoke"):
            admin(job["admin"], "/revoke", {})
        if mode == "threads":
            # The connect's token lives one second; the refresh after it gets an ordinary lifetime.
            admin(job["admin"], "/policy", {"kind": "sts", "expires_in": 3600})
            time.sleep(1.5)
        if mode in ("threads", "threads-revoke"):
            barrier = threading.Barrier(THREADS)
            results = [None] * THREADS

            def run(i):
                cursor = conn.cursor()
                barrier.wait()
                try:
                    results[i] = [list(r) for r in cursor.execute(SQL).fetchall()]
                except pyodbc.Error as e:
                    results[i] = str(e)
            threads = [threading.Thread(target=run, args=(i,)) for i in range(THREADS)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            out["rows"] = results[0] if all(r == results[0] for r in results) else results
        else:
            out["rows"] = [list(r) for r in conn.cursor().execute(SQL).fetchall()]
        out["state"] = "connected"
    except pyodbc.Error as e:
        out = {"state": "query " + e.args[0], "message": e.args[1]}
    conn.close()
    print(json.dumps(out))


def admin(url, path, body):
    import urllib.request
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    req = urllib.request.Request(url + path, data=json.dumps(body).encode("utf-8"), method="POST")
    with opener.open(req, timeout=10) as r:
        return json.loads(r.read().decode("utf-8"))


def run_pyodbc(env, text, mode=None, admin_url=None):
    done = subprocess.run(["/usr/bin/python3", os.path.abspath(__file__), "--worker"], env=env,
                          input=json.dumps({"connect": text, "mode": mode, "admin": admin_url}).encode("utf-8"),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    out = done.stdout.decode("utf-8", "replace").strip()
    if done.returncode != 0 or not out:
        return {"state": "crashed %d" % done.returncode, "message": done.stderr.decode("utf-8", "replace")[-3000:]}
    return json.loads(out.splitlines()[-1])


def run_isql(env, text):
    done = subprocess.run(["isql", "-b", "-3", "-k", "-v", "-d|", text], env=env, input=(SQL + "\n").encode("utf-8"),
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    out = done.stdout.decode("utf-8", "replace")
    if done.returncode == 0 and "1|Ada" in out and "5|\u00c9mile" in out:
        return {"state": "connected", "message": out}
    m = re.search(r"\[([0-9A-Z]{5})\]", out)
    return {"state": m.group(1) if m else "rc %d" % done.returncode, "message": out}


def completed_strings(env, texts):
    """The completed connection string of each text, from SQLDriverConnect of the driver manager itself."""
    lib = ctypes.CDLL("libodbc.so.2")
    lib.SQLAllocHandle.argtypes = [ctypes.c_short, ctypes.c_void_p, ctypes.POINTER(ctypes.c_void_p)]
    lib.SQLSetEnvAttr.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    lib.SQLDriverConnect.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_char_p, ctypes.c_short,
                                     ctypes.c_char_p, ctypes.c_short, ctypes.POINTER(ctypes.c_short), ctypes.c_ushort]
    lib.SQLDisconnect.argtypes = [ctypes.c_void_p]
    lib.SQLFreeHandle.argtypes = [ctypes.c_short, ctypes.c_void_p]
    henv = ctypes.c_void_p()
    lib.SQLAllocHandle(1, None, ctypes.byref(henv))
    lib.SQLSetEnvAttr(henv, 200, ctypes.c_void_p(3), 0)
    out = []
    for text, extra in texts:
        saved = {k: os.environ.get(k) for k in extra}
        os.environ.update(extra)
        dbc = ctypes.c_void_p()
        lib.SQLAllocHandle(2, henv, ctypes.byref(dbc))
        buf = ctypes.create_string_buffer(32000)
        length = ctypes.c_short()
        raw = text.encode("utf-8")
        rc = lib.SQLDriverConnect(dbc, None, raw, len(raw), buf, 32000, ctypes.byref(length), 0)
        out.append((text, rc, buf.value.decode("utf-8", "replace")))
        if rc in (0, 1):
            lib.SQLDisconnect(dbc)
        lib.SQLFreeHandle(2, dbc)
        for k, v in saved.items():
            if v is None:
                os.environ.pop(k, None)
            else:
                os.environ[k] = v
    lib.SQLFreeHandle(1, henv)
    return out


# --- the run ------------------------------------------------------------------------------------
def write(folder, name, obj):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(obj if isinstance(obj, str) else json.dumps(obj))
    return path


def make_files(folder, fx):
    """Key and configuration files of this run that hold its own secrets."""
    sa = json.load(open(fx["service_account"], encoding="utf-8"))
    ext = json.load(open(fx["external_account_file"], encoding="utf-8"))
    url = json.load(open(fx["external_account_url"], encoding="utf-8"))
    ext_user = json.load(open(fx["external_authorized_user"], encoding="utf-8"))
    files = {"missing": os.path.join(folder, "missing.json")}
    files["sa_incomplete"] = write(folder, "sa_incomplete.json",
                                   {k: v for k, v in sa.items() if k not in ("client_email", "token_uri")})
    files["sa_unknown"] = write(folder, "sa_unknown.json", dict(sa, client_email="nobody@p.test"))
    files["authorized_user"] = write(folder, "authorized_user.json", dict(type="authorized_user", **USER))
    files["subject"] = write(folder, "subject.txt", SUBJECT + "\n")
    ext["credential_source"] = {"file": files["subject"], "format": {"type": "text"}}
    files["external_file"] = write(folder, "external_file.json", ext)
    files["external_user"] = write(folder, "external_user.json", dict(ext_user, **EXTERNAL_USER))
    files["external_bad_audience"] = write(folder, "external_bad_audience.json",
                                           dict(ext, audience="//elsewhere.test/pools/p"))
    url["credential_source"] = dict(url["credential_source"], url=url["credential_source"]["url"] + "-none")
    files["external_url_404"] = write(folder, "external_url_404.json", url)
    # A FIFO where a file is read: nothing writes to it, so a read would wait forever.
    files["fifo_json"] = os.path.join(folder, "fifo.json")
    os.mkfifo(files["fifo_json"])
    files["external_fifo"] = write(folder, "external_fifo.json",
                                   dict(ext, credential_source={"file": files["fifo_json"], "format": {"type": "text"}}))
    imp = json.load(open(fx["impersonated_service_account"], encoding="utf-8"))
    files["impersonated_user"] = write(folder, "impersonated_user.json",
                                       dict(imp, source_credentials=dict(type="authorized_user", **USER)))
    files["impersonated_external"] = write(folder, "impersonated_external.json", dict(imp, source_credentials=ext))
    # Endpoints of the service's own hosts named with http: a request there would carry a credential
    # in the clear.
    def plain(url):
        return url.replace("https://", "http://", 1)
    ext_imp = json.load(open(fx["external_account_impersonated"], encoding="utf-8"))
    ext_imp["credential_source"] = ext["credential_source"]
    files["sa_http"] = write(folder, "sa_http.json", dict(sa, token_uri=plain(sa["token_uri"])))
    files["authorized_user_http"] = write(folder, "authorized_user_http.json", dict(
        type="authorized_user", token_uri=plain(sa["token_uri"]), **USER))
    files["external_http"] = write(folder, "external_http.json", dict(ext, token_url=plain(ext["token_url"])))
    files["external_http_impersonation"] = write(folder, "external_http_impersonation.json", dict(
        ext_imp, service_account_impersonation_url=plain(ext_imp["service_account_impersonation_url"])))
    files["impersonated_http"] = write(folder, "impersonated_http.json", dict(
        imp, service_account_impersonation_url=plain(imp["service_account_impersonation_url"])))
    return files


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--worker":
        worker()
        return 0
    driver, messages, universe = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    if not os.path.isfile(driver):
        fail("the driver library is missing: " + driver)
    if universe == "default" and os.environ.get("ORVEX_STANDIN_NETNS") != "1":
        return subprocess.call(["/usr/bin/python3", os.path.join(SERVICE, "standin.py"), "netns", "--",
                                "/usr/bin/python3", os.path.abspath(__file__)] + sys.argv[1:])
    folder = tempfile.mkdtemp(prefix="orvex-vantu-auth-")
    run = client.Run(universe=universe, time_limit=1200, max_requests=50000)
    try:
        check(run, folder, driver, messages, universe)
    finally:
        run.stop()
        shutil.rmtree(folder, ignore_errors=True)
    print("PASS")
    return 0


def check(run, folder, driver, messages, universe):
    info = run.info
    fx = info["fixtures"]
    run.admin("/auth/register", {"user": USER, "external_user": EXTERNAL_USER, "subject_token": SUBJECT})
    files = make_files(os.path.realpath(folder), fx)
    keys = dict([("Catalog", "p")] + [tuple(p.split("=", 1)) for p in info["connection"].split(";") if p])
    setup = Setup(driver, messages, DSN, keys, log_level=6, folder=folder)
    env, logs = setup.env(), setup.logs
    for key in ("YONDAR_APPLICATION_CREDENTIALS", "YCE_METADATA_HOST"):
        env.pop(key, None)
    base = "DSN=%s;" % DSN
    failures = []
    completed = []
    messages_seen = []
    rows = cases(files, fx, info)
    only = os.environ.get("ORVEX_VANTU_AUTH_CASES")  # a regular expression, to run some cases by hand
    if only:
        rows = [r for r in rows if re.search(only, r[0])]
    for name, keys, extra, expect, checks, options in rows:
        spec = expect[universe]
        if spec is None:
            continue
        case_env = dict(env, **extra)
        for client_name in CLIENTS:
            # A scenario answers every attempt: pyodbc tries the ANSI connect after a failed wide one.
            if options and "scenario" in options:
                run.admin("/scenarios/clear", {})
                run.admin("/scenario", options["scenario"])
            mark = run.mark()
            got = run_pyodbc(case_env, base + keys) if client_name == "pyodbc" else run_isql(case_env, base + keys)
            entries = run.journal(mark)
            messages_seen.append(got.get("message", ""))
            why = judge(spec, got, entries, checks, client_name)
            if why is None and options and options.get("proxy"):
                why = check_proxy(entries, run.journal(mark, kind="proxy"), info["proxy"])
            print("%-22s %-6s -> %s %s" % (name, client_name, got["state"], "" if why is None else "FAIL: " + why))
            if why:
                failures.append("%s (%s): %s" % (name, client_name, why))
        if options and "scenario" in options:
            run.admin("/scenarios/clear", {})
        if spec[0] == "ok":
            completed.append((base + keys, extra))

    # Refresh: a token that expires at once is renewed before every use; a 401 forces one refresh; the
    # statements of several threads share one refresh after an expiry and after a 401.
    ext = "OAuthMechanism=4;KeyFile=" + files["external_file"]
    for mode, policy in (("short", 30), ("revoke", None), ("threads", 31), ("threads-revoke", None)):
        if policy:
            run.admin("/policy", {"kind": "sts", "expires_in": policy})
        mark = run.mark()
        got = run_pyodbc(env, base + ext, mode, info["admin"])
        run.admin("/policy", {"kind": "sts", "expires_in": 3600})
        entries = run.journal(mark)
        why = judge(ok("sts"), got, entries, [], "pyodbc", mode)
        print("%-22s %-6s -> %s %s" % ("refresh-" + mode, "pyodbc", got["state"], "" if why is None else "FAIL: " + why))
        if why:
            failures.append("refresh %s: %s" % (mode, why))

    # An impersonated token that expires at once is renewed before every use, from the source's cached token.
    run.admin("/policy", {"kind": "imp", "expires_in": 30})
    mark = run.mark()
    got = run_pyodbc(env, base + "OAuthMechanism=0;SAI_Email=t@p.test;KeyFile=" + fx["service_account"])
    run.admin("/policy", {"kind": "imp", "expires_in": 3600})
    entries = run.journal(mark)
    kinds = [t.rsplit("-", 1)[0] for t in (granted(e) for e in entries) if t]
    why = None if got["state"] == "connected" else "%s %r" % (got["state"], got.get("message"))
    sources = [k for k in kinds if k != "imp"]
    if why is None and (sources != (["sa"] if universe == "default" else []) or kinds.count("imp") < 2):
        why = "grants %s: want one source grant and a new impersonated token before every use" % kinds
    for before, e in zip(entries, entries[1:]):
        if why is None and e["service"] == "corvanta" and (granted(before) or "").rsplit("-", 1)[0] != "imp":
            why = "request %d (%s %s) was not preceded by a new impersonated token" % (e["seq"], e["method"], e["path"])
    why = why or check_grants(entries, [], "bearers")
    print("%-22s %-6s -> %s %s" % ("refresh-impersonated", "pyodbc", got["state"], "" if why is None else "FAIL: " + why))
    if why:
        failures.append("impersonated refresh: " + why)

    # A single subject token of the legacy keys serves one exchange only: the refresh before the query fails.
    run.admin("/policy", {"kind": "sts", "expires_in": 30})
    mark = run.mark()
    got = run_pyodbc(env, base + "OAuthMechanism=4;BYOID_AudienceUri=%s;BYOID_PoolUserProject=p;BYOID_SubjectToken=%s;"
                     "BYOID_TokenUri=%s/v1/token" % (json.load(open(fx["external_authorized_user"]))["audience"],
                                                     SUBJECT, info["endpoints"]["sts"]))
    run.admin("/policy", {"kind": "sts", "expires_in": 3600})
    exchanges = [e for e in run.journal(mark) if e["service"] == "sts"]
    messages_seen.append(got.get("message", ""))
    print("%-22s %-6s -> %s" % ("refresh-single-token", "pyodbc", got["state"]))
    if got["state"] != "query 28000" or "No subject token." not in got.get("message", "") or len(exchanges) != 1:
        failures.append("single subject token: %s %r after %d exchanges" % (got["state"], got.get("message"),
                                                                           len(exchanges)))

    # A service error that quotes the bearer it was sent shows no token.
    run.admin("/scenario", {"service": "corvanta", "path_prefix": "/corvanta/v2/projects/p/queries", "answers": [
        {"status": 401, "echo": True, "repeat": 8, "json": {"error": {
            "code": 401, "status": "UNAUTHENTICATED", "message": "Invalid Credentials: Bearer {bearer}"}}}]})
    got = run_pyodbc(env, base + "OAuthMechanism=0;KeyFile=" + fx["service_account"])
    run.admin("/scenarios/clear", {})
    messages_seen.append(got.get("message", ""))
    print("%-22s %-6s -> %s" % ("rest-echoed-bearer", "pyodbc", got["state"]))
    if got["state"] != "query HY000" or "Invalid Credentials: Bearer ***" not in got.get("message", ""):
        failures.append("echoed bearer: %s %r" % (got["state"], got.get("message")))

    # Secrets: the run's own, the test key and every token and JWT signature the stand-in saw.
    failures += check_secrets(run, logs, messages_seen, completed_strings_of(env, completed))
    if failures:
        fail("\n  ".join([""] + failures))


def judge(spec, got, entries, checks, client_name, mode=None):
    if spec[0] == "refused":
        state, text = spec[1], spec[2]
        if got["state"] != state or text not in got.get("message", ""):
            return "expected %s with %r, got %s %r" % (state, text, got["state"], got.get("message", "")[-600:])
        if client_name == "pyodbc" and "[Orvex]" not in got["message"]:
            return "the message does not come from the message files"
        return None
    if got["state"] != "connected":
        return "expected a connect and rows, got %s %r" % (got["state"], got.get("message", "")[-800:])
    if client_name == "pyodbc" and got["rows"] != ROWS:
        return "rows %s" % got["rows"]
    why = check_grants(entries, spec[1], mode)
    for c in checks:
        why = why or c(entries)
    return why


def completed_strings_of(env, completed):
    """Runs the completed-string sweep in a child with the clients' environment."""
    script = ("import json,sys; sys.path.insert(0, %r); import vantu_auth_test as t; "
              "print(json.dumps(t.completed_strings({}, [tuple(x) for x in json.load(sys.stdin)])))" % HERE)
    done = subprocess.run(["/usr/bin/python3", "-c", script], env=env, input=json.dumps(completed).encode("utf-8"),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    out = done.stdout.decode("utf-8", "replace").strip()
    if done.returncode != 0 or not out:
        fail("the completed-string sweep ended with %d: %s" % (done.returncode, done.stderr.decode()[-2000:]))
    return json.loads(out.splitlines()[-1])


def first_secret(text, literals, tokens):
    """The first of the secrets in text, as the pattern of check_secrets finds it, or None: a literal anywhere,
    a token where neither a word character, "." nor "-" is before it and no word character after it. Each
    secret is searched for on its own: the logs run to megabytes, where one pattern of a hundred
    alternatives with a look-behind each takes most of the test's time."""
    def word(c):
        return c.isalnum() or c == "_"
    first = None
    for s in literals:
        at = text.find(s)
        if at >= 0 and (first is None or at < first[0]):
            first = (at, s)
    for t in tokens:
        at = text.find(t)
        while at >= 0 and (first is None or at < first[0]):
            before = text[at - 1] if at > 0 else ""
            after = text[at + len(t)] if at + len(t) < len(text) else ""
            if not (before and (word(before) or before in ".-")) and not (after and word(after)):
                first = (at, t)
                break
            at = text.find(t, at + 1)
    return first[1] if first else None


def check_secrets(run, logs, messages_seen, completed):
    failures = []
    with open(run.info["keys"]["sa_pem"], encoding="ascii") as f:
        pem_lines = [line for line in f.read().splitlines() if line and not line.startswith("-----")]
    secrets = [USER["client_secret"], USER["refresh_token"], EXTERNAL_USER["client_secret"],
               EXTERNAL_USER["refresh_token"], SUBJECT, pem_lines[len(pem_lines) // 2], "tok-Wq3"]
    tokens = set()
    for e in run.journal(0):
        t = granted(e)
        if t:
            tokens.add(t)
        for k, v in e["headers"]:
            if k.lower() == "authorization" and v.startswith("Bearer eyJ"):
                secrets.append(v.split(".")[-1])
        if e["service"] == "oauth2" and (e.get("body") or "").startswith("assertion="):
            secrets.append(e["body"].split("&")[0].split(".")[-1])
    patterns = [re.escape(s) for s in set(secrets)] + [r"(?<![\w.-])%s(?![\w])" % re.escape(t) for t in tokens]
    found = re.compile("|".join(patterns))
    files = glob.glob(os.path.join(logs, "*"))
    if not files:
        failures.append("no log file under " + logs)
    literals = set(secrets)
    for path in files:
        with open(path, "rb") as f:
            hit = first_secret(f.read().decode("utf-8", "replace"), literals, tokens)
        if hit:
            failures.append("a secret (%s...) appears in the log %s" % (hit[:6], os.path.basename(path)))
    for message in messages_seen:
        m = found.search(message)
        if m:
            failures.append("a secret (%s...) appears in a diagnostic" % m.group(0)[:6])
    for text, rc, out in completed:
        if rc not in (0, 1):
            failures.append("the completed-string connect of %r ended with %d" % (text[:80], rc))
            continue
        for m in found.finditer(out):
            if m.group(0) not in text:
                failures.append("the completed connection string holds a secret (%s...) the application did not "
                                "pass" % m.group(0)[:6])
    print("secrets: %d log files, %d diagnostics, %d completed strings searched" % (len(files), len(messages_seen),
                                                                                   len(completed)))
    return failures


if __name__ == "__main__":
    sys.exit(main())
