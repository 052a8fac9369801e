#include "Source/VantuAPI/Authentication/ExternalAccount/Strategies/DefaultAuthStrategy.h"

#include "Source/Core/VantuErrorComponents.h"
#include "DSI/OperationCanceledException.h"
#include "DriverSupport/HTTP/DSCURLInfoHelper.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"
#include "Source/Utils/VNotImplementedException.h"
#include "Source/Utils/VUtilities.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/ExternalAccountExceptions.h"
#include "Source/VantuAPI/Authentication/AuthJsonModel.h"
#include "Source/VantuAPI/Authentication/VAbstractAuth.h"
#include "Source/VantuAPI/Authentication/VAuthExceptions.h"
#include "Source/VantuAPI/Authentication/VAuthTokenResponse.h"
#include "Source/VantuAPI/Authentication/VCredentialFile.h"
#include "Source/Core/VantuSettings.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VApiClient.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VCredentialGate.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VTransferDeadline.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VTransferWatch.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/InvalidJsonException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredJsonFieldsException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonNesting.h"
#include "Source/VantuAPI/UriFactory.h"

#include <curl/curl.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu::CorvantaApi::V3;

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ExternalAccount {

namespace {
const char* const LOG_NAMESPACE = "Orvex::DriverSupport";
const char* const LOG_CLASS = "DefaultAuthStrategy";
const char* const CALLBACK_NAMESPACE = "Orvex::Vantu::Authentication::ExternalAccount";
const char* const CALLBACK_CLASS = "DefaultAuthStrategy::UrlCredentialSourceStrategy";
const char* const EXCHANGE_GRANT = "urn:ietf:params:oauth:grant-type:token-exchange";
const char* const ACCESS_TOKEN_TYPE = "urn:ietf:params:oauth:token-type:access_token";

const char* const DS_CURL_DEBUG_INFO_TYPENAME[] = {"CURLINFO_TEXT", "CURLINFO_HEADER_IN", "CURLINFO_HEADER_OUT",
    "CURLINFO_DATA_IN", "CURLINFO_DATA_OUT", "CURLINFO_SSL_DATA_IN", "CURLINFO_SSL_DATA_OUT", "CURLINFO_END"};


// Ends the transfer once the flag it is given, the abort of a renewal, is set.
int AbortProgress(void* in_abort, std::int64_t, std::int64_t, std::int64_t, std::int64_t)
{
    return static_cast<const std::atomic<bool>*>(in_abort)->load() ? 1 : 0;
}

void ThrowIfAborted(const std::atomic<bool>* in_abort)
{
    if ((nullptr != in_abort) && in_abort->load())
    {
        throw DSI::OperationCanceledException(V_ERROR, orvex_wstring("VOperationCanceled"));
    }
}

std::string Compact(const VJsonValue& in_value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    in_value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::unique_ptr<IFormatHandler> MakeHandler(const std::shared_ptr<CredentialSourceFormat>& in_format)
{
    if (in_format && ("json" == in_format->type))
    {
        std::string field;
        if (const auto* file = dynamic_cast<const FileCredentialSource::JsonFileFormat*>(in_format.get()))
        {
            field = file->subject_token_field_name;
        }
        else if (const auto* url = dynamic_cast<const UrlCredentialSource::JsonResponseFormat*>(in_format.get()))
        {
            field = url->subject_token_field_name;
        }
        return std::unique_ptr<IFormatHandler>(new JsonFormatHandler(field));
    }
    return std::unique_ptr<IFormatHandler>(new PlaintextFormatHandler());
}

struct DebugContext
{
    ILogger* m_logger;
    const std::set<std::string>* m_sensitive;
    bool m_sizeOnly;
};

int DebugCallback(CURL*, curl_infotype in_type, char* in_data, size_t in_size, void* in_context)
{
    const DebugContext* const context = static_cast<const DebugContext*>(in_context);
    if (nullptr == context)
    {
        return 0;
    }
    const unsigned type = static_cast<unsigned>(in_type);
    const char* const name = (type <= 7) ? DS_CURL_DEBUG_INFO_TYPENAME[type] : "UNKNOWN";
    DEBUG_LOG(context->m_logger, CALLBACK_NAMESPACE, CALLBACK_CLASS, "GetSubjectToken", "Info type: %s", name);
    if ((nullptr == in_data) || (0 == in_size))
    {
        return 0;
    }
    const char* const label = (CURLINFO_DATA_IN == in_type) ? "Received" : "Sent";
    if (((CURLINFO_DATA_IN == in_type) || (CURLINFO_DATA_OUT == in_type)) && context->m_sizeOnly)
    {
        DEBUG_LOG(context->m_logger, CALLBACK_NAMESPACE, CALLBACK_CLASS, "GetSubjectToken",
            "%s data of size %zu bytes.", label, in_size);
        return 0;
    }
    std::string text(in_data, in_size);
    if ((CURLINFO_HEADER_OUT == in_type) && (nullptr != context->m_sensitive))
    {
        std::string hidden;
        DriverSupport::DSCURLInfoHelper::HideSensitiveHeaders(text, *context->m_sensitive, hidden);
        text = hidden;
    }
    // The library quotes the proxy variables it reads, credentials and all.
    std::string shown;
    DriverSupport::DSCURLInfoHelper::HideUrlCredentials(text, shown);
    DEBUG_LOG(context->m_logger, CALLBACK_NAMESPACE, CALLBACK_CLASS, "GetSubjectToken", "%s data: %s", label,
        shown.c_str());
    return 0;
}

// The answer of a subject-token request, up to a limit.
struct BodyTarget
{
    std::string m_body;
    bool m_tooLong = false;
};

size_t WriteCallback(char* in_bytes, size_t in_size, size_t in_count, void* in_target)
{
    BodyTarget& target = *static_cast<BodyTarget*>(in_target);
    const size_t count = in_size * in_count;
    if (count > UrlCredentialSourceStrategy::MAX_BODY_BYTES - target.m_body.size())
    {
        target.m_tooLong = true;
        return 0;
    }
    try
    {
        target.m_body.append(in_bytes, count);
    }
    catch (...)
    {
        // Nothing may unwind through the library: a short count ends the request with an error.
        return 0;
    }
    return count;
}

const VantuSettings& DefaultLimits()
{
    static const VantuSettings s_defaults;
    return s_defaults;
}

// Releases the libcurl handles of one subject-token request on every path.
struct CurlRequest
{
    CURL* m_easy = nullptr;
    CURLU* m_url = nullptr;
    curl_slist* m_headers = nullptr;
    char m_errorText[CURL_ERROR_SIZE] = {'\0'};
    ~CurlRequest()
    {
        curl_slist_free_all(m_headers);
        curl_url_cleanup(m_url);
        curl_easy_cleanup(m_easy);
    }
};
} // namespace

// ---- format handlers ----------------------------------------------------------------------

std::string PlaintextFormatHandler::ExtractSubjectToken(const std::string& in_content) const
{
    static const char* const SPACE = " \t\n\v\f\r";
    const std::string::size_type first = in_content.find_first_not_of(SPACE);
    if (std::string::npos == first)
    {
        return std::string();
    }
    return in_content.substr(first, in_content.find_last_not_of(SPACE) - first + 1);
}

JsonFormatHandler::SubjectTokenModel& JsonFormatHandler::SubjectTokenModel::ParseJson(const VJsonValue& in_value)
{
    if (!m_fieldName.empty() && in_value.IsObject())
    {
        const VJsonValue::ConstMemberIterator member = in_value.FindMember(m_fieldName.c_str());
        if ((member != in_value.MemberEnd()) && member->value.IsString())
        {
            m_token.assign(member->value.GetString(), member->value.GetStringLength());
        }
    }
    return *this;
}

VJsonValue JsonFormatHandler::SubjectTokenModel::ToJson() const
{
    rapidjson::CrtAllocator allocator;
    VJsonValue object(rapidjson::kObjectType);
    if (!m_fieldName.empty() && !m_token.empty())
    {
        object.AddMember(
            VJsonValue(m_fieldName.c_str(), static_cast<rapidjson::SizeType>(m_fieldName.size()), allocator),
            VJsonValue(m_token.c_str(), static_cast<rapidjson::SizeType>(m_token.size()), allocator), allocator);
    }
    return object;
}

void JsonFormatHandler::SubjectTokenModel::Validate() const
{
    ORVEX_THROW(VNotImplementedException("JsonFormatHandler", "Validate",
        "Validate() interface is deprecated. Use an external validator instead."));
}

void JsonFormatHandler::SubjectTokenModel::Validate(const VJsonValue&) const
{
    ORVEX_THROW(VNotImplementedException("JsonFormatHandler", "Validate",
        "Validate(GenericJsonValue const&) interface is deprecated. Use an external validator instead."));
}

void JsonFormatHandler::SubjectTokenModelValidator::operator()(const SubjectTokenModel& in_model,
                                                               bool in_tokenRequired) const
{
    if (m_fieldName.empty())
    {
        ORVEX_THROW(ErrorException(DIAG_INVALID_AUTH_SPEC, V_ERROR, orvex_wstring("VAuthFail"),
            std::vector<orvex_wstring>{
                orvex_wstring("Cannot specify an empty subject token JSON key in the credential source.")}));
    }
    if (in_model.m_fieldName != m_fieldName)
    {
        ORVEX_THROW(InvalidJsonException("Subject token key in the validator conflicts with the subject token key "
                                         "in the model. Ensure that the subject token key you configure the "
                                         "validator with matches the model.",
            DIAG_INVALID_AUTH_SPEC));
    }
    if (in_tokenRequired && in_model.m_token.empty())
    {
        ORVEX_THROW(MissingRequiredJsonFieldsException(m_fieldName));
    }
}

std::string JsonFormatHandler::ExtractSubjectToken(const std::string& in_content) const
{
    VJsonDocument document;
    // A text nested too deep is refused before the parse, which would overflow the stack.
    const std::size_t tooDeep = VJsonNesting::FindTooDeep(in_content.c_str(), in_content.size());
    if (tooDeep < in_content.size())
    {
        VJsonNesting::RefuseTooDeep(in_content.c_str(), tooDeep, document);
    }
    else
    {
        document.Parse(in_content.c_str(), in_content.size());
    }
    if (document.HasParseError())
    {
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, DS_ERROR,
            orvex_wstring(VHTTPResponse::ParseErrorKey(static_cast<int>(document.GetParseError())))));
    }
    // A root that is no object has no member: the missing-field error.
    if (!document.IsObject() || !document.HasMember(m_fieldName.c_str()))
    {
        ORVEX_THROW(MissingRequiredJsonFieldsException(m_fieldName));
    }
    SubjectTokenModel model(m_fieldName);
    model.ParseJson(document);
    const SubjectTokenModelValidator validator(m_fieldName);
    validator(model, true);
    return model.m_token;
}

// ---- subject-token sources ----------------------------------------------------------------

std::string SingleTokenOnlyStrategy::GetSubjectToken()
{
    std::string token;
    token.swap(m_token);
    return token;
}

FileCredentialSourceStrategy::FileCredentialSourceStrategy(const FileCredentialSource& in_source,
                                                           std::string in_firstToken) :
    m_firstToken(std::move(in_firstToken)), m_path(in_source.file), m_handler(MakeHandler(in_source.format))
{
}

FileCredentialSourceStrategy::FileCredentialSourceStrategy(const FileCredentialSource& in_source) :
    FileCredentialSourceStrategy(in_source, std::string())
{
}

std::string FileCredentialSourceStrategy::GetSubjectToken()
{
    if (!m_firstToken.empty())
    {
        std::string token;
        token.swap(m_firstToken);
        return token;
    }
    boost::system::error_code error;
    if (!boost::filesystem::exists(m_path, error))
    {
        return std::string();
    }
    // The lines joined without their line ends; a file that is no regular file reads as empty.
    std::string content;
    VCredentialFile::ReadRegularFile(m_path, content);
    content.erase(std::remove(content.begin(), content.end(), '\n'), content.end());
    return m_handler->ExtractSubjectToken(content);
}

UrlCredentialSourceStrategy::UrlCredentialSourceStrategy(ILogger* in_logger, const UrlCredentialSource& in_source,
                                                         std::string in_firstToken, const VantuSettings& in_limits) :
    m_logger(in_logger),
    m_limits(in_limits),
    m_firstToken(std::move(in_firstToken)),
    m_url(VantuApi::UriFactory::ParseUri(in_source.url)),
    m_headers(in_source.headers),
    m_handler(MakeHandler(in_source.format))
{
}

UrlCredentialSourceStrategy::UrlCredentialSourceStrategy(ILogger* in_logger, const UrlCredentialSource& in_source,
                                                         std::string in_firstToken) :
    UrlCredentialSourceStrategy(in_logger, in_source, std::move(in_firstToken), DefaultLimits())
{
}

UrlCredentialSourceStrategy::UrlCredentialSourceStrategy(ILogger* in_logger, const UrlCredentialSource& in_source) :
    UrlCredentialSourceStrategy(in_logger, in_source, std::string(), DefaultLimits())
{
}

std::string UrlCredentialSourceStrategy::GetSubjectToken()
{
    if (!m_firstToken.empty())
    {
        std::string token;
        token.swap(m_firstToken);
        return token;
    }
    const std::string userAgent = VUtilities::GetUserAgentString();
    CurlRequest curl;
    curl.m_easy = curl_easy_init();
    curl.m_url = curl_url();
    if ((nullptr == curl.m_easy) || (nullptr == curl.m_url))
    {
        ORVEX_THROW(VAuthFailException("Failed to initialize HTTP client for subject token request."));
    }
    const std::string urlText = m_url.ToString(false);
    curl_url_set(curl.m_url, CURLUPART_URL, urlText.c_str(), 0);
    TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "GetSubjectToken",
        "Sending request to retrieve subject token from URL: %s.", urlText.c_str());
    // The host's signal handlers stay as they are (see VCURLHTTPClient::Reset).
    curl_easy_setopt(curl.m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.m_easy, CURLOPT_CURLU, curl.m_url);
    curl_easy_setopt(curl.m_easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl.m_easy, CURLOPT_USERAGENT, userAgent.c_str());
    curl_easy_setopt(curl.m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl.m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    for (const auto& header : m_headers)
    {
        curl.m_headers = curl_slist_append(curl.m_headers, (header.first + ": " + header.second).c_str());
    }
    if (nullptr != curl.m_headers)
    {
        curl_easy_setopt(curl.m_easy, CURLOPT_HTTPHEADER, curl.m_headers);
    }
    static const std::set<std::string> SENSITIVE{"Authorization"};
    DebugContext context{m_logger, &SENSITIVE, true};
    if ((nullptr != m_logger) && (m_logger->GetLogLevel() >= LOG_DEBUG))
    {
        curl_easy_setopt(curl.m_easy, CURLOPT_DEBUGFUNCTION, DebugCallback);
        curl_easy_setopt(curl.m_easy, CURLOPT_DEBUGDATA, &context);
        curl_easy_setopt(curl.m_easy, CURLOPT_VERBOSE, 1L);
    }
    BodyTarget target;
    curl_easy_setopt(curl.m_easy, CURLOPT_WRITEFUNCTION, WriteCallback);
    curl_easy_setopt(curl.m_easy, CURLOPT_WRITEDATA, &target);
    curl_easy_setopt(curl.m_easy, CURLOPT_ERRORBUFFER, curl.m_errorText);
    // The limits of the token request: the connect time-out, the stall watch, the Timeout budget
    // and the thread's deadline.
    if (m_limits.m_connectTimeoutMs > 0)
    {
        curl_easy_setopt(curl.m_easy, CURLOPT_CONNECTTIMEOUT_MS,
            static_cast<long>(std::min<std::int64_t>(m_limits.m_connectTimeoutMs, LONG_MAX)));
    }
    const std::int64_t stallMs = VApiClient::StallLimitMs(m_limits);
    // A renewal that nobody waits for any more ends the fetch.
    const std::atomic<bool>* const abort = VCredentialGate::CurrentAbort();
    ThrowIfAborted(abort);
    VTransferWatch watch;
    watch.Begin(curl.m_easy, stallMs, (nullptr != abort) ? &AbortProgress : nullptr,
        const_cast<void*>(static_cast<const void*>(abort)));
    curl_easy_setopt(curl.m_easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl.m_easy, CURLOPT_XFERINFOFUNCTION, &VTransferWatch::OnProgress);
    curl_easy_setopt(curl.m_easy, CURLOPT_XFERINFODATA, static_cast<void*>(&watch));
    bool byDeadline = false;
    const std::int64_t limitMs = VTransferDeadline::TransferLimitMs(
        VAbstractAuth::AttemptLimitMs(m_limits.m_timeoutMs, 0, stallMs, 0), byDeadline);
    curl_easy_setopt(curl.m_easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::min<std::int64_t>(limitMs, LONG_MAX)));
    const CURLcode result = curl_easy_perform(curl.m_easy);
    ThrowIfAborted(abort);
    const std::string source = "Failed to retrieve subject token from URL `" + urlText + "`: ";
    if (target.m_tooLong)
    {
        ORVEX_THROW(VAuthFailException(
            source + "the answer is longer than " + std::to_string(MAX_BODY_BYTES) + " bytes."));
    }
    if ((CURLE_ABORTED_BY_CALLBACK == result) && watch.HasStalled())
    {
        ORVEX_THROW(VAuthFailException(
            source + "nothing came for " + std::to_string((stallMs + 999) / 1000) + " seconds."));
    }
    if (CURLE_OPERATION_TIMEDOUT == result)
    {
        const VTransferDeadline* const deadline = VTransferDeadline::Current();
        if ((nullptr != deadline) && (byDeadline || deadline->HasExpired()))
        {
            deadline->ThrowExpired();
        }
        ORVEX_THROW(VAuthFailException(
            source + (('\0' != curl.m_errorText[0]) ? curl.m_errorText : curl_easy_strerror(result))));
    }
    if (CURLE_OK != result)
    {
        ORVEX_THROW(VAuthFailException(
            std::string("Failed to execute HTTP request for subject token: ") + curl_easy_strerror(result)));
    }
    long code = 0;
    curl_easy_getinfo(curl.m_easy, CURLINFO_RESPONSE_CODE, &code);
    if ((code < 200) || (code > 299))
    {
        ORVEX_THROW(VAuthFailException("Failed to retrieve subject token from URL `" + urlText + "`." +
            " HTTP response code: " + std::to_string(code)));
    }
    return m_handler->ExtractSubjectToken(target.m_body);
}

std::string AwsCredentialSourceStrategy::GetSubjectToken()
{
    ORVEX_THROW(UnsupportedExternalAccountConfigurationException("AWS-based credential sources are not yet supported."));
}

// ---- token request ------------------------------------------------------------------------

const char* const DefaultAuthStrategy::TokenRequest::BodyJson::Keys::AUDIENCE = "audience";
const char* const DefaultAuthStrategy::TokenRequest::BodyJson::Keys::GRANT_TYPE = "grant_type";
const char* const DefaultAuthStrategy::TokenRequest::BodyJson::Keys::REQUESTED_TOKEN_TYPE = "requested_token_type";
const char* const DefaultAuthStrategy::TokenRequest::BodyJson::Keys::SCOPE = "scope";
const char* const DefaultAuthStrategy::TokenRequest::BodyJson::Keys::SUBJECT_TOKEN = "subject_token";
const char* const DefaultAuthStrategy::TokenRequest::BodyJson::Keys::SUBJECT_TOKEN_TYPE = "subject_token_type";
const char* const DefaultAuthStrategy::TokenRequest::BodyJson::Keys::OPTIONS = "options";
const char* const DefaultAuthStrategy::TokenRequest::BodyJson::Options::Keys::USER_PROJECT = "userProject";

namespace {
typedef DefaultAuthStrategy::TokenRequest::BodyJson BodyJson;

std::vector<std::pair<const char*, std::string BodyJson::*>> BodyFields()
{
    return {{BodyJson::Keys::AUDIENCE, &BodyJson::audience}, {BodyJson::Keys::GRANT_TYPE, &BodyJson::grant_type},
        {BodyJson::Keys::REQUESTED_TOKEN_TYPE, &BodyJson::requested_token_type},
        {BodyJson::Keys::SCOPE, &BodyJson::scope}, {BodyJson::Keys::SUBJECT_TOKEN, &BodyJson::subject_token},
        {BodyJson::Keys::SUBJECT_TOKEN_TYPE, &BodyJson::subject_token_type}};
}

const char* const OPTIONS_OBJECT_TEXT =
    "Invalid 'options' field. Must be a JSON object or a JSON string containing a formatted JSON object.";
const char* const OPTIONS_SCALAR_TEXT =
    "Invalid 'options' scalar value. Must be either a JSON object or a JSON string containing a formatted JSON object.";
} // namespace

DefaultAuthStrategy::TokenRequest::BodyJson::Options& DefaultAuthStrategy::TokenRequest::BodyJson::Options::ParseJson(
    const VJsonValue& in_value)
{
    AuthJsonModel::ReadString(in_value, Keys::USER_PROJECT, userProject);
    return *this;
}

VJsonValue DefaultAuthStrategy::TokenRequest::BodyJson::Options::ToJson() const
{
    VJsonValue object(rapidjson::kObjectType);
    AuthJsonModel::WriteString(object, Keys::USER_PROJECT, userProject);
    return object;
}

DefaultAuthStrategy::TokenRequest::BodyJson& DefaultAuthStrategy::TokenRequest::BodyJson::ParseJson(
    const VJsonValue& in_value)
{
    for (const auto& field : BodyFields())
    {
        AuthJsonModel::ReadString(in_value, field.first, this->*field.second);
    }
    if (in_value.IsObject() && in_value.HasMember(Keys::OPTIONS))
    {
        const VJsonValue& value = in_value[Keys::OPTIONS];
        VJsonDocument parsed;
        const VJsonValue* object = nullptr;
        if (value.IsObject())
        {
            object = &value;
        }
        else if (value.IsString())
        {
            parsed.Parse(value.GetString(), value.GetStringLength());
            if (!parsed.HasParseError() && parsed.IsObject())
            {
                object = &parsed;
            }
        }
        if (nullptr == object)
        {
            ORVEX_THROW(InvalidJsonException(OPTIONS_SCALAR_TEXT, DIAG_INVALID_AUTH_SPEC));
        }
        options = std::make_shared<Options>();
        options->ParseJson(*object);
    }
    return *this;
}

VJsonValue DefaultAuthStrategy::TokenRequest::BodyJson::ToJson() const
{
    VJsonValue object(rapidjson::kObjectType);
    for (const auto& field : BodyFields())
    {
        AuthJsonModel::WriteString(object, field.first, this->*field.second);
    }
    if (options)
    {
        AuthJsonModel::WriteString(object, Keys::OPTIONS, Compact(options->ToJson()));
    }
    return object;
}

DriverSupport::Uri::Query DefaultAuthStrategy::TokenRequest::BodyJson::ToFormUrlBody() const
{
    DriverSupport::Uri::Query query;
    for (const auto& field : BodyFields())
    {
        if (!(this->*field.second).empty())
        {
            query.AddParam(field.first, this->*field.second);
        }
    }
    if (options)
    {
        rapidjson::CrtAllocator allocator;
        VJsonValue object(rapidjson::kObjectType);
        object.AddMember(VJsonValue(Options::Keys::USER_PROJECT, allocator),
            VJsonValue(options->userProject.c_str(), static_cast<rapidjson::SizeType>(options->userProject.size()),
                allocator),
            allocator);
        query.AddParam(Keys::OPTIONS, Compact(object));
    }
    return query;
}

void DefaultAuthStrategy::TokenRequest::TokenRequestBodyValidator::operator()(const BodyJson& in_body) const
{
    std::vector<std::string> missing;
    for (const auto& field : BodyFields())
    {
        if ((in_body.*field.second).empty())
        {
            missing.emplace_back(field.first);
        }
    }
    if (in_body.options && in_body.options->userProject.empty())
    {
        missing.emplace_back(BodyJson::Options::Keys::USER_PROJECT);
    }
    if (!missing.empty())
    {
        ORVEX_THROW(MissingRequiredJsonFieldsException(missing));
    }
}

void DefaultAuthStrategy::TokenRequest::TokenRequestBodyValidator::operator()(const VJsonValue& in_value) const
{
    std::vector<std::string> missing;
    for (const auto& field : BodyFields())
    {
        if (!in_value.IsObject() || !in_value.HasMember(field.first) || !in_value[field.first].IsString() ||
            (0 == in_value[field.first].GetStringLength()))
        {
            missing.emplace_back(field.first);
        }
    }
    if (in_value.IsObject() && in_value.HasMember(BodyJson::Keys::OPTIONS))
    {
        const VJsonValue& options = in_value[BodyJson::Keys::OPTIONS];
        if (!options.IsObject())
        {
            ORVEX_THROW(InvalidJsonException(OPTIONS_OBJECT_TEXT, DIAG_INVALID_AUTH_SPEC));
        }
        const char* const key = BodyJson::Options::Keys::USER_PROJECT;
        if (!options.HasMember(key) || !options[key].IsString() || (0 == options[key].GetStringLength()))
        {
            missing.emplace_back(key);
        }
    }
    if (!missing.empty())
    {
        ORVEX_THROW(MissingRequiredJsonFieldsException(missing));
    }
}

DefaultAuthStrategy::TokenRequest::TokenRequest(ILogger* in_logger, const DriverSupport::Uri& in_url) :
    VAuthTokenRequest(in_logger, DriverSupport::HTTPRequestType::HTTP_POST,
        DriverSupport::HTTPContentType::HTTP_CONTENT_FORM_URLENCODED, in_url.ToString(false), std::string())
{
}

void DefaultAuthStrategy::TokenRequest::BuildTokenRequestBody(const DefaultConfigurationFile& in_config,
                                                              const std::set<std::string>& in_scopes,
                                                              const std::string& in_subjectToken)
{
    m_body = std::make_shared<BodyJson>();
    m_body->audience = in_config.audience;
    m_body->grant_type = EXCHANGE_GRANT;
    m_body->requested_token_type = ACCESS_TOKEN_TYPE;
    m_body->scope = VAbstractAuth::ScopeSetToString(in_scopes);
    m_body->subject_token = in_subjectToken;
    m_body->subject_token_type = in_config.subject_token_type;
    if (!in_config.workforce_pool_user_project.empty())
    {
        m_body->options = std::make_shared<BodyJson::Options>();
        m_body->options->userProject = in_config.workforce_pool_user_project;
    }
    TokenRequestBodyValidator()(*m_body);
    // Names and values are percent-encoded, so that a subject token read from outside cannot add
    // or replace form parameters.
    DriverSupport::Uri::Query encoded;
    const DriverSupport::Uri::Query plain = m_body->ToFormUrlBody();
    for (const auto& parameter : plain.GetQueryParams())
    {
        encoded.AddParam(VAbstractAuth::PercentEncode(parameter.first), VAbstractAuth::PercentEncode(parameter.second));
    }
    const std::string text = encoded.ToString();
    SetBody((!text.empty() && ('?' == text.front())) ? text.substr(1) : text);
}

// ---- strategy -----------------------------------------------------------------------------

DefaultAuthStrategy::DefaultAuthStrategy(ILogger* in_logger, VApiClient& in_apiClient,
                                         const VantuApi::ServiceUris& in_uris, std::set<std::string> in_scopes,
                                         const DefaultConfigurationFile& in_config, std::string_view in_subjectToken) :
    AbstractAuthStrategy(in_logger, in_apiClient, in_uris, in_config, std::move(in_scopes)),
    m_config(in_config),
    m_subjectToken(in_subjectToken)
{
    const std::shared_ptr<CredentialSource>& source = m_config.credential_source;
    if (!source)
    {
        WARNING_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "DefaultAuthStrategy",
            "No credential source configured. Given subject token will be used for a single authentication request "
            "and then revoked. To execute processes for longer than the lifetime of this token, re-connect with a "
            "configuration which includes a valid credential source.");
        m_source.reset(new SingleTokenOnlyStrategy(m_subjectToken));
        return;
    }
    switch (source->GetType())
    {
        case CredentialSourceType::FILE:
            m_source.reset(new FileCredentialSourceStrategy(
                dynamic_cast<const FileCredentialSource&>(*source), m_subjectToken));
            break;
        case CredentialSourceType::URL:
            m_source.reset(new UrlCredentialSourceStrategy(m_logger, dynamic_cast<const UrlCredentialSource&>(*source),
                m_subjectToken, m_apiClient.GetSettings()));
            break;
        case CredentialSourceType::AWS:
            m_source.reset(new AwsCredentialSourceStrategy(dynamic_cast<const AwsCredentialSource&>(*source)));
            break;
        default:
            ORVEX_THROW(UnsupportedCredentialSourceException("executable"));
    }
}

DefaultAuthStrategy::DefaultAuthStrategy(ILogger* in_logger, VApiClient& in_apiClient,
                                         const VantuApi::ServiceUris& in_uris, std::set<std::string> in_scopes,
                                         const DefaultConfigurationFile& in_config) :
    DefaultAuthStrategy(in_logger, in_apiClient, in_uris, std::move(in_scopes), in_config, std::string_view())
{
}

std::shared_ptr<VHttpCredentials> DefaultAuthStrategy::RefreshAccessToken()
{
    if (!m_source)
    {
        ORVEX_THROW(VAuthFailException(
            "No credential source was configured and the previous subject token has expired."));
    }
    const std::string subjectToken = m_source->GetSubjectToken();
    if (subjectToken.empty())
    {
        ORVEX_THROW(VAuthFailException("No subject token. If you provided a token in a file or through a service "
                                       "(e.g. HTTP server), ensure that it is accessible by the ODBC driver."));
    }
    TokenRequest request(m_logger, m_baseUrl);
    request.BuildTokenRequestBody(m_config, m_scopes, subjectToken);
    VAuthTokenResponse response(m_logger, m_baseUrl.ToString(false));
    VAbstractAuth::ExecuteTokenRequest(m_apiClient, request, response);
    std::shared_ptr<VHttpCredentials> credentials = std::make_shared<VHttpCredentials>();
    response.ConsumeCredentials(*credentials);
    if (subjectToken == m_subjectToken)
    {
        m_subjectToken.clear();
    }
    return credentials;
}

} // namespace ExternalAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
