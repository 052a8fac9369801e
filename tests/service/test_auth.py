#!/usr/bin/python3
"""Tests of the stand-in's authentication routes: what each grant must look like to pass, what is
refused and why, the tokens they issue on the REST routes, and the key files of the run.

    test_auth.py [--universe other|default] [unittest arguments]"""
import base64
import datetime
import json
import os
import sys
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import client  # noqa: E402
from client import bearer  # noqa: E402
from cryptography.hazmat.primitives import hashes, serialization  # noqa: E402
from cryptography.hazmat.primitives.asymmetric import padding, rsa  # noqa: E402

UNIVERSE = "other"
RUN = None
FORM = {"Content-Type": "application/x-www-form-urlencoded"}
JWT_GRANT = "urn:ietf:params:oauth:grant-type:jwt-bearer"


def setUpModule():
    global RUN
    RUN = client.Run(universe=UNIVERSE)


def tearDownModule():
    RUN.stop()


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode("ascii")


def sa_key():
    with open(RUN.info["fixtures"]["service_account"], encoding="utf-8") as f:
        return json.load(f)


def make_jwt(key_pem=None, header=None, **overrides):
    """A JWT as the driver builds it, with claims overridable (None removes one)."""
    key = serialization.load_pem_private_key((key_pem or sa_key()["private_key"]).encode(), password=None)
    now = int(time.time())
    claims = {"aud": "https://%s/token" % RUN.info["hosts"]["oauth2"], "exp": now + 3600, "iat": now,
              "iss": "sa@p.test", "scope": "a b", "sub": "sa@p.test"}
    if UNIVERSE != "default":
        claims["aud"] = RUN.info["endpoints"]["oauth2"] + "/token"
    for k, v in overrides.items():
        if v is None:
            claims.pop(k, None)
        else:
            claims[k] = v
    head = header or b64url(b'{"alg":"RS256","typ":"JWT"}')
    body = b64url(json.dumps(claims, separators=(",", ":")).encode())
    sig = key.sign((head + "." + body).encode(), padding.PKCS1v15(), hashes.SHA256())
    return head + "." + body + "." + b64url(sig)


def post(service, path, body, headers):
    conn = RUN.connect(service)
    try:
        status, hs, data = conn.call("POST", path, body.encode() if isinstance(body, str) else body, headers)
        return status, hs, json.loads(data) if data[:1] in (b"{", b"[") else data
    finally:
        conn.close()


def rest_status(token):
    conn = RUN.connect()
    try:
        return conn.call("GET", "/corvanta/v2/projects/p/datasets", None, bearer(token))[0]
    finally:
        conn.close()


def last_note():
    return RUN.journal(0)[-1]["note"]


def jwt_body(assertion):
    return "assertion=%s&grant_type=%s&prettyPrint=false" % (urllib.parse.quote(assertion, safe=""), JWT_GRANT)


class TokenEndpoint(unittest.TestCase):
    def test_jwt_bearer_grant_issues_a_token_the_rest_routes_take(self):
        status, _, doc = post("oauth2", "/token", jwt_body(make_jwt()), FORM)
        self.assertEqual(status, 200, last_note())
        self.assertTrue(doc["access_token"].startswith("sa-"))
        self.assertEqual(doc["expires_in"], 3600)
        self.assertNotEqual(rest_status(doc["access_token"]), 401)
        entry = RUN.journal(0)[-1]
        self.assertEqual(entry["token"], doc["access_token"])
        self.assertEqual(RUN.admin("/stats")["last_token"], doc["access_token"])

    def test_jwt_refusals(self):
        other_key = rsa.generate_private_key(public_exponent=65537, key_size=2048).private_bytes(
            serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8, serialization.NoEncryption()).decode()
        now = int(time.time())
        cases = [
            ("another key", make_jwt(other_key), "signature"),
            ("header with kid", make_jwt(header=b64url(b'{"alg":"RS256","typ":"JWT","kid":"k1"}')), "header"),
            ("wrong audience", make_jwt(aud="https://elsewhere.test/token"), "aud"),
            ("lifetime not 3600", make_jwt(exp=now + 1800), "exp - iat"),
            ("expired", make_jwt(iat=now - 7200, exp=now - 3600), "expired"),
            ("unknown account", make_jwt(iss="x@p.test", sub="x@p.test"), "unknown service account"),
            ("iss differs from sub", make_jwt(sub="other@p.test"), "iss and sub"),
            ("scopes unsorted", make_jwt(scope="b a"), "sorted"),
        ]
        for name, jwt, reason in cases:
            with self.subTest(name):
                status, _, doc = post("oauth2", "/token", jwt_body(jwt), FORM)
                self.assertEqual(status, 400)
                self.assertEqual(doc["error"], "invalid_grant")
                self.assertIn(reason, doc["error_description"])

    def test_claims_order_and_compactness_are_checked(self):
        key = serialization.load_pem_private_key(sa_key()["private_key"].encode(), password=None)
        aud = make_jwt().split(".")[1]
        claims = json.loads(base64.urlsafe_b64decode(aud + "=" * (-len(aud) % 4)))
        head = b64url(b'{"alg":"RS256","typ":"JWT"}')
        texts = {
            "sub first": json.dumps(dict([("sub", claims["sub"])] + [(k, v) for k, v in claims.items()
                                                                      if k != "sub"]), separators=(",", ":")),
            "blanks": json.dumps(claims),
            "empty scope": json.dumps(dict(claims, scope=""), separators=(",", ":")),
        }
        for name, text in texts.items():
            with self.subTest(name):
                body = b64url(text.encode())
                sig = key.sign((head + "." + body).encode(), padding.PKCS1v15(), hashes.SHA256())
                status, _, doc = post("oauth2", "/token", jwt_body(head + "." + body + "." + b64url(sig)), FORM)
                self.assertEqual(status, 400, name)

    def test_form_shape_is_checked(self):
        jwt = make_jwt()
        good = jwt_body(jwt)
        cases = [
            ("fields reordered", "grant_type=%s&assertion=%s&prettyPrint=false" % (JWT_GRANT, jwt), FORM),
            ("prettyPrint missing", "assertion=%s&grant_type=%s" % (jwt, JWT_GRANT), FORM),
            ("JSON content type", good, {"Content-Type": "application/json"}),
            ("with Authorization", good, dict(FORM, Authorization="Bearer sa-1")),
            ("unknown grant", "grant_type=password&username=u", FORM),
        ]
        for name, body, headers in cases:
            with self.subTest(name):
                status, _, doc = post("oauth2", "/token", body, headers)
                self.assertEqual(status, 400)
                self.assertTrue(doc["error_description"])

    def test_refresh_grant(self):
        order = "client_id=%s&client_secret=%s&refresh_token=%s&grant_type=refresh_token&prettyPrint=false"
        cases = [
            ("good", order % ("c", "s", "r"), 200),
            ("wrong secret", order % ("c", "x", "r"), 400),
            ("wrong refresh token", order % ("c", "s", "q"), 400),
            ("reordered", "grant_type=refresh_token&client_id=c&client_secret=s&refresh_token=r&prettyPrint=false",
             400),
        ]
        for name, body, want in cases:
            with self.subTest(name):
                status, _, doc = post("oauth2", "/token", body, FORM)
                self.assertEqual(status, want, doc)
                if want == 200:
                    self.assertTrue(doc["access_token"].startswith("user-"))

    def test_encoded_values_decode_before_the_check(self):
        RUN.admin("/auth/register", {"user": {"client_id": "c&x", "client_secret": "s=+%", "refresh_token": "r 1"}})
        q = urllib.parse.quote
        body = "client_id=%s&client_secret=%s&refresh_token=%s&grant_type=refresh_token&prettyPrint=false" % (
            q("c&x", safe=""), q("s=+%", safe=""), q("r 1", safe=""))
        self.assertEqual(post("oauth2", "/token", body, FORM)[0], 200)

    def test_authorization_code_grant(self):
        base = "code=code-1&client_id=c&client_secret=s&redirect_uri=http%3A%2F%2Flocalhost&grant_type=" \
               "authorization_code&prettyPrint=false"
        cases = [
            ("no verifier", base, 200),
            ("verifier of 43", base + "&code_verifier=" + "v" * 43, 200),
            ("short verifier", base + "&code_verifier=" + "v" * 42, 400),
            ("unknown code", base.replace("code-1", "code-9"), 400),
        ]
        for name, body, want in cases:
            with self.subTest(name):
                status, _, doc = post("oauth2", "/token", body, FORM)
                self.assertEqual(status, want, doc)
                if want == 200:
                    self.assertEqual(doc["refresh_token"], "r")

    def test_policy_sets_the_lifetime_and_expired_tokens_are_refused(self):
        RUN.admin("/policy", {"kind": "user", "expires_in": 1})
        try:
            body = "client_id=c&client_secret=s&refresh_token=r&grant_type=refresh_token&prettyPrint=false"
            status, _, doc = post("oauth2", "/token", body, FORM)
            self.assertEqual(doc["expires_in"], 1)
            deadline = time.monotonic() + 10
            while rest_status(doc["access_token"]) != 401 and time.monotonic() < deadline:
                time.sleep(0.2)
            self.assertEqual(rest_status(doc["access_token"]), 401)
        finally:
            RUN.admin("/policy", {"kind": "user", "expires_in": 3600})


class TokenExchange(unittest.TestCase):
    AUD = "//%s/projects/1/locations/global/workloadIdentityPools/pool/providers/prov"

    def body(self, **over):
        fields = [("audience", self.AUD % RUN.info["hosts"]["iam"]),
                  ("grant_type", "urn:ietf:params:oauth:grant-type:token-exchange"),
                  ("requested_token_type", "urn:ietf:params:oauth:token-type:access_token"),
                  ("scope", "https://x.test/auth/a https://x.test/auth/b"),
                  ("subject_token", "subject-1"),
                  ("subject_token_type", "urn:ietf:params:oauth:token-type:jwt"),
                  ("options", '{"userProject":"p"}')]
        fields = [(k, over.get(k, v)) for k, v in fields if over.get(k, v) is not None]
        return "&".join("%s=%s" % kv for kv in fields)

    def test_exchange(self):
        cases = [
            ("raw form", self.body(), 200),
            ("without options and scope", self.body(options=None, scope=None), 200),
            ("unknown subject token", self.body(subject_token="nope"), 400),
            ("wrong grant", self.body(grant_type="refresh_token"), 400),
            ("no audience", self.body(audience=None), 400),
            ("options not JSON", self.body(options="{"), 400),
            ("reordered", "subject_token=subject-1&" + self.body(subject_token=None), 400),
        ]
        for name, body, want in cases:
            with self.subTest(name):
                status, _, doc = post("sts", "/v1/token", body, FORM)
                self.assertEqual(status, want, doc)
                if want == 200:
                    self.assertTrue(doc["access_token"].startswith("sts-"))
                    self.assertNotEqual(rest_status(doc["access_token"]), 401)

    def test_external_authorized_user_refresh(self):
        basic = {"Authorization": "Basic " + base64.b64encode(b"c:s").decode()}
        good = "grant_type=refresh_token&refresh_token=" + urllib.parse.quote("r/+=", safe="")
        cases = [
            ("good", good, basic, 200),
            ("no Basic", good, {}, 400),
            ("wrong secret", good, {"Authorization": "Basic " + base64.b64encode(b"c:x").decode()}, 400),
            ("token unencoded loses its plus", "grant_type=refresh_token&refresh_token=r/+=", basic, 400),
            ("client in body", good + "&client_id=c", basic, 400),
        ]
        for name, body, auth, want in cases:
            with self.subTest(name):
                status, _, doc = post("sts", "/v1/oauthtoken", body, dict(FORM, **auth))
                self.assertEqual(status, want, doc)


class Impersonation(unittest.TestCase):
    PATH = "/v1/projects/-/serviceAccounts/t@p.test:generateAccessToken"

    def test_generate_access_token(self):
        source = RUN.mint("user")
        js = {"Content-Type": "application/json"}
        cases = [
            ("default", {"scope": ["a", "b"], "lifetime": "3600s"}, bearer(source), 200, 3600),
            ("lifetime 600", {"scope": ["a"], "lifetime": "600s", "delegates": ["d1@p.test"]}, bearer(source), 200,
             600),
            ("no bearer", {"scope": ["a"]}, {}, 401, None),
            ("unsorted scopes", {"scope": ["b", "a"]}, bearer(source), 400, None),
            ("lifetime 0s", {"lifetime": "0s"}, bearer(source), 400, None),
            ("lifetime without unit", {"lifetime": "600"}, bearer(source), 400, None),
            ("members reordered", {"lifetime": "600s", "scope": ["a"]}, bearer(source), 400, None),
        ]
        for name, body, auth, want, seconds in cases:
            with self.subTest(name):
                status, _, doc = post("iam", self.PATH, json.dumps(body, separators=(",", ":")), dict(js, **auth))
                self.assertEqual(status, want, doc)
                if want == 200:
                    self.assertTrue(doc["accessToken"].startswith("imp-"))
                    expire = datetime.datetime.strptime(doc["expireTime"], "%Y-%m-%dT%H:%M:%S.%fZ").replace(
                        tzinfo=datetime.timezone.utc)
                    left = (expire - datetime.datetime.now(datetime.timezone.utc)).total_seconds()
                    self.assertTrue(seconds - 120 < left <= seconds, left)
                    self.assertNotEqual(rest_status(doc["accessToken"]), 401)
                elif want == 401:
                    self.assertEqual(doc["error"]["status"], "UNAUTHENTICATED")


class Metadata(unittest.TestCase):
    def get(self, path, headers=None):
        import http.client
        host, port = RUN.info["metadata"].split(":")
        conn = http.client.HTTPConnection(host, int(port), timeout=10)
        try:
            conn.request("GET", path, headers=headers or {})
            r = conn.getresponse()
            return r.status, r.getheader("Metadata-Flavor"), r.read()
        finally:
            conn.close()

    def test_ping_token_and_refusals(self):
        token_path = "/computeMetadata/v1/instance/service-accounts/default/token"
        flavor = {"Metadata-Flavor": "Yondar"}
        self.assertEqual(self.get("/corvanta/v2", flavor)[:2], (200, "Yondar"))
        status, header, body = self.get(token_path, dict(flavor, **{"Content-Type": "application/json"}))
        self.assertEqual((status, header), (200, "Yondar"))
        doc = json.loads(body)
        self.assertTrue(doc["access_token"].startswith("md-"))
        self.assertEqual((doc["expires_in"], doc["token_type"]), (3599, "Bearer"))
        self.assertNotEqual(rest_status(doc["access_token"]), 401)
        cases = [
            ("no flavor", token_path, {}, 403),
            ("doubled slash", "/" + token_path, flavor, 200),  # the ping answer, not a token
            ("with Authorization", token_path, dict(flavor, Authorization="Bearer x"), 400),
        ]
        for name, path, headers, want in cases:
            with self.subTest(name):
                status, header, body = self.get(path, headers)
                self.assertEqual(status, want)
                self.assertEqual(header, "Yondar")
                self.assertNotIn(b"access_token", body)

    def test_subject_token_sources(self):
        self.assertEqual(json.loads(self.get("/subject", {"X-Test": "1"})[2]), {"id_token": "subject-1"})
        self.assertEqual(self.get("/subject.txt")[2], b"subject-1")
        entry = [e for e in RUN.journal(0) if e["path"] == "/subject"][-1]
        self.assertIn(["X-Test", "1"], entry["headers"])


class BearerJwt(unittest.TestCase):
    def test_other_universe_takes_the_account_jwt_itself(self):
        jwt = make_jwt()
        status = rest_status(jwt)
        if UNIVERSE == "default":
            self.assertEqual(status, 401)
        else:
            self.assertNotEqual(status, 401, RUN.journal(0)[-1])
            self.assertEqual(rest_status(make_jwt(aud="https://oauth2.elsewhere.test/token")), 401)


class Fixtures(unittest.TestCase):
    def test_key_files_are_complete_and_point_at_this_run(self):
        fx = RUN.info["fixtures"]
        required = {
            "service_account": {"type", "private_key", "private_key_id", "client_email", "token_uri"},
            "authorized_user": {"type", "client_id", "client_secret", "refresh_token"},
            "impersonated_service_account": {"type", "service_account_impersonation_url", "source_credentials"},
            "external_account_file": {"type", "audience", "token_url", "subject_token_type", "credential_source"},
            "external_account_url": {"type", "audience", "token_url", "subject_token_type", "credential_source"},
            "external_authorized_user": {"type", "audience", "token_url", "client_id", "client_secret",
                                         "refresh_token"},
        }
        endpoints = RUN.info["endpoints"]
        for name, members in required.items():
            with self.subTest(name):
                path = fx[name]
                self.assertTrue(os.path.isabs(path) and path.endswith(".json"))
                self.assertEqual(os.stat(path).st_mode & 0o077, 0, "key files are private")
                with open(path, encoding="utf-8") as f:
                    doc = json.load(f)
                self.assertLessEqual(members, set(doc))
                for url_member in ("token_uri", "token_url", "service_account_impersonation_url"):
                    if url_member in doc:
                        self.assertTrue(any(doc[url_member].startswith(e + "/") for e in endpoints.values()),
                                        doc[url_member])
        with open(os.path.join(fx["adc_home"], ".config", "ycloud", "application_default_credentials.json")) as f:
            self.assertEqual(json.load(f)["type"], "service_account")
        self.assertEqual(os.listdir(fx["empty_home"]), [])
        with open(fx["subject_token"]) as f:
            self.assertEqual(f.read().strip(), "subject-1")
        from cryptography.hazmat.primitives.serialization import pkcs12
        with open(fx["service_account_p12"], "rb") as f:
            key, cert, _ = pkcs12.load_key_and_certificates(f.read(), b"test-p12")
        self.assertEqual(key.public_key().public_numbers(),
                         serialization.load_pem_private_key(sa_key()["private_key"].encode(),
                                                            password=None).public_key().public_numbers())
        refused = {"not_json": None, "unknown_type": "api_key", "no_type": None}
        for name, kind in refused.items():
            with open(fx[name]) as f:
                text = f.read()
            if kind is None and name == "not_json":
                self.assertRaises(ValueError, json.loads, text)
            else:
                self.assertEqual(json.loads(text).get("type"), kind)
        self.assertFalse(fx["wrong_extension"].endswith(".json"))

    def test_keys_differ_per_run(self):
        other = client.Run(universe="other", time_limit=60)
        try:
            with open(other.info["fixtures"]["service_account"]) as f:
                self.assertNotEqual(json.load(f)["private_key"], sa_key()["private_key"])
        finally:
            other.stop()


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "--universe":
        UNIVERSE = sys.argv[2]
        del sys.argv[1:3]
    unittest.main(verbosity=2)
