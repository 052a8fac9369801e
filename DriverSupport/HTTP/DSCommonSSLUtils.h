#pragma once

// The minimum TLS version's texts and product defaults, the protocol exclusions of a handshake
// and the standard TLS errors.

#include "DriverSupport/HTTP/DSMinTLSVersion.h"
#include "DriverSupport/HTTP/DSSSLSettings.h"

#include "Support/orvex_wstring.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace DriverSupport {

class DSCommonSSLUtils
{
public:
    // Sets the value for a recognised text; leaves it otherwise.
    static void ParseMinTlsVersion(const Support::orvex_wstring& in_text, DSMinTLSVersion& io_version);

    // Overrides the value with the product-identity default "min-tls", when there is one.
    static void GetDefaultMinTlsFromDID(DSMinTLSVersion& io_version);

    static Support::orvex_wstring GetDefaultMinTlsStr();

    // Replaces the text by its canonical form (may become empty, see the source).
    static void RectifyMinTlsString(Support::orvex_wstring& io_text);

    static bool IsAllowSsl2AndSsl3();
    static void SetAllowSsl2AndSsl3(bool in_allow);

    // The OpenSSL ex-data index under which the settings record hangs on a TLS context.
    static int GetSslSettingsUserDataIdx();

    // The OpenSSL option bits that exclude the protocol versions below the minimum.
    static std::uint64_t GetSSslProtocolVersionRestrictionFlag(DSMinTLSVersion in_version);

    // Raises DSSslErrorMessage when a verification error was cached; returns otherwise.
    static void CheckAndThrowDetailedSSLErrorException(const DSSSLSettings& in_settings);

    // For a handshake that failed (the HTTP library's error text given): raises the verification
    // error when the server certificate was refused, DSSslConnectionToNonSslServerError when the
    // server answered with something other than TLS; returns otherwise.
    static void CheckAndThrowSslConnectCause(const DSSSLSettings& in_settings, const std::string& in_errorText);

    // Whether the HTTP library's error text of a failed handshake shows the link cut or reset.
    static bool IsSslConnectLinkLost(const std::string& in_errorText);

    [[noreturn]] static void ThrowStandardizedSslConnectError(DSMinTLSVersion in_version, int in_componentId);
    [[noreturn]] static void ThrowStandardizedSslConnectError(const DSSSLSettings& in_settings);

private:
    static bool s_isAllowSsl2AndSsl3;
};

} // namespace DriverSupport
} // namespace Orvex
