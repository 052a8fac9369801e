// TLS handshakes against loopback listeners with certificates of a per-run test CA: the library's
// TLS-context callback decides what is tolerated, and failed transfers become the standard errors.

#include "NetTestSupport.h"

#include "DriverSupport/Core/DSConnectionSettingProperties.h"
#include "DriverSupport/Core/DSConnectionUtils.h"
#include "DriverSupport/HTTP/DSCommonSSLUtils.h"
#include "DriverSupport/HTTP/DSSSLCallbacks.h"

#include <openssl/x509_vfy.h>

#include <functional>

namespace {

using Orvex::DriverSupport::CheckAndThrowStandardizedError;
using Orvex::DriverSupport::DSMinTLSVersion;
using Orvex::DriverSupport::DSSSLSettings;
using Orvex::Support::ErrorException;
using DsNetTest::LoopbackFixture;

// One row of the handshake table: the listener to connect to, the change to the settings, and what
// the transfer, the cached verification error and the raised standard error must then be.
struct HandshakeCase
{
    // Becomes the suffix of the test's name through the generator at the end of the table, so it
    // must be unique among the rows and hold only letters, digits and underscores.
    const char* m_name;
    const char* m_listener;
    // Runs on the default settings before the transfer. A row that gives nullptr leaves the
    // function empty, and the test then skips the call.
    std::function<void(DSSSLSettings&)> m_adjust;
    // The code of the transfer itself, checked apart from the standard error that is later made
    // from it.
    CURLcode m_code;
    // Empty when the transfer succeeds.
    std::string m_key;
    // The parameters of the raised error, in order. The single entry "<error buffer>" is a marker,
    // replaced by the text of the finished transfer, which a static table can't know.
    std::vector<std::string> m_params;
    // The error the verify callback leaves in the settings, 0 for none. It can be set although the
    // transfer succeeds, because a tolerated error is cached too.
    int m_lastVerifyError;
};

// Takes the expected wording from the OpenSSL the test is linked with, so the rows hold under a
// library version that words an error differently.
std::string VerifyText(int in_code)
{
    return X509_verify_cert_error_string(in_code);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HandshakeCase; otherwise a failing row would be printed as raw bytes.
void PrintTo(const HandshakeCase& in_case, std::ostream* io_out)
{
    *io_out << in_case.m_name;
}

class TlsHandshakeTest : public ::testing::TestWithParam<HandshakeCase>
{
};

// Runs one row from end to end: a real transfer against the listener fills the settings through
// the library's callbacks, then the same settings, code and error text go to the standard-error
// mapping. The settings object links the two halves, so it has to be the one the transfer used and
// must not be reset between them.
TEST_P(TlsHandshakeTest, OutcomeAndStandardError)
{
    LoopbackFixture& fixture = LoopbackFixture::Get();
    // Stops the test here, since without a running fixture there are no listeners to connect to
    // and each later check would fail for the wrong reason.
    ASSERT_TRUE(fixture.IsUp()) << "the loopback fixture did not start";
    const HandshakeCase& c = GetParam();

    DSSSLSettings settings;
    // The mapping reads this as well: with TLS off, a receive error would become DSCurlRecvError
    // instead of passing without a standard error.
    settings.m_ssl = true;
    // With the system store in use the mapping ignores the trusted-certificate file, so the store
    // is switched off and the file of the test CA named instead.
    settings.m_useSystemTrustStore = false;
    settings.m_trustedCerts = fixture.Text("ca");
    // Comes after the defaults so that a row can override them, as MissingCaFile does with the
    // path of the CA file.
    if (c.m_adjust)
    {
        c.m_adjust(settings);
    }
    DsNetTest::Transfer transfer(fixture.Url(c.m_listener), settings);
    // An expectation rather than an assertion, so that a wrong code still lets the checks below
    // show which error was cached and raised.
    EXPECT_EQ(c.m_code, transfer.m_code) << transfer.m_errorBuffer;
    EXPECT_EQ(c.m_lastVerifyError, settings.m_lastVerifyError);
    // Refused by the verification: a failed handshake with a verification error; a tolerated error
    // is cached but not refused.
    EXPECT_EQ((0 != c.m_lastVerifyError) && (CURLE_OK != c.m_code), settings.m_peerRefused);
    // An empty key marks the rows that must succeed: the body has arrived and the mapping has to
    // stay silent, even where a tolerated error is still cached, as in SelfSignedAllowed.
    if (c.m_key.empty())
    {
        EXPECT_EQ("ok", transfer.m_body);
        EXPECT_NO_THROW(CheckAndThrowStandardizedError(transfer.m_code, settings, nullptr, transfer.m_errorBuffer));
        return;
    }
    try
    {
        CheckAndThrowStandardizedError(transfer.m_code, settings, nullptr, transfer.m_errorBuffer);
        // Reached only when the call above returned. Without this line a mapping that raises
        // nothing would pass the row, since all the checks of the error are in the handler.
        ADD_FAILURE() << "no standard error for code " << transfer.m_code;
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(c.m_key, DsNetTest::Key(e));
        EXPECT_EQ(110, e.GetComponentId());
        EXPECT_EQ(Orvex::Support::DIAG_GENERAL_ERROR, e.GetStateKey());
        // The marker counts only as the sole parameter. For WrongHostWithLibraryText the error
        // must carry exactly the text the HTTP library wrote for this transfer.
        if (c.m_params.size() == 1 && c.m_params[0] == "<error buffer>")
        {
            EXPECT_EQ(std::vector<std::string>{transfer.m_errorBuffer}, DsNetTest::Params(e));
        }
        else
        {
            // Compares number and order too: WrongHost expects the requested host "localhost"
            // first and the certificate's name "wrong.example" second.
            EXPECT_EQ(c.m_params, DsNetTest::Params(e));
        }
    }
}

// Shared by the rows that show how far this tolerance goes: the self-signed listener is accepted
// with it, while the expired certificate and the issuer that is no CA are still refused.
void AllowSelfSigned(DSSSLSettings& io_settings)
{
    io_settings.m_allowSelfSignedServerCert = true;
}

// Each row becomes a test of its own, named like
// Listeners/TlsHandshakeTest.OutcomeAndStandardError/Expired. Rows with a tolerance are paired
// with rows where the same tolerance must not help, so a new switch needs both kinds.
// MissingCaFile and ServerBelowMinimumTls fail without a verdict on a certificate, hence their
// cached error of 0.
INSTANTIATE_TEST_SUITE_P(
    Listeners, TlsHandshakeTest,
    ::testing::Values(
        HandshakeCase{"GoodCertificate", "good", nullptr, CURLE_OK, "", {}, 0},
        HandshakeCase{"SelfSigned", "selfsigned", nullptr, CURLE_PEER_FAILED_VERIFICATION, "DSSslErrorMessage",
            {VerifyText(X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT)}, X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT},
        HandshakeCase{"SelfSignedAllowed", "selfsigned", AllowSelfSigned, CURLE_OK, "", {},
            X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT},
        // Host names are checked by the HTTP library after the chain passed: no error is cached,
        // and the error names the host and the names the certificate holds.
        HandshakeCase{"WrongHost", "wronghost", nullptr, CURLE_PEER_FAILED_VERIFICATION, "DSSslHostNameMismatch",
            {"localhost", "wrong.example"}, 0},
        HandshakeCase{"WrongHostWithLibraryText", "wronghost",
            [](DSSSLSettings& s) { s.m_allowSSlNewErrorMessage = true; }, CURLE_PEER_FAILED_VERIFICATION,
            "DSSLError", {"<error buffer>"}, 0},
        HandshakeCase{"Expired", "expired", nullptr, CURLE_PEER_FAILED_VERIFICATION, "DSSslErrorMessage",
            {VerifyText(X509_V_ERR_CERT_HAS_EXPIRED)}, X509_V_ERR_CERT_HAS_EXPIRED},
        HandshakeCase{"ExpiredStaysRefusedWhenSelfSignedAllowed", "expired", AllowSelfSigned,
            CURLE_PEER_FAILED_VERIFICATION, "DSSslErrorMessage", {VerifyText(X509_V_ERR_CERT_HAS_EXPIRED)},
            X509_V_ERR_CERT_HAS_EXPIRED},
        HandshakeCase{"IssuerNotACa", "notca", nullptr, CURLE_PEER_FAILED_VERIFICATION, "DSSslErrorMessage",
            {VerifyText(X509_V_ERR_INVALID_CA)}, X509_V_ERR_INVALID_CA},
        // Tolerating the invalid CA lets the check go on to the purpose of that certificate, which is
        // tolerated too and is the last error cached.
        HandshakeCase{"IssuerNotACaAllowed", "notca", [](DSSSLSettings& s) { s.m_allowInvalidCACert = true; },
            CURLE_OK, "", {}, X509_V_ERR_INVALID_PURPOSE},
        HandshakeCase{"IssuerNotACaSelfSignedAllowanceDoesNotCover", "notca", AllowSelfSigned,
            CURLE_PEER_FAILED_VERIFICATION, "DSSslErrorMessage", {VerifyText(X509_V_ERR_INVALID_CA)},
            X509_V_ERR_INVALID_CA},
        HandshakeCase{"MissingCaFile", "good",
            [](DSSSLSettings& s) { s.m_trustedCerts = "/nonexistent/dsnet-ca.pem"; }, CURLE_SSL_CACERT_BADFILE,
            "DSCaCertsFileLoadError", {}, 0},
        HandshakeCase{"ServerBelowMinimumTls", "tls12only",
            [](DSSSLSettings& s) { s.m_minTlsVersion = DSMinTLSVersion::TLS_1_3; }, CURLE_SSL_CONNECT_ERROR,
            "DSSslConnectErrorLowerThanMinTls", {"TLS 1.3"}, 0},
        HandshakeCase{"ServerAtMinimumTls", "tls12only",
            [](DSSSLSettings& s) { s.m_minTlsVersion = DSMinTLSVersion::TLS_1_2; }, CURLE_OK, "", {}, 0}),
    [](const ::testing::TestParamInfo<HandshakeCase>& in_info) { return std::string(in_info.param.m_name); });

// Peer and host verification stay on unless a connection key names the tolerance: the record is
// read from connection settings, and the HTTP library checks the host name unless the record
// allows a mismatch. The library's callback asks for peer verification whatever the HTTP library
// was told.
TEST(TlsVerification, OnUnlessAKeyTurnsItOff)
{
    LoopbackFixture& fixture = LoopbackFixture::Get();
    ASSERT_TRUE(fixture.IsUp()) << "the loopback fixture did not start";
    struct Case
    {
        const char* m_listener;
        // Connection keys and values as text, set over the base settings in this order; a key
        // given twice would keep its last value.
        std::vector<std::pair<std::string, std::string>> m_keys;
        // Empty when the transfer succeeds.
        std::string m_key;
    };
    // The first five rows set no key and fix the default verdict for each listener. The others add
    // one key each, and differ from that default only where the key covers the listener's own
    // fault.
    const Case cases[] = {
        {"good", {}, ""},
        {"selfsigned", {}, "DSSslErrorMessage"},
        {"wronghost", {}, "DSSslHostNameMismatch"},
        {"expired", {}, "DSSslErrorMessage"},
        {"notca", {}, "DSSslErrorMessage"},
        // Only "1" or "true" switches a check off.
        {"selfsigned", {{"AllowSelfSignedServerCert", "yes"}}, "DSSslErrorMessage"},
        {"selfsigned", {{"AllowSelfSignedServerCert", "0"}}, "DSSslErrorMessage"},
        {"selfsigned", {{"AllowSelfSignedServerCert", "1"}}, ""},
        {"wronghost", {{"AllowSelfSignedServerCert", "1"}}, "DSSslHostNameMismatch"},
        {"expired", {{"AllowSelfSignedServerCert", "TRUE"}}, "DSSslErrorMessage"},
        {"notca", {{"AllowInvalidCACert", "1"}}, ""},
        {"selfsigned", {{"AllowInvalidCACert", "1"}}, "DSSslErrorMessage"},
        {"wronghost", {{"AllowHostNameCNMismatch", "1"}}, ""},
        // The host-name switch tolerates the name only, not the chain.
        {"selfsigned", {{"AllowHostNameCNMismatch", "1"}}, "DSSslErrorMessage"},
        {"expired", {{"AllowHostNameCNMismatch", "1"}}, "DSSslErrorMessage"},
    };
    for (const Case& c : cases)
    {
        // Built anew for each row, so no key carries over. The test CA is always trusted, which
        // leaves the listener's own fault as the only cause of a refusal.
        Orvex::DSI::DSIConnSettingRequestMap settings = DsNetTest::SettingsOf({{"TrustedCerts", fixture.Text("ca")}});
        // Identifies the row in a failure message, for example "selfsigned
        // AllowSelfSignedServerCert=yes".
        std::string label = c.m_listener;
        for (const auto& key : c.m_keys)
        {
            settings[DsNetTest::W(key.first)] = Orvex::Support::Variant(DsNetTest::W(key.second));
            label += " " + key.first + "=" + key.second;
        }
        // Needs to be fresh for each row: the verification caches its last error here, and one
        // left by an earlier row could decide the key of this one.
        DSSSLSettings record;
        Orvex::DriverSupport::DSConnectionUtils::ReadSslConnectionSettings(
            settings, record, nullptr, true, Orvex::DriverSupport::DSConnectionSettingProperties());
        // The last two arguments are the HTTP library's own peer and host-name checks. The
        // host-name tolerance works only through the second, so the record must have been read
        // from the settings before this call.
        DsNetTest::Transfer transfer(
            fixture.Url(c.m_listener), record, nullptr, true, !record.m_allowHostNameCNMismatch);
        // Stays empty when nothing is raised, which is also how a row writes success, so one
        // comparison covers both outcomes.
        std::string key;
        try
        {
            CheckAndThrowStandardizedError(transfer.m_code, record, nullptr, transfer.m_errorBuffer);
        }
        catch (const ErrorException& e)
        {
            key = DsNetTest::Key(e);
        }
        EXPECT_EQ(c.m_key, key) << label << ": code " << transfer.m_code << " " << transfer.m_errorBuffer;
        // Needed beside the key: a transfer that failed with a code that has no standard error
        // would also leave the key empty, and only this check tells it from a success.
        EXPECT_EQ(c.m_key.empty(), CURLE_OK == transfer.m_code) << label;
        if (c.m_key.empty())
        {
            EXPECT_EQ("ok", transfer.m_body) << label;
        }
    }

    // The HTTP library told not to verify the peer: the callback still does.
    DSSSLSettings record;
    Orvex::DriverSupport::DSConnectionUtils::ReadSslConnectionSettings(DsNetTest::SettingsOf({{"TrustedCerts",
        fixture.Text("ca")}}), record, nullptr, true, Orvex::DriverSupport::DSConnectionSettingProperties());
    // Both checks of the HTTP library are off and no tolerance is set, so the refusal of the
    // self-signed certificate can come only from what the callback asked of OpenSSL.
    DsNetTest::Transfer unchecked(fixture.Url("selfsigned"), record, nullptr, false, false);
    EXPECT_EQ(CURLE_PEER_FAILED_VERIFICATION, unchecked.m_code) << unchecked.m_errorBuffer;
}

// The standard errors of the codes that need no listener.
struct MappingCase
{
    const char* m_name;
    CURLcode m_code;
    std::function<void(DSSSLSettings&)> m_adjust;
    // May be null, which stands for a caller without any library text; the mapping then has to do
    // without it.
    const char* m_errorBuffer;
    // Empty: nothing raised.
    std::string m_key;
    std::vector<std::string> m_params;
};

// The counterpart for the second table; GoogleTest picks the overload by the parameter type.
void PrintTo(const MappingCase& in_case, std::ostream* io_out)
{
    *io_out << in_case.m_name;
}

class StandardErrorMappingTest : public ::testing::TestWithParam<MappingCase>
{
};

// Calls the mapping directly with a made-up code and settings. No connection is opened, so
// whatever a handshake would have cached has to be set by the row.
TEST_P(StandardErrorMappingTest, RaisesTheStandardError)
{
    const MappingCase& c = GetParam();
    DSSSLSettings settings;
    settings.m_useSystemTrustStore = false;
    // Any file that exists will do, as nothing here loads it as a certificate. With a missing path
    // the peer-failure rows would all end in DSSslNoCaError before reaching the branch they are
    // meant for.
    settings.m_trustedCerts = std::string(ORVEX_SOURCE_DIR) + "/tests/driversupport/net/tls_proxy_fixture.py";
    if (c.m_adjust)
    {
        c.m_adjust(settings);
    }
    try
    {
        CheckAndThrowStandardizedError(c.m_code, settings, nullptr, c.m_errorBuffer);
        // Reached only when nothing was raised, which is right just for the rows with an empty
        // key.
        EXPECT_TRUE(c.m_key.empty()) << "expected " << c.m_key;
    }
    catch (const ErrorException& e)
    {
        // Also catches an error raised where none was expected, since its key then differs from
        // the empty one.
        EXPECT_EQ(c.m_key, DsNetTest::Key(e));
        EXPECT_EQ(c.m_params, DsNetTest::Params(e));
    }
}

// Several rows with the same code differ only in the settings, and together they fix the order in
// which the mapping looks at them. For a peer failure, a missing CA file comes first, a cached
// verification error gives its own text, and with neither the text falls back to "undetermined
// error.". A minimum outside the enumeration, 9 here, must still give a readable parameter.
INSTANTIATE_TEST_SUITE_P(
    Codes, StandardErrorMappingTest,
    ::testing::Values(
        MappingCase{"StandardisationOff", CURLE_SSL_CONNECT_ERROR,
            [](DSSSLSettings& s) { s.m_enableErrorMessageStandardization = false; }, nullptr, "", {}},
        MappingCase{"StandardisationOffPeerFailure", CURLE_PEER_FAILED_VERIFICATION,
            [](DSSSLSettings& s) { s.m_enableErrorMessageStandardization = false; s.m_trustedCerts = "/none"; },
            nullptr, "", {}},
        MappingCase{"ConnectErrorTls10", CURLE_SSL_CONNECT_ERROR,
            [](DSSSLSettings& s) { s.m_minTlsVersion = DSMinTLSVersion::TLS_1_0; }, nullptr,
            "DSSslConnectErrorLowerThanMinTls", {"TLS 1.0"}},
        MappingCase{"ConnectErrorDefaultMinimum", CURLE_SSL_CONNECT_ERROR, nullptr, nullptr,
            "DSSslConnectErrorLowerThanMinTls", {"TLS 1.2"}},
        MappingCase{"ConnectErrorUnrestricted", CURLE_SSL_CONNECT_ERROR,
            [](DSSSLSettings& s) { s.m_minTlsVersion = DSMinTLSVersion::UNRESTRICTED; }, nullptr,
            "DSSslConnectErrorSsl2AndSsl3NotAllowed", {}},
        MappingCase{"ConnectErrorUnknownVersion", CURLE_SSL_CONNECT_ERROR,
            [](DSSSLSettings& s) { s.m_minTlsVersion = static_cast<DSMinTLSVersion::Value>(9); }, nullptr,
            "DSSslConnectErrorLowerThanMinTls", {"Internal TLS version 9"}},
        MappingCase{"RecvErrorWithTls", CURLE_RECV_ERROR, [](DSSSLSettings& s) { s.m_ssl = true; }, nullptr, "", {}},
        MappingCase{"RecvErrorWithoutTls", CURLE_RECV_ERROR, nullptr, nullptr, "DSCurlRecvError", {}},
        MappingCase{"GotNothingWithoutTls", CURLE_GOT_NOTHING, nullptr, nullptr, "DSCurlRecvError", {}},
        MappingCase{"ClientCertProblem", CURLE_SSL_CERTPROBLEM, nullptr, nullptr, "DSClientCertOrKeyFileLoadError",
            {}},
        MappingCase{"CaFileNotLoadable", CURLE_SSL_CACERT_BADFILE, nullptr, nullptr, "DSCaCertsFileLoadError", {}},
        // A missing trusted-certificate file wins over every other switch.
        MappingCase{"PeerFailureWithoutCaFile", CURLE_PEER_FAILED_VERIFICATION,
            [](DSSSLSettings& s) {
                s.m_trustedCerts = "/nonexistent/ca.pem";
                // Alone, this switch leads to DSSLError and the cached error below to
                // DSSslErrorMessage, as other rows show; both are set so that the row proves the
                // missing file is looked at before them.
                s.m_allowSSlNewErrorMessage = true;
                s.m_lastVerifyError = X509_V_ERR_CERT_HAS_EXPIRED;
            },
            "library text", "DSSslNoCaError", {}},
        MappingCase{"PeerFailureSystemStoreIgnoresFile", CURLE_PEER_FAILED_VERIFICATION,
            [](DSSSLSettings& s) { s.m_trustedCerts = "/nonexistent/ca.pem"; s.m_useSystemTrustStore = true; },
            nullptr, "DSSLError", {"undetermined error."}},
        MappingCase{"PeerFailureCachedError", CURLE_PEER_FAILED_VERIFICATION,
            [](DSSSLSettings& s) { s.m_lastVerifyError = X509_V_ERR_CERT_HAS_EXPIRED; }, "library text",
            "DSSslErrorMessage", {VerifyText(X509_V_ERR_CERT_HAS_EXPIRED)}},
        MappingCase{"PeerFailureNewMessageWithoutBuffer", CURLE_PEER_FAILED_VERIFICATION,
            [](DSSSLSettings& s) { s.m_allowSSlNewErrorMessage = true; }, nullptr, "DSSLError",
            {"undetermined error."}},
        MappingCase{"OtherCode", CURLE_COULDNT_CONNECT, nullptr, nullptr, "", {}}),
    [](const ::testing::TestParamInfo<MappingCase>& in_info) { return std::string(in_info.param.m_name); });

// What a failed handshake's text and verification tell: the refused certificate, a server without
// TLS, a lost link, or nothing (the caller's standard error follows).
TEST(TlsConnectCause, FromTheVerificationAndTheLibraryText)
{
    using Orvex::DriverSupport::DSCommonSSLUtils;
    struct Case
    {
        const char* m_text;
        // Decides whether the cached error counts: the row with the signature failure is refused
        // and raises it, the row with the self-signed error is not and raises nothing.
        bool m_refused;
        int m_lastVerifyError;
        std::string m_key;
        // Expected from the text alone, apart from the key: a lost link raises nothing here and is
        // only reported by its own function.
        bool m_linkLost;
    };
    // The texts are in the form OpenSSL and the HTTP library write them, some with a version
    // prefix and some without. The last row is a TLS error that fits no cause, and must give
    // neither a key nor a lost link.
    const Case cases[] = {
        {"OpenSSL/3.0.19: error:0A00010B:SSL routines::wrong version number", false, 0,
            "DSSslConnectionToNonSslServerError", false},
        {"error:0A0000C6:SSL routines::packet length too long", false, 0, "DSSslConnectionToNonSslServerError", false},
        {"OpenSSL/3.0.19: error:06880006:asn1 encoding routines::EVP lib", true, X509_V_ERR_CERT_SIGNATURE_FAILURE,
            "DSSslErrorMessage", false},
        // A tolerated error cached by an earlier step of the chain check is no cause.
        {"error:0A00042E:SSL routines::tlsv1 alert protocol version", false, X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT, "",
            false},
        {"Recv failure: Connection reset by peer", false, 0, "", true},
        {"Send failure: Broken pipe", false, 0, "", true},
        {"OpenSSL SSL_connect: SSL_ERROR_SYSCALL in connection to localhost:443", false, 0, "", true},
        {"error:0A000126:SSL routines::unexpected eof while reading", false, 0, "", true},
        {"error:0A0000F4:SSL routines::unexpected message", false, 0, "", false},
    };
    for (const Case& c : cases)
    {
        DSSSLSettings settings;
        // Sets by hand what the verify callback would have left after a real handshake.
        settings.m_peerRefused = c.m_refused;
        settings.m_lastVerifyError = c.m_lastVerifyError;
        EXPECT_EQ(c.m_linkLost, DSCommonSSLUtils::IsSslConnectLinkLost(c.m_text)) << c.m_text;
        try
        {
            DSCommonSSLUtils::CheckAndThrowSslConnectCause(settings, c.m_text);
            // Reached when no cause was raised, so the row must not have named one.
            EXPECT_TRUE(c.m_key.empty()) << c.m_text << ": expected " << c.m_key;
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(c.m_key, DsNetTest::Key(e)) << c.m_text;
            EXPECT_EQ(110, e.GetComponentId());
        }
    }
}

// Pins the option bits for each minimum: raising it by one version adds the bit that forbids the
// version just below, up to three TLS bits for TLS 1.3.
TEST(TlsProtocolRestriction, OptionBitsPerMinimum)
{
    using Orvex::DriverSupport::DSCommonSSLUtils;
    // SSL 3.0 is forbidden under every minimum while the switch used further down is off, so this
    // bit is part of each expected value until then.
    const std::uint64_t base = SSL_OP_NO_SSLv3;
    EXPECT_EQ(base, DSCommonSSLUtils::GetSSslProtocolVersionRestrictionFlag(DSMinTLSVersion::TLS_1_0));
    EXPECT_EQ(base | SSL_OP_NO_TLSv1, DSCommonSSLUtils::GetSSslProtocolVersionRestrictionFlag(DSMinTLSVersion::TLS_1_1));
    EXPECT_EQ(base | SSL_OP_NO_TLSv1 | SSL_OP_NO_TLSv1_1,
        DSCommonSSLUtils::GetSSslProtocolVersionRestrictionFlag(DSMinTLSVersion::TLS_1_2));
    EXPECT_EQ(base | SSL_OP_NO_TLSv1 | SSL_OP_NO_TLSv1_1 | SSL_OP_NO_TLSv1_2,
        DSCommonSSLUtils::GetSSslProtocolVersionRestrictionFlag(DSMinTLSVersion::TLS_1_3));
    // Unrestricted lifts the limits on TLS versions only; it gives the same bits as a minimum of
    // TLS 1.0.
    EXPECT_EQ(base, DSCommonSSLUtils::GetSSslProtocolVersionRestrictionFlag(DSMinTLSVersion::UNRESTRICTED));
    // The switch belongs to the class and not to a settings object, so it affects every later call
    // in the process.
    DSCommonSSLUtils::SetAllowSsl2AndSsl3(true);
    // Has to stay an expectation: a failed assertion would leave the test before the switch is put
    // back.
    EXPECT_EQ(0u, DSCommonSSLUtils::GetSSslProtocolVersionRestrictionFlag(DSMinTLSVersion::UNRESTRICTED));
    // Restores the value the checks above relied on, so that tests run later in the same process
    // don't see SSL 3.0 allowed.
    DSCommonSSLUtils::SetAllowSsl2AndSsl3(false);
}

} // namespace
