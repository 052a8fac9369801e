/*
 * Fills the state shared by HTTP clients built on this base from a configuration and changes it
 * through small setters. The transfer itself, and the reaction to an interruption, are left to
 * derived classes. The logger is borrowed and not deleted here.
 */
#include "DriverSupport/HTTP/AbstractHTTPClient.h"

#include "Support/ILogger.h"

namespace Orvex {
namespace DriverSupport {

namespace {
const char* const NS = "Orvex::DriverSupport";
const char* const CLS = "AbstractHTTPClient";
} // namespace

AbstractHTTPClient::AbstractHTTPClient(Support::ILogger* in_logger) :
    AbstractHTTPClient(in_logger, HTTPClientConfig())
{
}

// The status starts at 200, so a client that has not yet run a transfer reports 200.
AbstractHTTPClient::AbstractHTTPClient(Support::ILogger* in_logger, const HTTPClientConfig& in_config) :
    m_sslSettings(in_config.m_sslSettings),
    m_proxy(in_config.m_proxy),
    m_logger(in_logger),
    m_lastHttpStatusCode(200),
    m_isInterrupted(false),
    m_followRedirects(in_config.m_followRedirects)
{
    ENTRANCE_LOG(m_logger, NS, CLS, "AbstractHTTPClient");
}

std::uint16_t AbstractHTTPClient::GetLastHTTPErrorCode() const
{
    ENTRANCE_LOG(m_logger, NS, CLS, "GetLastHTTPErrorCode");
    return m_lastHttpStatusCode;
}

void AbstractHTTPClient::InterruptResponse()
{
    ENTRANCE_LOG(m_logger, NS, CLS, "InterruptResponse");
    // The flag is atomic, so another thread can set it; this class does not clear it again.
    m_isInterrupted.store(true);
}

void AbstractHTTPClient::SetSensitiveHeaders(const std::set<std::string>& in_names)
{
    ENTRANCE_LOG(m_logger, NS, CLS, "SetSensitiveHeaders");
    m_sensitiveHeaders = in_names;
}

void AbstractHTTPClient::SetUserAgent(const std::string& in_userAgent)
{
    ENTRANCE_LOG(m_logger, NS, CLS, "SetUserAgent");
    m_userAgent = in_userAgent;
}

} // namespace DriverSupport
} // namespace Orvex
