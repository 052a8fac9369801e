"""Authentication routes of the stand-in: OAuth token endpoint (JWT-bearer, refresh and code grants),
token exchange and external authorized-user refresh, IAM generateAccessToken, metadata server and
subject-token URL source; the per-run test key and the key files made from it.

Each grant is checked as received (form field order, JWT header, claims and RS256 signature); a
refusal names its reason in the journal entry's "note"."""
import base64
import datetime
import json
import os
import threading
import time
import urllib.parse

from cryptography.exceptions import InvalidSignature
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import padding

import certs

JWT_HEADER = "eyJhbGciOiJSUzI1NiIsInR5cCI6IkpXVCJ9"  # {"alg":"RS256","typ":"JWT"}
JWT_GRANT = "urn:ietf:params:oauth:grant-type:jwt-bearer"
EXCHANGE_GRANT = "urn:ietf:params:oauth:grant-type:token-exchange"
ACCESS_TOKEN_TYPE = "urn:ietf:params:oauth:token-type:access_token"
JWT_LIFETIME = 3600
FORM = "application/x-www-form-urlencoded"
METADATA_TOKEN = "/computeMetadata/v1/instance/service-accounts/default/token"

SA_EMAIL = "sa@p.test"
TARGET_EMAIL = "t@p.test"
USER = {"client_id": "c", "client_secret": "s", "refresh_token": "r"}
EXTERNAL_USER = {"client_id": "c", "client_secret": "s", "refresh_token": "r/+="}
SUBJECT_TOKEN = "subject-1"
AUTH_CODE = "code-1"


def b64url_decode(text):
    return base64.urlsafe_b64decode(text + "=" * (-len(text) % 4))


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode("ascii")


def oauth_error(error, description):
    from standin import Answer
    return Answer.json(400, {"error": error, "error_description": description})


class Auth:
    def __init__(self, standin):
        self.standin = standin
        self.lock = threading.Lock()
        self.emails = {SA_EMAIL}
        self.users = [dict(USER)]
        self.external_users = [dict(EXTERNAL_USER)]
        self.subject_tokens = {SUBJECT_TOKEN}
        self.codes = {AUTH_CODE}
        folder = os.path.join(standin.dir, "keys")
        os.makedirs(folder, exist_ok=True)
        self.key_path = os.path.join(folder, "sa.pem")
        self.key_pem = certs.make_rsa_key(self.key_path)
        self.public_key = certs.load_public_key(self.key_pem)

    def pkcs12(self, password):
        """The test key and a self-signed certificate for it as PKCS#12."""
        import datetime as dt
        from cryptography import x509
        from cryptography.hazmat.primitives import serialization
        from cryptography.hazmat.primitives.serialization import pkcs12
        from cryptography.x509.oid import NameOID
        key = serialization.load_pem_private_key(self.key_pem.encode("ascii"), password=None)
        name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, SA_EMAIL)])
        now = dt.datetime.now(dt.timezone.utc).replace(tzinfo=None)
        cert = (x509.CertificateBuilder().subject_name(name).issuer_name(name).public_key(key.public_key())
                .serial_number(x509.random_serial_number()).not_valid_before(now - dt.timedelta(days=1))
                .not_valid_after(now + dt.timedelta(days=2)).sign(key, hashes.SHA256()))
        return pkcs12.serialize_key_and_certificates(b"sa", key, cert, None,
                                                     serialization.BestAvailableEncryption(password))

    # --- checks ---------------------------------------------------------------------------
    def audiences(self):
        host = self.standin.hosts["oauth2"]
        return {self.standin.url("oauth2") + "/token", "https://%s/token" % host}

    def verify_jwt(self, token, now=None):
        """None when token is a JWT of the test key with the expected claims, else the reason."""
        parts = token.split(".")
        if len(parts) != 3:
            return "not a JWT"
        if parts[0] != JWT_HEADER:
            return "JWT header is not %s" % JWT_HEADER
        if any("=" in p for p in parts):
            return "JWT part with padding"
        try:
            self.public_key.verify(b64url_decode(parts[2]), (parts[0] + "." + parts[1]).encode("ascii"),
                                   padding.PKCS1v15(), hashes.SHA256())
        except (InvalidSignature, ValueError):
            return "RS256 signature does not verify with the test key"
        try:
            raw = b64url_decode(parts[1]).decode("utf-8")
            claims = json.loads(raw)
        except ValueError:
            return "claims are not JSON"
        order = [k for k in ("aud", "exp", "iat", "iss", "scope", "sub") if k in claims]
        if list(claims) != order or "scope" in claims and not claims["scope"]:
            return "claims %s, not in the order aud, exp, iat, iss, scope, sub" % list(claims)
        if raw != json.dumps(claims, separators=(",", ":"), ensure_ascii=False):
            return "claims are not compact JSON"
        for k in ("aud", "exp", "iat", "iss", "sub"):
            if k not in claims:
                return "claim %s missing" % k
        if claims["aud"] not in self.audiences():
            return "aud %r is not one of %s" % (claims["aud"], sorted(self.audiences()))
        if not isinstance(claims["exp"], int) or not isinstance(claims["iat"], int):
            return "exp and iat are not integers"
        if claims["exp"] - claims["iat"] != JWT_LIFETIME:
            return "exp - iat is %d, not %d" % (claims["exp"] - claims["iat"], JWT_LIFETIME)
        now = time.time() if now is None else now
        if claims["exp"] <= now:
            return "JWT expired"
        if claims["iat"] > now + 60:
            return "JWT issued in the future"
        if claims["iss"] != claims["sub"]:
            return "iss and sub differ"
        with self.lock:
            if claims["iss"] not in self.emails:
                return "unknown service account %r" % claims["iss"]
        if "scope" in claims:
            scopes = claims["scope"].split(" ")
            if scopes != sorted(scopes) or "" in scopes:
                return "scopes are not sorted and joined by one blank"
        return None

    def bearer_jwt(self, token):
        """The other universe's bearer: the service account's own JWT."""
        if self.standin.universe == "default":
            return "unknown"
        why = self.verify_jwt(token)
        return None if why is None else "JWT refused: " + why

    @staticmethod
    def form_order(req, names):
        got = [n for n, _ in req.form_raw()]
        if got != names:
            return "form fields %s, want %s" % (got, names)
        return None

    @staticmethod
    def form_headers(req, basic=False):
        ctype = (req.header("Content-Type") or "").split(";")[0].strip()
        if ctype != FORM:
            return "Content-Type %r, want %s" % (ctype, FORM)
        auth = req.header("Authorization")
        if basic:
            if not (auth or "").startswith("Basic "):
                return "no Basic Authorization"
        elif auth is not None:
            return "a token request carries no Authorization"
        return None

    def grant(self, req, kind, refresh_token=None):
        from standin import Answer
        token, expires_in = self.standin.tokens.mint(kind)
        body = {"access_token": token, "expires_in": expires_in, "token_type": "Bearer"}
        if refresh_token:
            body["refresh_token"] = refresh_token
        req.note = "granted " + token
        return Answer.json(200, body)

    def refuse(self, req, error, why):
        req.note = why
        return oauth_error(error, why)

    # --- routes ----------------------------------------------------------------------------
    def token(self, req, _m):
        why = self.form_headers(req)
        if why:
            return self.refuse(req, "invalid_request", why)
        fields = req.form_raw()
        form = {n: urllib.parse.unquote_plus(v) for n, v in fields}
        grant = form.get("grant_type")
        if grant == JWT_GRANT:
            why = self.form_order(req, ["assertion", "grant_type", "prettyPrint"]) or \
                (None if form.get("prettyPrint") == "false" else "prettyPrint is not false") or \
                self.verify_jwt(form["assertion"])
            if why:
                return self.refuse(req, "invalid_grant", why)
            return self.grant(req, "sa")
        if grant == "refresh_token":
            why = self.form_order(req, ["client_id", "client_secret", "refresh_token", "grant_type", "prettyPrint"])
            if why:
                return self.refuse(req, "invalid_request", why)
            with self.lock:
                ok = any(all(form.get(k) == u[k] for k in USER) for u in self.users)
            if not ok:
                return self.refuse(req, "invalid_grant", "unknown client or refresh token")
            return self.grant(req, "user")
        if grant == "authorization_code":
            names = [n for n, _ in fields]
            want = ["code", "client_id", "client_secret", "redirect_uri", "grant_type", "prettyPrint"]
            if names not in (want, want + ["code_verifier"]):
                return self.refuse(req, "invalid_request", "form fields %s, want %s[, code_verifier]" % (names, want))
            with self.lock:
                known = form["code"] in self.codes
                client_ok = any(form["client_id"] == u["client_id"] and form["client_secret"] == u["client_secret"]
                                for u in self.users)
            if not known or not client_ok:
                return self.refuse(req, "invalid_grant", "unknown code or client")
            if "code_verifier" in form and len(form["code_verifier"]) < 43:
                return self.refuse(req, "invalid_grant", "code_verifier shorter than 43 characters")
            return self.grant(req, "user", refresh_token=USER["refresh_token"])
        return self.refuse(req, "unsupported_grant_type", "grant_type %r" % grant)

    def exchange(self, req, _m):
        why = self.form_headers(req)
        if why:
            return self.refuse(req, "invalid_request", why)
        fields = req.form_raw()
        names = [n for n, _ in fields]
        order = ["audience", "grant_type", "requested_token_type", "scope", "subject_token", "subject_token_type",
                 "options"]
        if [n for n in order if n in names] != names or len(set(names)) != len(names):
            return self.refuse(req, "invalid_request", "form fields %s, want a subsequence of %s" % (names, order))
        # Values as sent; an encoding client sends them percent-encoded.
        form = {n: urllib.parse.unquote_plus(v) if "%" in v else v for n, v in fields}
        if form.get("grant_type") != EXCHANGE_GRANT:
            return self.refuse(req, "unsupported_grant_type", "grant_type %r" % form.get("grant_type"))
        if form.get("requested_token_type") != ACCESS_TOKEN_TYPE:
            return self.refuse(req, "invalid_request", "requested_token_type %r" % form.get("requested_token_type"))
        for n in ("audience", "subject_token", "subject_token_type"):
            if not form.get(n):
                return self.refuse(req, "invalid_request", "%s missing" % n)
        if "options" in form:
            try:
                json.loads(form["options"])
            except ValueError:
                return self.refuse(req, "invalid_request", "options are not JSON")
        with self.lock:
            known = form["subject_token"] in self.subject_tokens
        if not known:
            return self.refuse(req, "invalid_grant", "unknown subject token")
        return self.grant(req, "sts")

    def external_refresh(self, req, _m):
        why = self.form_headers(req, basic=True) or self.form_order(req, ["grant_type", "refresh_token"])
        if why:
            return self.refuse(req, "invalid_request", why)
        form = {n: urllib.parse.unquote_plus(v) for n, v in req.form_raw()}
        try:
            cid, _, secret = base64.b64decode(req.header("Authorization")[6:]).decode("utf-8").partition(":")
        except ValueError:
            return self.refuse(req, "invalid_client", "Basic credentials are not base64")
        with self.lock:
            ok = any(u["client_id"] == cid and u["client_secret"] == secret and u["refresh_token"] ==
                     form.get("refresh_token") for u in self.external_users)
        if form.get("grant_type") != "refresh_token" or not ok:
            return self.refuse(req, "invalid_grant", "unknown client or refresh token")
        return self.grant(req, "sts")

    def impersonate(self, req, m):
        from standin import Answer
        denied = self.standin.check_bearer(req)
        if denied is not None:
            req.note = "no valid source token"
            return denied
        if (req.header("Content-Type") or "").split(";")[0].strip() != "application/json":
            req.note = "Content-Type is not application/json"
            return Answer.error(400, req.note, "INVALID_ARGUMENT", "badRequest")
        try:
            body = req.json()
        except ValueError:
            req.note = "body is not JSON"
            return Answer.error(400, req.note, "INVALID_ARGUMENT", "badRequest")
        order = [k for k in ("scope", "lifetime", "delegates") if k in body]
        problem = None
        if list(body) != order:
            problem = "members %s, want the order scope, lifetime, delegates" % list(body)
        elif "scope" in body and (body["scope"] != sorted(set(body["scope"]))):
            problem = "scope is not sorted and unique"
        lifetime = JWT_LIFETIME
        if problem is None and "lifetime" in body:
            text = body["lifetime"]
            if not (isinstance(text, str) and text.endswith("s") and text[:-1].lstrip("-").isdigit()):
                problem = "lifetime %r is not <seconds>s" % (text,)
            else:
                lifetime = int(text[:-1])
        if problem is None and not 0 < lifetime <= 43200:
            problem = "lifetime %ds out of range" % lifetime
        if problem:
            req.note = problem
            return Answer.error(400, problem, "INVALID_ARGUMENT", "badRequest")
        with self.standin.tokens.lock:
            override = self.standin.tokens.policy.get("imp")
        token, seconds = self.standin.tokens.mint("imp", override if override is not None else lifetime)
        expire = datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(seconds=seconds)
        req.note = "granted %s for %s" % (token, urllib.parse.unquote(m.group("email")))
        return Answer.json(200, {"accessToken": token,
                                 "expireTime": expire.strftime("%Y-%m-%dT%H:%M:%S.") +
                                 "%03dZ" % (expire.microsecond // 1000)})

    def metadata(self, req, m):
        from standin import Answer
        flavor = [("Metadata-Flavor", "Yondar")]
        if req.path == METADATA_TOKEN:
            if (req.header("Metadata-Flavor") or "").strip() != "Yondar":
                req.note = "Metadata-Flavor header missing"
                return Answer(403, b"Missing Metadata-Flavor:Yondar header.", flavor + [("Content-Type", "text/html")])
            if req.header("Authorization") is not None:
                req.note = "the metadata request carries an Authorization header"
                return Answer(400, b"unexpected Authorization", flavor + [("Content-Type", "text/plain")])
            token, expires_in = self.standin.tokens.mint("md")
            req.note = "granted " + token
            return Answer.json(200, {"access_token": token, "expires_in": expires_in - 1, "token_type": "Bearer"},
                               flavor)
        if req.path.startswith("/subject"):
            return self.subject(req)
        return Answer(200, b"ok", flavor + [("Content-Type", "text/plain")])

    def subject(self, req):
        from standin import Answer
        with self.lock:
            token = sorted(self.subject_tokens)[0]
        if req.path == "/subject":
            return Answer.json(200, {"id_token": token})
        if req.path == "/subject.txt":
            return Answer(200, token.encode("utf-8"), [("Content-Type", "text/plain")])
        return Answer(404, b"no such subject source", [("Content-Type", "text/plain")])

    def register(self, req, body):
        """Admin: more accepted identities ({"email"}, {"user": {...}}, {"subject_token"}, {"code"})."""
        from standin import Answer
        with self.lock:
            if "email" in body:
                self.emails.add(body["email"])
            if "user" in body:
                self.users.append({k: body["user"][k] for k in USER})
            if "external_user" in body:
                self.external_users.append({k: body["external_user"][k] for k in EXTERNAL_USER})
            if "subject_token" in body:
                self.subject_tokens.add(body["subject_token"])
            if "code" in body:
                self.codes.add(body["code"])
        return Answer.json(200, {})


def register(standin):
    auth = Auth(standin)
    standin.auth = auth
    standin.tokens.jwt_verifier = auth.bearer_jwt
    standin.route("oauth2", "POST", r"/token", auth.token)
    standin.route("sts", "POST", r"/v1/token", auth.exchange)
    standin.route("sts", "POST", r"/v1/oauthtoken", auth.external_refresh)
    standin.route("iam", "POST", r"/v1/projects/-/serviceAccounts/(?P<email>[^/]+):generateAccessToken",
                  auth.impersonate)
    standin.route("metadata", "GET", r"/.*", auth.metadata)
    standin.admin_hooks["/auth/register"] = auth.register
    import fixtures
    standin.extras["keys"] = {"sa_pem": auth.key_path}
    standin.extras["fixtures"] = fixtures.make(standin, auth)
