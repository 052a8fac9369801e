#include "VHTTPResponse.h"

#include "Core/VantuErrorComponents.h"
#include "DataConversion/DSRapidJsonErrors.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/Thread.h"
#include "VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"
#include "VantuAPI/CorvantaApi/V3/Common/VHttpBadRequestException.h"
#include "VantuAPI/CorvantaApi/V3/Common/VHttpNotFoundException.h"
#include "VantuAPI/CorvantaApi/V3/Common/VHttpUnauthorizedException.h"
#include "VantuAPI/Exceptions/VTaskCancelledException.h"

#include <rapidjson/error/error.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VHTTPResponse";

const VJsonDocument& EmptyDocument()
{
    static const VJsonDocument s_empty;
    return s_empty;
}
} // namespace

VHTTPResponse::VHTTPResponse(ILogger* in_log, const std::string& in_baseUrl, const std::string& in_endpoint) :
    m_log(in_log),
    m_progressFunction(&VHTTPResponse::DefaultProgressFunction),
    m_writeFunction(&VHTTPResponse::DefaultWriteResponseToString),
    m_data(new PayloadHolder()),
    m_baseUrl(in_baseUrl),
    m_endpoint(in_endpoint),
    m_apiError(EmptyDocument()),
    m_isRetriable(false),
    m_maxRetries(0),
    m_serverErrorCount(0),
    m_attemptCount(0)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VHTTPResponse");
    SetWriteBuffer(&m_data->m_body);
}

VHTTPResponse::VHTTPResponse(ILogger* in_log, const VHTTPRequest& in_request) :
    VHTTPResponse(in_log, in_request.GetBaseURL(), in_request.GetEndpoint())
{
}

VHTTPResponse::~VHTTPResponse()
{
    SetWriteBuffer(nullptr);
}

void VHTTPResponse::SetPayload(std::unique_ptr<PayloadHolder> in_holder)
{
    m_data = std::move(in_holder);
    SetWriteBuffer(&m_data->m_body);
}

void VHTTPResponse::Reset()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "Reset");
    SetPayload(std::unique_ptr<PayloadHolder>(new PayloadHolder()));
    DEBUG_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "Reset", "Entering HTTPResponse::Reset()");
    HTTPResponse::Reset();
}

DriverSupport::HTTPResponse& VHTTPResponse::AddHeader(const std::string& in_line)
{
    DriverSupport::HTTPResponse::AddHeader(in_line);
    static const char NAME[] = "content-length:";
    const std::size_t name = sizeof(NAME) - 1;
    if ((&VHTTPResponse::DefaultWriteResponseToString != m_writeFunction) || (in_line.size() <= name) ||
        !std::equal(NAME, NAME + name, in_line.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
    {
        return *this;
    }
    const char* const digits = in_line.c_str() + name;
    char* end = nullptr;
    const unsigned long long length = std::strtoull(digits, &end, 10);
    // A length beyond this is not believed; the body then grows as it comes.
    const unsigned long long limit = 1ULL << 30;
    if ((end != digits) && (length < limit) && m_data->m_body.empty())
    {
        // One more for the terminator of the in-place parse.
        m_data->m_body.reserve(static_cast<std::size_t>(length) + 1);
    }
    return *this;
}

bool VHTTPResponse::IsEmpty() const
{
    return m_data->m_body.empty();
}

bool VHTTPResponse::ShouldRetry() const
{
    if (IsInterrupted() || !m_isRetriable || (m_serverErrorCount > 4))
    {
        return false;
    }
    if (0 == m_maxRetries)
    {
        return true;
    }
    return m_maxRetries >= m_attemptCount;
}

void VHTTPResponse::ParseBody()
{
    if (m_data->m_isParsed)
    {
        return;
    }
    std::string& body = m_data->m_body;
    // In-situ parsing needs a NUL-terminated buffer that lives as long as the document.
    body.reserve(body.size() + 1);
    m_data->m_document.ParseInsitu<rapidjson::kParseDefaultFlags>(&body[0]);
    m_data->m_isParsed = true;
}

const char* VHTTPResponse::ParseErrorKey(int in_code)
{
    static const char* const KEYS[] = {"DSkParseErrorNone", "DSkParseErrorDocumentEmpty",
        "DSkParseErrorDocumentRootNotSingular", "DSkParseErrorValueInvalid", "DSkParseErrorObjectMissName",
        "DSkParseErrorObjectMissColon", "DSkParseErrorObjectMissCommaOrCurlyBracket",
        "DSkParseErrorArrayMissCommaOrSquareBracket", "DSkParseErrorStringUnicodeEscapeInvalidHex",
        "DSkParseErrorStringUnicodeSurrogateInvalid", "DSkParseErrorStringEscapeInvalid",
        "DSkParseErrorStringMissQuotationMark", "DSkParseErrorStringInvalidEncoding", "DSkParseErrorNumberTooBig",
        "DSkParseErrorNumberMissFraction", "DSkParseErrorNumberMissExponent", "DSkParseErrorTermination",
        "DSkParseErrorUnspecificSyntaxError"};
    if ((in_code < 1) || (in_code > 17))
    {
        return KEYS[0];
    }
    return KEYS[in_code];
}

void VHTTPResponse::PostProcess()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess");
    DEBUG_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess", "Processing response from: %s%s", m_baseUrl.c_str(),
        m_endpoint.c_str());
    ParseBody();
    const bool retry = DecideRetryOrThrow();
    if (!retry && (204 != GetResponseCode()) && !m_data->IsParseOk())
    {
        const int code = static_cast<int>(m_data->m_document.GetParseError());
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, DS_ERROR, orvex_wstring(ParseErrorKey(code))));
    }
}

bool VHTTPResponse::DecideRetryOrThrow()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "DecideRetryOrThrow");
    if (IsInterrupted())
    {
        m_isRetriable = false;
        throw VantuApiExceptions::VTaskCancelledException(
            "VHTTPResponse", static_cast<std::uint32_t>(Thread::GetThreadId()));
    }
    ++m_attemptCount;
    m_isRetriable = true;
    const bool parsed = m_data->IsParseOk();
    const std::uint16_t status = GetResponseCode();
    if (200 != status)
    {
        if (!parsed)
        {
            ERROR_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "DecideRetryOrThrow", "HTTP error. cURL response code: %d",
                static_cast<int>(status));
        }
        else
        {
            m_apiError.ParseErrorJson(m_data->m_document);
            m_apiError.LogError(m_log);
        }
    }
    switch (status)
    {
        case 200:
            m_isRetriable = !parsed;
            break;
        case 204:
            m_isRetriable = false;
            break;
        case 400:
            if (std::string::npos == m_apiError.m_reason.find("resourceInUse"))
            {
                m_isRetriable = false;
                throw VHttpBadRequestException(status, m_apiError.m_reason, m_apiError.m_errorMessage);
            }
            break;
        case 401:
            m_isRetriable = (1 == m_attemptCount);
            throw VHttpUnauthorizedException(status, m_apiError.m_reason, m_apiError.m_errorMessage);
        case 404:
            m_isRetriable = false;
            throw VHttpNotFoundException(status, m_apiError.m_reason,
                parsed ? m_apiError.m_errorMessage : "( Service {" + m_baseUrl + m_endpoint + "} not found).");
        case 500:
        case 502:
        case 503:
            ++m_serverErrorCount;
            break;
        default:
            m_isRetriable = false;
            if (parsed)
            {
                throw VHttpErrorException(status, m_apiError.m_reason, m_apiError.m_errorMessage);
            }
            throw VHttpErrorException(status);
    }
    return ShouldRetry();
}

std::size_t VHTTPResponse::DefaultWriteResponseToString(char* in_bytes, std::size_t in_size, std::size_t in_count,
                                                        void* in_holder)
{
    PayloadHolder* const holder = static_cast<PayloadHolder*>(in_holder);
    if (holder->IsInterrupted())
    {
        return 0;
    }
    const std::size_t length = in_size * in_count;
    holder->m_body.append(in_bytes, length);
    return length;
}

int VHTTPResponse::DefaultProgressFunction(void* in_holder, std::int64_t, std::int64_t, std::int64_t, std::int64_t)
{
    return static_cast<PayloadHolder*>(in_holder)->IsInterrupted() ? 1 : 0;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
