#include "Source/VantuAPI/Authentication/ImpersonatedCredentialsResponse.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"
#include "Source/VantuAPI/Authentication/VAuthExceptions.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredJsonFieldsException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <chrono>
#include <stdexcept>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu::CorvantaApi::V3;

namespace Orvex {
namespace Vantu {
namespace Authentication {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "ImpersonatedCredentialsResponse";
rapidjson::CrtAllocator s_allocator;

} // namespace

const char* const ImpersonatedCredentialsResponse::BodyModel::Keys::ACCESS_TOKEN = "accessToken";
const char* const ImpersonatedCredentialsResponse::BodyModel::Keys::EXPIRE_TIME = "expireTime";

ImpersonatedCredentialsResponse::BodyModel& ImpersonatedCredentialsResponse::BodyModel::ParseJson(
    const VJsonValue& in_value)
{
    if (VJsonFields::HasString(in_value, Keys::ACCESS_TOKEN))
    {
        accessToken = VJsonFields::StringOf(in_value, Keys::ACCESS_TOKEN);
    }
    if (VJsonFields::HasString(in_value, Keys::EXPIRE_TIME))
    {
        expireTime = VJsonFields::StringOf(in_value, Keys::EXPIRE_TIME);
    }
    return *this;
}

VJsonValue ImpersonatedCredentialsResponse::BodyModel::ToJson() const
{
    VJsonValue object(rapidjson::kObjectType);
    if (!accessToken.empty())
    {
        object.AddMember(rapidjson::StringRef(Keys::ACCESS_TOKEN),
            VJsonValue(accessToken.c_str(), static_cast<rapidjson::SizeType>(accessToken.size()), s_allocator),
            s_allocator);
    }
    if (!expireTime.empty())
    {
        object.AddMember(rapidjson::StringRef(Keys::EXPIRE_TIME),
            VJsonValue(expireTime.c_str(), static_cast<rapidjson::SizeType>(expireTime.size()), s_allocator),
            s_allocator);
    }
    return object;
}

void ImpersonatedCredentialsResponse::BodyModelValidator::operator()(const VJsonValue& in_value) const
{
    std::vector<std::string> missing;
    if (!VJsonFields::HasString(in_value, BodyModel::Keys::ACCESS_TOKEN))
    {
        missing.emplace_back(BodyModel::Keys::ACCESS_TOKEN);
    }
    if (!VJsonFields::HasString(in_value, BodyModel::Keys::EXPIRE_TIME))
    {
        missing.emplace_back(BodyModel::Keys::EXPIRE_TIME);
    }
    if (!missing.empty())
    {
        ORVEX_THROW(MissingRequiredJsonFieldsException(missing));
    }
}

ImpersonatedCredentialsResponse::ImpersonatedCredentialsResponse(ILogger* in_log, const std::string& in_url) :
    VAuthTokenResponse(in_log, in_url)
{
}

void ImpersonatedCredentialsResponse::PostProcess()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess");
    ParseBody();
    const VJsonDocument& document = m_data->m_document;
    if (document.HasParseError())
    {
        const int code = static_cast<int>(document.GetParseError());
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, DS_ERROR, orvex_wstring(ParseErrorKey(code))));
    }
    try
    {
        BodyModelValidator()(document);
    }
    catch (const MissingRequiredJsonFieldsException&)
    {
        if (!document.IsObject() || !document.HasMember("error"))
        {
            throw;
        }
        const VJsonValue& error = document["error"];
        std::string message;
        if (error.IsString())
        {
            message.assign(error.GetString(), error.GetStringLength());
            if (document.HasMember("error_description"))
            {
                message += ". " + VJsonFields::StringOf(document, "error_description");
            }
        }
        else if (error.IsObject())
        {
            const std::string code = (error.HasMember("code") && error["code"].IsInt64())
                ? std::to_string(error["code"].GetInt64())
                : std::string();
            message = "[" + code + "][" + VJsonFields::StringOf(error, "status") + "] " + VJsonFields::StringOf(error, "message");
        }
        ERROR_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess", "%s", message.c_str());
        ORVEX_THROW(VAuthFailException(message));
    }
    m_body = BodyModel();
    m_body.ParseJson(document);
    const std::int64_t lifetime = CalculateExpirationTime(m_body.expireTime);
    SetBearerToken(m_body.accessToken, lifetime);
}

std::int64_t ImpersonatedCredentialsResponse::CalculateExpirationTime(std::string in_expireTime)
{
    const std::int64_t DEFAULT_SECONDS = 3600;
    if (in_expireTime.empty())
    {
        return DEFAULT_SECONDS;
    }
    std::string text;
    for (char c : in_expireTime)
    {
        if ('Z' != c)
        {
            text.push_back(('T' == c) ? ' ' : c);
        }
    }
    text = text.substr(0, text.find('.'));
    if (text.empty())
    {
        return DEFAULT_SECONDS;
    }
    const std::string::size_type blank = text.find(' ');
    const std::string datePart = text.substr(0, blank);
    const std::string timePart = (std::string::npos == blank) ? std::string() : text.substr(blank + 1);
    // The date and time parsers read digits and their separators only; any other byte is refused
    // before them.
    if ((std::string::npos != datePart.find_first_not_of("0123456789-")) ||
        (std::string::npos != timePart.find_first_not_of("0123456789:")))
    {
        throw std::out_of_range("expireTime is no UTC time");
    }
    const boost::gregorian::date date =
        boost::date_time::parse_date<boost::gregorian::date>(datePart, boost::date_time::ymd_order_iso);
    if (timePart.empty())
    {
        throw std::out_of_range("expireTime has no time of day");
    }
    const boost::posix_time::time_duration time =
        boost::date_time::str_from_delimited_time_duration<boost::posix_time::time_duration, char>(timePart);
    const boost::posix_time::ptime point(date, time);
    const boost::posix_time::ptime epoch(boost::gregorian::date(1970, 1, 1));
    const std::int64_t seconds = (point - epoch).total_seconds();
    // Counted in seconds: the clock's nanoseconds do not reach the years a text may name.
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::int64_t whole = seconds - now / 1000000000LL;
    // The whole seconds left; less than a minute gives the short lifetime.
    const std::int64_t remaining = (0 != now % 1000000000LL) ? whole - 1 : whole;
    return (remaining >= 60) ? remaining : 30;
}

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
