/*
 * Settles the minimum TLS version and the matching OpenSSL options, and turns failed handshakes
 * into driver errors with a specific message. A version is parsed over a default, which comes from
 * the product's driver ID values and, failing that, is TLS 1.2. After a failed connect,
 * CheckAndThrowSslConnectCause throws only for a cause it recognises and otherwise returns,
 * whereas ThrowStandardizedSslConnectError always throws, so it belongs last. The one piece of
 * mutable shared state is the switch for SSLv2 and SSLv3, which a driver ID value overrides.
 */
#include "DriverSupport/HTTP/DSCommonSSLUtils.h"

#include "DriverSupport/Product/DSProductHelper.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"

#include <openssl/crypto.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <string>

namespace Orvex {
namespace DriverSupport {

namespace {

const int DS_ERROR_COMPONENT = 110;

// Made when the library is loaded, before any transfer.
const int SSL_SETTINGS_USER_DATA_IDX = CRYPTO_get_ex_new_index(
    CRYPTO_EX_INDEX_SSL, 0, const_cast<char*>("sslConn index"), nullptr, nullptr, nullptr);

struct MinTlsText
{
    const char* m_text;
    DSMinTLSVersion::Value m_value;
};

// A single digit is the minor version, so "1" means TLS 1.1 and not TLS 1.0. The texts must be in
// lower case, because the input is lowered before an exact comparison.
const MinTlsText MIN_TLS_TEXTS[] = {
    {"1.0", DSMinTLSVersion::TLS_1_0},
    {"0", DSMinTLSVersion::TLS_1_0},
    {"1.1", DSMinTLSVersion::TLS_1_1},
    {"1", DSMinTLSVersion::TLS_1_1},
    {"1.2", DSMinTLSVersion::TLS_1_2},
    {"2", DSMinTLSVersion::TLS_1_2},
    {"1.3", DSMinTLSVersion::TLS_1_3},
    {"3", DSMinTLSVersion::TLS_1_3},
    {"unrestricted", DSMinTLSVersion::UNRESTRICTED}};

// Being noreturn, it lets the switch cases below end in a call to it without a break.
[[noreturn]] void Raise(int in_componentId, const char* in_key, const std::vector<Support::orvex_wstring>& in_params)
{
    ORVEX_THROW(Support::ErrorException(
        Support::DIAG_GENERAL_ERROR, in_componentId, Support::orvex_wstring(in_key), in_params));
}

} // namespace

bool DSCommonSSLUtils::s_isAllowSsl2AndSsl3 = false;

// Text that matches no entry leaves io_version untouched, so callers load it with their default
// beforehand.
void DSCommonSSLUtils::ParseMinTlsVersion(const Support::orvex_wstring& in_text, DSMinTLSVersion& io_version)
{
    Support::orvex_wstring copy(in_text);
    copy.Trim();
    // The fixed locale keeps the result independent of the user's: under Turkish rules the "I" of
    // "UNRESTRICTED" would become a dotless letter and the match would fail.
    copy.ToLower(Support::orvex_wstring::LOCALE_US);
    const std::string text = copy.GetAsUTF8();
    for (const MinTlsText& entry : MIN_TLS_TEXTS)
    {
        if (text == entry.m_text)
        {
            io_version = entry.m_value;
            return;
        }
    }
}

void DSCommonSSLUtils::GetDefaultMinTlsFromDID(DSMinTLSVersion& io_version)
{
    const Support::orvex_wstring& value = DSProductHelper::GetDriverIDValue(Support::orvex_wstring("min-tls"));
    if (!value.IsEmpty())
    {
        ParseMinTlsVersion(value, io_version);
    }
}

Support::orvex_wstring DSCommonSSLUtils::GetDefaultMinTlsStr()
{
    DSMinTLSVersion version(DSMinTLSVersion::TLS_1_2);
    GetDefaultMinTlsFromDID(version);
    return Support::orvex_wstring(version.ToString());
}

// Rewrites the text in its standard form. With a product default of TLS 1.2, "1" becomes the text
// for TLS 1.1, and an unreadable entry becomes the text for TLS 1.2.
void DSCommonSSLUtils::RectifyMinTlsString(Support::orvex_wstring& io_text)
{
    DSMinTLSVersion productDefault(DSMinTLSVersion::TLS_1_2);
    GetDefaultMinTlsFromDID(productDefault);
    DSMinTLSVersion result(productDefault);
    ParseMinTlsVersion(io_text, result);
    // "unrestricted" survives only while SSLv2 and SSLv3 are allowed; otherwise the product
    // default takes its place.
    if (DSMinTLSVersion::UNRESTRICTED == result)
    {
        if (IsAllowSsl2AndSsl3())
        {
            io_text = Support::orvex_wstring("unrestricted");
            return;
        }
        result = productDefault;
    }
    // The product default can itself be unrestricted, and that must not slip through here, so the
    // text is emptied instead.
    io_text = Support::orvex_wstring((DSMinTLSVersion::UNRESTRICTED == result) ? "" : result.ToString());
}

bool DSCommonSSLUtils::IsAllowSsl2AndSsl3()
{
    // An exact "1" or "0" from the driver ID beats whatever SetAllowSsl2AndSsl3 stored; any other
    // value falls through to the stored switch.
    const std::string value =
        DSProductHelper::GetDriverIDValue(Support::orvex_wstring("allow-ssl2-and-ssl3")).GetAsUTF8();
    if ("1" == value)
    {
        return true;
    }
    if ("0" == value)
    {
        return false;
    }
    return s_isAllowSsl2AndSsl3;
}

void DSCommonSSLUtils::SetAllowSsl2AndSsl3(bool in_allow)
{
    s_isAllowSsl2AndSsl3 = in_allow;
}

int DSCommonSSLUtils::GetSslSettingsUserDataIdx()
{
    return SSL_SETTINGS_USER_DATA_IDX;
}

// Each option in the mask switches off one older protocol, so a minimum of TLS 1.2 excludes SSLv3,
// TLS 1.0 and TLS 1.1. TLS 1.0 and values outside the enumeration take the default branch, which
// excludes SSLv3 alone.
std::uint64_t DSCommonSSLUtils::GetSSslProtocolVersionRestrictionFlag(DSMinTLSVersion in_version)
{
    switch (static_cast<std::int32_t>(in_version.m_value))
    {
        case DSMinTLSVersion::UNRESTRICTED:
            return IsAllowSsl2AndSsl3() ? 0 : static_cast<std::uint64_t>(SSL_OP_NO_SSLv3);
        case DSMinTLSVersion::TLS_1_1:
            return SSL_OP_NO_SSLv3 | SSL_OP_NO_TLSv1;
        case DSMinTLSVersion::TLS_1_2:
            return SSL_OP_NO_SSLv3 | SSL_OP_NO_TLSv1 | SSL_OP_NO_TLSv1_1;
        case DSMinTLSVersion::TLS_1_3:
            return SSL_OP_NO_SSLv3 | SSL_OP_NO_TLSv1 | SSL_OP_NO_TLSv1_1 | SSL_OP_NO_TLSv1_2;
        default:
            return SSL_OP_NO_SSLv3;
    }
}

// Returns without throwing when no verification error is recorded or OpenSSL has no text for it,
// so callers must be ready to continue.
void DSCommonSSLUtils::CheckAndThrowDetailedSSLErrorException(const DSSSLSettings& in_settings)
{
    if (0 == in_settings.m_lastVerifyError)
    {
        return;
    }
    const char* description = X509_verify_cert_error_string(in_settings.m_lastVerifyError);
    if (!description || !*description)
    {
        return;
    }
    Raise(DS_ERROR_COMPONENT, "DSSslErrorMessage", {Support::orvex_wstring(description)});
}

void DSCommonSSLUtils::CheckAndThrowSslConnectCause(const DSSSLSettings& in_settings,
                                                    const std::string& in_errorText)
{
    // A recorded verification error counts as the cause only if the peer was refused; without a
    // usable description the text checks below still run.
    if (in_settings.m_peerRefused)
    {
        CheckAndThrowDetailedSSLErrorException(in_settings);
    }
    // OpenSSL's texts for a first record that is no TLS record (a plain HTTP answer).
    for (const char* text : {"wrong version number", "packet length too long", "http request"})
    {
        if (std::string::npos != in_errorText.find(text))
        {
            Raise(DS_ERROR_COMPONENT, "DSSslConnectionToNonSslServerError", {});
        }
    }
}

bool DSCommonSSLUtils::IsSslConnectLinkLost(const std::string& in_errorText)
{
    // The HTTP library's texts for a failed socket read or write, and OpenSSL's for an end of the
    // stream in the middle of the handshake.
    for (const char* text : {"Recv failure", "Send failure", "SSL_ERROR_SYSCALL", "unexpected eof"})
    {
        if (std::string::npos != in_errorText.find(text))
        {
            return true;
        }
    }
    return false;
}

// The message is chosen from the configured minimum alone, not from what the server offered.
void DSCommonSSLUtils::ThrowStandardizedSslConnectError(DSMinTLSVersion in_version, int in_componentId)
{
    switch (static_cast<std::int32_t>(in_version.m_value))
    {
        case DSMinTLSVersion::TLS_1_0:
        case DSMinTLSVersion::TLS_1_1:
        case DSMinTLSVersion::TLS_1_2:
        case DSMinTLSVersion::TLS_1_3:
            Raise(in_componentId, "DSSslConnectErrorLowerThanMinTls",
                {Support::orvex_wstring((std::string("TLS ") + in_version.ToString()).c_str())});
        case DSMinTLSVersion::UNRESTRICTED:
            // With the old protocols allowed, no version was ruled out on this side, so the error
            // points to a server without SSL; otherwise it names the ban on SSLv2 and SSLv3.
            Raise(in_componentId,
                IsAllowSsl2AndSsl3() ? "DSSslConnectionToNonSslServerError" : "DSSslConnectErrorSsl2AndSsl3NotAllowed",
                {});
        default:
            Raise(in_componentId, "DSSslConnectErrorLowerThanMinTls",
                {Support::orvex_wstring(
                    ("Internal TLS version " + std::to_string(static_cast<std::int32_t>(in_version.m_value))).c_str())});
    }
}

void DSCommonSSLUtils::ThrowStandardizedSslConnectError(const DSSSLSettings& in_settings)
{
    ThrowStandardizedSslConnectError(in_settings.m_minTlsVersion, DS_ERROR_COMPONENT);
}

} // namespace DriverSupport
} // namespace Orvex
