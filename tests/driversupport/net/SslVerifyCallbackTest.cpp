// The verify callback on its own, over a certificate store that asks for revocation lists: an
// undetermined revocation is tolerated for a trusted root that is its own issuer, and for every
// certificate when the settings accept undetermined revocation.

#include "NetTestSupport.h"

#include "DriverSupport/HTTP/DSCommonSSLUtils.h"
#include "DriverSupport/HTTP/DSSSLCallbacks.h"

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

namespace {

using Orvex::DriverSupport::DSSSLSettings;

X509* LoadCertificate(const std::string& in_path)
{
    FILE* file = std::fopen(in_path.c_str(), "r");
    if (!file)
    {
        return nullptr;
    }
    X509* certificate = PEM_read_X509(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    return certificate;
}

struct VerifyOutcome
{
    int m_result;
    int m_error;
};

// Verifies the certificate against the test CA with revocation checking of the leaf, the way a
// handshake would: the store context carries the connection object whose context carries the
// settings, and the library's callback decides.
VerifyOutcome Verify(const std::string& in_certificate, DSSSLSettings& io_settings, bool in_attachConnection)
{
    DsNetTest::LoopbackFixture& fixture = DsNetTest::LoopbackFixture::Get();
    X509* ca = LoadCertificate(fixture.Text("ca"));
    X509* target = LoadCertificate(in_certificate);
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    Orvex::DriverSupport::SslCtx_Callback(nullptr, context, &io_settings);
    SSL* connection = SSL_new(context);
    X509_STORE* store = X509_STORE_new();
    X509_STORE_add_cert(store, ca);
    X509_STORE_set_flags(store, X509_V_FLAG_CRL_CHECK);
    X509_STORE_CTX* storeContext = X509_STORE_CTX_new();
    X509_STORE_CTX_init(storeContext, store, target, nullptr);
    if (in_attachConnection)
    {
        X509_STORE_CTX_set_ex_data(storeContext, SSL_get_ex_data_X509_STORE_CTX_idx(), connection);
    }
    X509_STORE_CTX_set_verify_cb(storeContext, &Orvex::DriverSupport::SslVerifyCertCallback);
    VerifyOutcome outcome{X509_verify_cert(storeContext), X509_STORE_CTX_get_error(storeContext)};
    X509_STORE_CTX_free(storeContext);
    X509_STORE_free(store);
    SSL_free(connection);
    SSL_CTX_free(context);
    X509_free(target);
    X509_free(ca);
    return outcome;
}

TEST(SslVerifyCallback, UndeterminedRevocation)
{
    DsNetTest::LoopbackFixture& fixture = DsNetTest::LoopbackFixture::Get();
    ASSERT_TRUE(fixture.IsUp());
    const std::string leaf = fixture.Text("ca").substr(0, fixture.Text("ca").size() - 6) + "good.pem";

    DSSSLSettings strict;
    const VerifyOutcome refused = Verify(leaf, strict, true);
    EXPECT_EQ(0, refused.m_result);
    EXPECT_EQ(X509_V_ERR_UNABLE_TO_GET_CRL, refused.m_error);
    EXPECT_EQ(X509_V_ERR_UNABLE_TO_GET_CRL, strict.m_lastVerifyError);

    DSSSLSettings accepting;
    accepting.m_acceptUndeterminedRevocation = true;
    const VerifyOutcome accepted = Verify(leaf, accepting, true);
    EXPECT_EQ(1, accepted.m_result);
    EXPECT_EQ(X509_V_OK, accepted.m_error);
    EXPECT_EQ(X509_V_ERR_UNABLE_TO_GET_CRL, accepting.m_lastVerifyError);

    DSSSLSettings root;
    const VerifyOutcome ownIssuer = Verify(fixture.Text("ca"), root, true);
    EXPECT_EQ(1, ownIssuer.m_result);
    EXPECT_EQ(X509_V_ERR_UNABLE_TO_GET_CRL, root.m_lastVerifyError);

    // Without a connection object nothing is found: OpenSSL's verdict stands and nothing is cached.
    DSSSLSettings detached;
    detached.m_acceptUndeterminedRevocation = true;
    const VerifyOutcome plain = Verify(leaf, detached, false);
    EXPECT_EQ(0, plain.m_result);
    EXPECT_EQ(0, detached.m_lastVerifyError);
}

} // namespace
