"""Per-run test CA, server certificates and keys of the stand-in (python3-cryptography)."""
import datetime
import ipaddress
import os

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec, rsa
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

WRONG_HOST = "wronghost.invalid"


def _name(common_name):
    return x509.Name([x509.NameAttribute(NameOID.ORGANIZATION_NAME, "Orvex test"),
                      x509.NameAttribute(NameOID.COMMON_NAME, common_name)])


def _ec_key():
    return ec.generate_private_key(ec.SECP256R1())


def _pem_key(key):
    return key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                             serialization.NoEncryption())


def _pem_cert(cert):
    return cert.public_bytes(serialization.Encoding.PEM)


def _write(path, data):
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "wb") as f:
        f.write(data)


def _leaf(subject_key, issuer_name, issuer_key, hosts, not_before, not_after, is_ca=False):
    names = []
    for h in hosts:
        try:
            names.append(x509.IPAddress(ipaddress.ip_address(h)))
        except ValueError:
            names.append(x509.DNSName(h))
    builder = (x509.CertificateBuilder()
               .subject_name(_name(hosts[0] if hosts else "Orvex test CA"))
               .issuer_name(issuer_name)
               .public_key(subject_key.public_key())
               .serial_number(x509.random_serial_number())
               .not_valid_before(not_before)
               .not_valid_after(not_after)
               .add_extension(x509.BasicConstraints(ca=is_ca, path_length=None), critical=True))
    if names:
        builder = builder.add_extension(x509.SubjectAlternativeName(names), critical=False)
    if not is_ca:
        builder = builder.add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]), critical=False)
    else:
        builder = builder.add_extension(
            x509.KeyUsage(digital_signature=True, content_commitment=False, key_encipherment=False,
                          data_encipherment=False, key_agreement=False, key_cert_sign=True, crl_sign=True,
                          encipher_only=False, decipher_only=False), critical=True)
    return builder.sign(issuer_key, hashes.SHA256())


def make_tls_material(folder, hosts):
    """Writes into folder: ca.pem, and a cert/key pair per kind. Returns {kind: (cert, key)} paths.

    Kinds: "good" (CA-signed, every host), "self_signed" (same hosts, signed by itself), "wrong_host"
    (CA-signed for another name only), "expired" (CA-signed, validity over a day ago)."""
    os.makedirs(folder, exist_ok=True)
    now = datetime.datetime.now(datetime.timezone.utc).replace(tzinfo=None)
    day = datetime.timedelta(days=1)
    ca_key = _ec_key()
    ca_name = _name("Orvex test CA")
    ca = (x509.CertificateBuilder().subject_name(ca_name).issuer_name(ca_name)
          .public_key(ca_key.public_key()).serial_number(x509.random_serial_number())
          .not_valid_before(now - day).not_valid_after(now + 2 * day)
          .add_extension(x509.BasicConstraints(ca=True, path_length=0), critical=True)
          .add_extension(x509.KeyUsage(digital_signature=True, content_commitment=False, key_encipherment=False,
                                       data_encipherment=False, key_agreement=False, key_cert_sign=True,
                                       crl_sign=True, encipher_only=False, decipher_only=False), critical=True)
          .add_extension(x509.SubjectKeyIdentifier.from_public_key(ca_key.public_key()), critical=False)
          .sign(ca_key, hashes.SHA256()))
    ca_path = os.path.join(folder, "ca.pem")
    _write(ca_path, _pem_cert(ca))
    out = {"ca": ca_path}
    plans = {
        "good": (hosts, False, now - day, now + 2 * day),
        "self_signed": (hosts, True, now - day, now + 2 * day),
        "wrong_host": ([WRONG_HOST], False, now - day, now + 2 * day),
        "expired": (hosts, False, now - 3 * day, now - day),
    }
    for kind, (names, self_signed, nb, na) in plans.items():
        key = _ec_key()
        if self_signed:
            cert = _leaf(key, _name(names[0]), key, names, nb, na)
        else:
            cert = _leaf(key, ca_name, ca_key, names, nb, na)
        cert_path = os.path.join(folder, kind + ".crt")
        key_path = os.path.join(folder, kind + ".key")
        _write(cert_path, _pem_cert(cert))
        _write(key_path, _pem_key(key))
        out[kind] = (cert_path, key_path)
    return out


def make_rsa_key(path, bits=2048):
    """An unencrypted RSA private key in PKCS#8 PEM (the service-account test key). Returns its PEM text."""
    key = rsa.generate_private_key(public_exponent=65537, key_size=bits)
    pem = _pem_key(key)
    _write(path, pem)
    return pem.decode("ascii")


def load_public_key(pem_text):
    return serialization.load_pem_private_key(pem_text.encode("ascii"), password=None).public_key()
