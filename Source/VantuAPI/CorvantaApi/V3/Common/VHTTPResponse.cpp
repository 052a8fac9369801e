#include "VHTTPResponse.h"

#include "Source/Core/VantuErrorComponents.h"
#include "DriverSupport/DataConversion/DSRapidJsonErrors.h"
#include "DriverSupport/HTTP/Uri.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/Thread.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VCallbackFailure.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpBadRequestException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpNotFoundException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpUnauthorizedException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonNesting.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonSkimmer.h"
#include "Source/VantuAPI/Exceptions/VTaskCancelledException.h"

#include <rapidjson/error/error.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>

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

// Hands the reader's events on to a document, but for what stands inside the root object's
// "rows" arrays: the first such array's elements are counted.
class RowSkippingHandler
{
public:
    explicit RowSkippingHandler(VJsonDocument& io_document) : m_document(io_document) {}

    std::size_t GetRowCount() const { return m_rows; }

    bool Null() { return Value() || m_document.Null(); }
    bool Bool(bool in_value) { return Value() || m_document.Bool(in_value); }
    bool Int(int in_value) { return Value() || m_document.Int(in_value); }
    bool Uint(unsigned in_value) { return Value() || m_document.Uint(in_value); }
    bool Int64(std::int64_t in_value) { return Value() || m_document.Int64(in_value); }
    bool Uint64(std::uint64_t in_value) { return Value() || m_document.Uint64(in_value); }
    bool Double(double in_value) { return Value() || m_document.Double(in_value); }
    bool RawNumber(const char* in_text, rapidjson::SizeType in_length, bool in_copy)
    {
        return Value() || m_document.RawNumber(in_text, in_length, in_copy);
    }
    bool String(const char* in_text, rapidjson::SizeType in_length, bool in_copy)
    {
        return Value() || m_document.String(in_text, in_length, in_copy);
    }
    bool Key(const char* in_text, rapidjson::SizeType in_length, bool in_copy)
    {
        if (0 != m_skipDepth)
        {
            return true;
        }
        m_rowsNext = m_rootIsObject && (1 == m_depth) && (4 == in_length) && (0 == std::memcmp(in_text, "rows", 4));
        return m_document.Key(in_text, in_length, in_copy);
    }
    bool StartObject()
    {
        const bool skipped = Value();
        if (0 == m_depth)
        {
            m_rootIsObject = true;
        }
        // Deeper text ends the parse; the text's error comes from VJsonNesting.
        if (static_cast<std::size_t>(++m_depth) > VJsonNesting::MAX_DEPTH)
        {
            return false;
        }
        return skipped || m_document.StartObject();
    }
    bool EndObject(rapidjson::SizeType in_members)
    {
        --m_depth;
        return (0 != m_skipDepth) || m_document.EndObject(in_members);
    }
    bool StartArray()
    {
        const bool rows = m_rowsNext;
        const bool skipped = Value();
        if (static_cast<std::size_t>(++m_depth) > VJsonNesting::MAX_DEPTH)
        {
            return false;
        }
        if (skipped)
        {
            return true;
        }
        if (rows)
        {
            // The elements of this array are passed over; the document gets it empty.
            m_skipDepth = m_depth;
            m_counting = !m_counted;
            m_counted = true;
        }
        return m_document.StartArray();
    }
    bool EndArray(rapidjson::SizeType in_elements)
    {
        --m_depth;
        if (0 == m_skipDepth)
        {
            return m_document.EndArray(in_elements);
        }
        if (m_depth + 1 != m_skipDepth)
        {
            return true;
        }
        m_skipDepth = 0;
        m_counting = false;
        return m_document.EndArray(0);
    }

private:
    // Takes note of a value that starts: true when it is passed over.
    bool Value()
    {
        m_rowsNext = false;
        if (0 == m_skipDepth)
        {
            return false;
        }
        if (m_counting && (m_depth == m_skipDepth))
        {
            ++m_rows;
        }
        return true;
    }

    VJsonDocument& m_document;
    std::size_t m_rows = 0;
    int m_depth = 0;
    // The depth inside the array being passed over, 0 outside it.
    int m_skipDepth = 0;
    bool m_rootIsObject = false;
    bool m_rowsNext = false;
    bool m_counting = false;
    bool m_counted = false;
};

// A reader's input: a 0-terminated text with one stretch of it read as "[]".
class SplicedStream
{
public:
    typedef char Ch;

    SplicedStream(const char* in_text, const char* in_cutBegin, const char* in_cutEnd) :
        m_at(in_text), m_limit(in_cutBegin), m_cutEnd(in_cutEnd)
    {
        Pass();
    }

    Ch Peek() const { return *m_at; }
    Ch Take()
    {
        const Ch c = *m_at;
        if ('\0' != c)
        {
            ++m_at;
            ++m_taken;
            Pass();
        }
        return c;
    }
    std::size_t Tell() const { return m_taken; }

    // Not written to.
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    std::size_t PutEnd(Ch*) { return 0; }

private:
    // Steps from the text into the "[]" at the cut, and from there to the text after the cut.
    void Pass()
    {
        if (m_at != m_limit)
        {
            return;
        }
        if (0 == m_phase)
        {
            m_at = EMPTY;
            m_limit = EMPTY + 2;
            m_phase = 1;
        }
        else if (1 == m_phase)
        {
            m_at = m_cutEnd;
            m_limit = nullptr;
            m_phase = 2;
        }
    }

    static constexpr const char* EMPTY = "[]";
    const char* m_at;
    const char* m_limit;
    const char* const m_cutEnd;
    std::size_t m_taken = 0;
    int m_phase = 0;
};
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
    m_rowsStayInBody(false),
    m_bodyRowCount(0),
    m_maxRetries(0),
    m_serverErrorCount(0),
    m_attemptCount(0),
    m_sentAgain(false)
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
    m_data->m_skimsRows = m_rowsStayInBody;
    SetWriteBuffer(&m_data->m_body);
}

void VHTTPResponse::Reset()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "Reset");
    SetPayload(std::unique_ptr<PayloadHolder>(new PayloadHolder()));
    m_rowMarks.clear();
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
        // One more for the terminator of the in-place parse. The room is a head start only, and
        // this runs inside the HTTP library's callback: a length the memory cannot hold now leaves
        // the body to grow as it comes.
        try
        {
            m_data->m_body.reserve(static_cast<std::size_t>(length) + 1);
        }
        catch (const std::bad_alloc&)
        {
        }
        catch (const std::length_error&)
        {
        }
    }
    return *this;
}

bool VHTTPResponse::IsEmpty() const
{
    return m_data->m_body.empty();
}

void VHTTPResponse::ThrowUnlessSucceeded() const
{
    const std::uint16_t status = GetResponseCode();
    if (IsInterrupted() || ((status >= 200) && (status <= 299)))
    {
        return;
    }
    if (m_data->IsParseOk())
    {
        throw VHttpErrorException(status, m_apiError.m_reason, m_apiError.m_errorMessage);
    }
    throw VHttpErrorException(status);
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

bool VHTTPResponse::HideSecrets(const std::vector<std::string>& in_secrets, std::string& io_text)
{
    std::vector<std::string> forms;
    for (const std::string& secret : in_secrets)
    {
        if (secret.empty())
        {
            continue;
        }
        forms.push_back(secret);
        forms.push_back(DriverSupport::Uri::PercentEncode(secret));
        std::string escaped;
        for (const char c : secret)
        {
            if ('/' == c)
            {
                escaped += '\\';
            }
            escaped += c;
        }
        forms.push_back(escaped);
    }
    // The longest first, so that a secret inside another leaves none of the other.
    std::sort(forms.begin(), forms.end(),
              [](const std::string& in_a, const std::string& in_b) { return in_a.size() > in_b.size(); });
    bool changed = false;
    for (const std::string& form : forms)
    {
        for (std::string::size_type at = io_text.find(form); std::string::npos != at; at = io_text.find(form, at + 3))
        {
            io_text.replace(at, form.size(), "***");
            changed = true;
        }
    }
    return changed;
}

void VHTTPResponse::HideRequestSecrets()
{
    const std::uint16_t status = GetResponseCode();
    std::string& body = m_data->m_body;
    if (m_requestSecrets.empty() || body.empty() || ((status >= 200) && (status <= 299)))
    {
        return;
    }
    std::string hidden(body);
    if (!HideSecrets(m_requestSecrets, hidden))
    {
        return;
    }
    // The skim that follows the body reads it: it ends before the body changes, and the parse
    // skims the new text from its start.
    if (m_data->m_follower)
    {
        m_data->m_follower->Finish();
        m_data->m_follower.reset();
    }
    m_data->m_rowsProgress = VJsonSkimmer::RowsProgress();
    body.assign(hidden);
}

void VHTTPResponse::ParseBody()
{
    if (m_data->m_isParsed)
    {
        return;
    }
    HideRequestSecrets();
    std::string& body = m_data->m_body;
    m_bodyRowCount = 0;
    m_rowMarks.clear();
    if (m_rowsStayInBody)
    {
        std::size_t rows = 0;
        bool parsed = false;
        const auto parse = [&rows, &parsed](auto& io_stream, VJsonDocument& io_document) {
            rapidjson::Reader reader;
            auto generate = [&](VJsonDocument& io_target) {
                RowSkippingHandler handler(io_target);
                parsed = !reader.Parse<rapidjson::kParseDefaultFlags>(io_stream, handler).IsError();
                rows = handler.GetRowCount();
                return parsed;
            };
            io_document.Populate(generate);
        };
        // A new document: one reused from an attempt before would keep that attempt's parse error.
        VJsonDocument document;
        VJsonSkimmer::Rows found;
        std::vector<std::size_t> marks;
        // From where the skim that followed the body as it came stands; a parse after this one
        // skims anew.
        VJsonSkimmer::RowsProgress progress;
        if (m_data->m_follower)
        {
            progress = m_data->m_follower->Finish();
            m_data->m_follower.reset();
        }
        else
        {
            std::swap(progress, m_data->m_rowsProgress);
        }
        if (VJsonSkimmer::FinishRows(body.c_str(), body.size(), progress, found, &marks, ROW_MARK_EVERY))
        {
            // The rows, which make most of the text, were checked by the quicker scan: the reader
            // reads the rest, with the rows array read as an empty one.
            SplicedStream stream(body.c_str(), found.m_begin, found.m_end);
            parse(stream, document);
            rows = found.m_count;
            if (parsed)
            {
                m_rowMarks.swap(marks);
            }
        }
        if (!parsed)
        {
            VJsonDocument whole;
            rapidjson::StringStream stream(body.c_str());
            parse(stream, whole);
            if (!parsed)
            {
                // The whole parse again, for the document's error and its offset; a text nested
                // too deep is parsed only up to where it is.
                const std::size_t tooDeep = VJsonNesting::FindTooDeep(body.c_str(), body.size());
                if (tooDeep < body.size())
                {
                    VJsonNesting::RefuseTooDeep(body.c_str(), tooDeep, whole);
                }
                else
                {
                    whole.Parse<rapidjson::kParseDefaultFlags>(body.c_str());
                }
            }
            document.Swap(whole);
        }
        m_data->m_document.Swap(document);
        m_bodyRowCount = rows;
        m_data->m_isParsed = true;
        return;
    }
    const std::size_t tooDeep = VJsonNesting::FindTooDeep(body.c_str(), body.size());
    if (tooDeep < body.size())
    {
        VJsonNesting::RefuseTooDeep(body.c_str(), tooDeep, m_data->m_document);
        m_data->m_isParsed = true;
        return;
    }
    // In-situ parsing needs a NUL-terminated buffer that lives as long as the document.
    body.reserve(body.size() + 1);
    m_data->m_document.ParseInsitu<rapidjson::kParseDefaultFlags>(&body[0]);
    m_data->m_isParsed = true;
}

std::size_t VHTTPResponse::GetRowCount() const
{
    if (m_rowsStayInBody)
    {
        return m_bodyRowCount;
    }
    const VJsonDocument& document = m_data->m_document;
    if (!document.IsObject())
    {
        return 0;
    }
    VJsonDocument::ConstMemberIterator rows = document.FindMember("rows");
    return ((rows == document.MemberEnd()) || !rows->value.IsArray()) ? 0 : rows->value.Size();
}

std::vector<std::size_t> VHTTPResponse::TakeRowMarks()
{
    std::vector<std::size_t> marks;
    marks.swap(m_rowMarks);
    return marks;
}

std::string VHTTPResponse::TakeBody()
{
    std::string body;
    body.swap(m_data->m_body);
    return body;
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
            // A body that did not parse is counted with the server errors, which bound its retries.
            m_isRetriable = !parsed;
            if (!parsed)
            {
                ++m_serverErrorCount;
            }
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
    std::string& body = holder->m_body;
    if (holder->m_skimsRows && body.empty())
    {
        holder->m_rowsProgress = VJsonSkimmer::RowsProgress();
        // A length the headers gave has made the body its room: the rows are skimmed beside the
        // transfer, where the room stays.
        holder->m_follower.reset();
        if (VBodyFollower::IsWorthFollowing(body.capacity()))
        {
            try
            {
                holder->m_follower.reset(new VBodyFollower(body.data(), body.capacity(), ROW_MARK_EVERY));
            }
            catch (const std::exception&)
            {
                // No thread to be had: the skim stays on this one (nothing may leave this call).
            }
        }
    }
    if (holder->m_follower && (body.size() + length > body.capacity()))
    {
        // More than the length said: the room moves, so the skim goes on here from where the
        // follower stands.
        holder->m_rowsProgress = holder->m_follower->Finish();
        holder->m_follower.reset();
    }
    // The client raises a failure here after the transfer.
    return VCallbackFailure::CountOf(length, [&]() {
        body.append(in_bytes, length);
        if (holder->m_follower)
        {
            holder->m_follower->Publish(body.size());
        }
        else if (holder->m_skimsRows)
        {
            // The rows are skimmed while the rest comes; a 0 byte, which ends the text that the
            // parse skims, ends this skim too.
            if (nullptr != std::memchr(in_bytes, 0, length))
            {
                holder->m_skimsRows = false;
            }
            else
            {
                VJsonSkimmer::AdvanceRows(body.data(), body.size(), holder->m_rowsProgress, ROW_MARK_EVERY);
            }
        }
    });
}

int VHTTPResponse::DefaultProgressFunction(void* in_holder, std::int64_t, std::int64_t, std::int64_t, std::int64_t)
{
    return static_cast<PayloadHolder*>(in_holder)->IsInterrupted() ? 1 : 0;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
