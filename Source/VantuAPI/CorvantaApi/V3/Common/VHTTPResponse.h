// The base of every REST operation's response: receives body and headers, parses the body once
// per attempt, keeps the service's error record, decides done, retry or a typed error, and
// counts attempts for the retry loop.
#pragma once

#include "DriverSupport/HTTP/HTTPResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VInterruptableData.h"
#include "Source/VantuAPI/CorvantaApi/V3/Utils/VCVApiError.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VHTTPRequest;

class VHTTPResponse : public DriverSupport::HTTPResponse
{
public:
    typedef VInterruptableData<JsonResponse> PayloadHolder;
    typedef std::size_t (*WriteFunction)(char*, std::size_t, std::size_t, void*);
    typedef int (*ProgressFunction)(void*, std::int64_t, std::int64_t, std::int64_t, std::int64_t);

    VHTTPResponse(Support::ILogger* in_log, const std::string& in_baseUrl, const std::string& in_endpoint);
    VHTTPResponse(Support::ILogger* in_log, const VHTTPRequest& in_request);
    ~VHTTPResponse() override;

    // New empty holder, headers, status 200, not interrupted; base URL, endpoint, error record and
    // retry counters stay.
    void Reset() override;

    // A "Content-Length" header gives the body its room at once, so that a large body is not
    // copied while it grows.
    using DriverSupport::HTTPResponse::AddHeader;
    DriverSupport::HTTPResponse& AddHeader(const std::string& in_line) override;

    virtual bool IsEmpty() const;
    virtual bool IsRetriable() const { return m_isRetriable; }

    // Parses the body once, decides, and raises the parse error when no retry follows.
    virtual void PostProcess();

    virtual void SetBaseUrl(const std::string& in_baseUrl) { m_baseUrl = in_baseUrl; }
    virtual void SetEndpoint(const std::string& in_endpoint) { m_endpoint = in_endpoint; }

    // False when interrupted, not retriable or past four server errors (a success whose body did not
    // parse counts as one); else within the limit.
    virtual bool ShouldRetry() const;

    // Classifies the status: returns ShouldRetry() or throws a typed error.
    virtual bool DecideRetryOrThrow();

    // The retries can end on a server error without an exception: an answer that was not
    // interrupted raises its status and the service's error unless the status is a success.
    void ThrowUnlessSucceeded() const;

    static std::size_t DefaultWriteResponseToString(char* in_bytes, std::size_t in_size, std::size_t in_count,
                                                    void* in_holder);
    static int DefaultProgressFunction(void* in_holder, std::int64_t, std::int64_t, std::int64_t, std::int64_t);

    PayloadHolder& GetPayload() { return *m_data; }
    const PayloadHolder& GetPayload() const { return *m_data; }
    const VJsonDocument& GetDocument() const { return m_data->m_document; }
    // The elements of the root's "rows" array (0 without one): counted by the parse when the rows
    // stay in the body, else those of the document.
    std::size_t GetRowCount() const;
    // True when the parse leaves the body as it came and gives the document the root's "rows"
    // array empty (the rows are read from the body).
    bool RowsStayInBody() const { return m_rowsStayInBody; }
    // Hands the body over; the document stays. Only a body whose rows stay in it is the service's
    // text: an in-place parse changes it.
    std::string TakeBody();
    // Hands over where rows of the body stand, as the last parse found them (empty when it did
    // not): the offsets of every ROW_MARK_EVERY-th row of the root's "rows" array, the first
    // included, then of the array's closing bracket.
    std::vector<std::size_t> TakeRowMarks();
    static const std::size_t ROW_MARK_EVERY = 2048;
    bool IsParsed() const { return m_data->IsParseOk(); }
    const VCVApiError& GetApiError() const { return m_apiError; }
    const std::string& GetBaseUrl() const { return m_baseUrl; }
    const std::string& GetEndpoint() const { return m_endpoint; }
    WriteFunction GetWriteFunction() const { return m_writeFunction; }
    ProgressFunction GetProgressFunction() const { return m_progressFunction; }

    std::uint8_t GetAttemptCount() const { return m_attemptCount; }
    // The HTTP library sent the request once more on a new connection after the reused one closed
    // without an answer: the service may have seen it twice.
    void NoteSentAgain() { m_sentAgain = true; }
    // Whether the request went out more than once: a retry, or a resend of the HTTP library.
    bool IsSentAgain() const { return m_sentAgain || (m_attemptCount >= 2); }
    std::uint8_t GetServerErrorCount() const { return m_serverErrorCount; }
    std::uint8_t GetMaxRetries() const { return m_maxRetries; }
    void SetMaxRetries(std::uint8_t in_maxRetries) { m_maxRetries = in_maxRetries; }

    // The message key of a parse-error code ("DSkParseError...").
    static const char* ParseErrorKey(int in_code);

    // The secrets of the request answered (VHTTPRequest::GetSecrets), which the answer's error
    // texts must not show.
    void SetRequestSecrets(std::vector<std::string> in_secrets) { m_requestSecrets = std::move(in_secrets); }

    // In the body of an answer that is no success, every secret of the request (as it stands,
    // percent-encoded or with its "/" escaped for JSON) becomes "***", before any error text is
    // taken from it; the parse does this itself.
    void HideRequestSecrets();

    // Replaces every one of the secrets in the text by "***"; true when the text changed.
    static bool HideSecrets(const std::vector<std::string>& in_secrets, std::string& io_text);

protected:
    // Installs a holder of a derived type; the write buffer follows it.
    void SetPayload(std::unique_ptr<PayloadHolder> in_holder);

    // Parses the body unless already parsed (in place, unless the rows stay in it); marks the
    // holder parsed.
    void ParseBody();
    // The rows of every later parse stay in the body (see RowsStayInBody).
    void SetRowsStayInBody()
    {
        m_rowsStayInBody = true;
        m_data->m_skimsRows = true;
    }

    Support::ILogger* m_log;
    ProgressFunction m_progressFunction;
    WriteFunction m_writeFunction;
    std::unique_ptr<PayloadHolder> m_data;
    std::string m_baseUrl;
    std::string m_endpoint;
    VCVApiError m_apiError;
    bool m_isRetriable;
    bool m_rowsStayInBody;
    // The elements of the root's "rows" array that the last parse left in the body.
    std::size_t m_bodyRowCount;
    std::vector<std::size_t> m_rowMarks;
    std::vector<std::string> m_requestSecrets;
    std::uint8_t m_maxRetries;
    std::uint8_t m_serverErrorCount;
    std::uint8_t m_attemptCount;
    bool m_sentAgain;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
