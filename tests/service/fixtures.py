"""Key and configuration files for one run, made from the run's test key and endpoints.

Every file is written under <run folder>/fixtures; make() returns {name: absolute path}. The
"adc_home" entry is a folder to use as HOME: it holds .config/ycloud/application_default_credentials.json
(the service-account key)."""
import json
import os

import auth_routes as a

AUDIENCE_HOST = "iam.yondarapis.com"


def _write(folder, name, obj):
    path = os.path.join(folder, name)
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        if isinstance(obj, str):
            f.write(obj)
        else:
            json.dump(obj, f, indent=1)
    return path


def service_account(standin, auth, email=a.SA_EMAIL):
    return {"type": "service_account", "project_id": "p", "private_key_id": "k1",
            "private_key": auth.key_pem, "client_email": email, "client_id": "1",
            "token_uri": standin.url("oauth2") + "/token", "universe_domain": standin.domain,
            "auth_uri": "https://%s/o/oauth2/auth" % standin.hosts["oauth2"],
            "auth_provider_x509_cert_url": "https://%s/oauth2/v1/certs" % standin.hosts["oauth2"],
            "client_x509_cert_url": "https://%s/robot/v1/metadata/x509/sa" % standin.hosts["oauth2"]}


def make(standin, auth):
    folder = os.path.join(standin.dir, "fixtures")
    os.makedirs(folder, exist_ok=True)
    # Audiences name the IAM service's fixed host in every universe; it is never contacted.
    iam_host = AUDIENCE_HOST
    impersonation_url = "%s/v1/projects/-/serviceAccounts/%s:generateAccessToken" % (standin.url("iam"),
                                                                                   a.TARGET_EMAIL)
    workload = "//%s/projects/1/locations/global/workloadIdentityPools/pool/providers/prov" % iam_host
    workforce = "//%s/locations/global/workforcePools/pool/providers/prov" % iam_host
    sts_token = standin.url("sts") + "/v1/token"
    plain = standin.info_plain
    out = {}
    sa = service_account(standin, auth)
    out["service_account"] = _write(folder, "service_account.json", sa)
    user = dict(type="authorized_user", **a.USER)
    out["authorized_user"] = _write(folder, "authorized_user.json", user)
    out["impersonated_service_account"] = _write(folder, "impersonated_service_account.json", {
        "type": "impersonated_service_account", "service_account_impersonation_url": impersonation_url,
        "source_credentials": sa, "delegates": ["d1@p.test"]})
    out["subject_token"] = _write(folder, "subject_token.txt", a.SUBJECT_TOKEN + "\n")
    out["external_account_file"] = _write(folder, "external_account_file.json", {
        "type": "external_account", "audience": workload,
        "subject_token_type": "urn:ietf:params:oauth:token-type:jwt", "token_url": sts_token,
        "credential_source": {"file": out["subject_token"], "format": {"type": "text"}}})
    out["external_account_impersonated"] = _write(folder, "external_account_impersonated.json", {
        "type": "external_account", "audience": workload,
        "subject_token_type": "urn:ietf:params:oauth:token-type:jwt", "token_url": sts_token,
        "credential_source": {"file": out["subject_token"], "format": {"type": "text"}},
        "service_account_impersonation_url": impersonation_url,
        "service_account_impersonation": {"token_lifetime_seconds": 600}})
    if plain:
        out["external_account_url"] = _write(folder, "external_account_url.json", {
            "type": "external_account", "audience": workforce, "workforce_pool_user_project": "p",
            "subject_token_type": "urn:ietf:params:oauth:token-type:id_token", "token_url": sts_token,
            "credential_source": {"url": plain + "/subject", "headers": {"X-Test": "1"},
                                  "format": {"type": "json", "subject_token_field_name": "id_token"}}})
    out["external_authorized_user"] = _write(folder, "external_authorized_user.json", dict(
        type="external_account_authorized_user", audience=workforce,
        token_url=standin.url("sts") + "/v1/oauthtoken", **a.EXTERNAL_USER))
    # Forms the driver refuses: a PKCS#12 key, a file that is not JSON, an unknown type, another extension.
    out["service_account_p12"] = os.path.join(folder, "service_account.p12")
    with open(out["service_account_p12"], "wb") as f:
        f.write(auth.pkcs12(b"test-p12"))
    os.chmod(out["service_account_p12"], 0o600)
    out["not_json"] = _write(folder, "not_json.json", "{not json")
    out["unknown_type"] = _write(folder, "unknown_type.json", {"type": "api_key", "key": "k"})
    out["no_type"] = _write(folder, "no_type.json", {"client_id": "c"})
    out["wrong_extension"] = _write(folder, "service_account.txt", sa)
    home = os.path.join(folder, "home")
    adc = os.path.join(home, ".config", "ycloud")
    os.makedirs(adc, exist_ok=True)
    _write(adc, "application_default_credentials.json", sa)
    out["adc_home"] = home
    out["empty_home"] = os.path.join(folder, "empty_home")
    os.makedirs(out["empty_home"], exist_ok=True)
    return out
