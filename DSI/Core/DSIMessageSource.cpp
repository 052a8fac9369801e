/*
 * Offers message lookup on top of DSIMessageManager and fills numbered placeholders such as "%1%"
 * with parameters. Lookups go to the manager, and the parameters are put in afterwards, provided
 * that a real message was found. The object also listens for changes of the message path setting
 * and passes them on as a deferred invalidation, which the next lookup carries out. Exceptions
 * that leave a lookup are logged and rethrown, while a failure during substitution yields the
 * unfilled message.
 */
#include "DSI/DSIMessageSource.h"

#include "DSI/DSIMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/MessageParamsToString.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"

#include <cstring>
#include <strings.h>

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

const char* const DSIMessageSource::SETTING_ERRORMESSAGESPATH = "ERRORMESSAGESPATH";

namespace {

const char* const NAMESPACE = "Orvex::DSI";
const char* const CLASS = "DSIMessageSource";

// The head of a rendered message that names it in warnings: up to and including its first ")"
// (vendor, component and native code).
std::string MessageHead(const orvex_wstring& in_message)
{
    // For "[Orvex][DSI] (10) Text" the bracket is at index 16, so 17 characters are taken:
    // "[Orvex][DSI] (10)". Without a ")" the warning shows "<Unknown>".
    const int close = in_message.Find(orvex_wstring(")"), 0);
    return (-1 == close) ? std::string("<Unknown>") : in_message.Substr(0, close + 1).GetAsUTF8();
}

// Returns a reference, so the argument must outlive the result.
const orvex_wstring& NonNull(const orvex_wstring& in_text)
{
    return in_text.IsNull() ? orvex_wstring::Empty() : in_text;
}

} // namespace

// Registration comes last, once the manager is set up, because from then on OnSettingChanged may
// reach into it.
DSIMessageSource::DSIMessageSource(bool in_isVendorStringPrefixed) : m_manager(in_isVendorStringPrefixed)
{
    m_manager.SetVendorName(orvex_wstring("Orvex"));
    OrvexSettingReader::RegisterListener(*this, SETTING_ERRORMESSAGESPATH);
}

DSIMessageSource::~DSIMessageSource()
{
    // An exception leaving a destructor would end the process. The listener is removed here, in
    // the body, while m_manager still exists.
    try
    {
        OrvexSettingReader::UnregisterListener(*this, SETTING_ERRORMESSAGESPATH);
    }
    catch (...)
    {
        // The setting reader was reset meanwhile and no longer knows this listener.
        ORVEX_TRACE(1, "%s", "The message source was no longer registered with the setting reader.");
    }
}

// Looks the message up in the default locale and discards the text. The result is
// DSI_INVALID_ERRORCODE when the lookup fails.
std::int32_t DSIMessageSource::GetNativeErrorCode(const orvex_wstring& in_messageKey, std::int32_t in_componentId)
{
    orvex_wstring scratch;
    std::int32_t nativeErrorCode = DSI_INVALID_ERRORCODE;
    m_manager.GetErrorMessage(DSIMessageManager::DEFAULT_LOCALE, in_messageKey, in_componentId, scratch, nativeErrorCode,
        nullptr);
    return nativeErrorCode;
}

void DSIMessageSource::LoadMessage(
    const std::string& in_locale,
    const orvex_wstring& in_messageKey,
    std::int32_t in_componentId,
    orvex_wstring& out_message)
{
    std::int32_t nativeErrorCode = DSI_INVALID_ERRORCODE;
    LoadMessage(in_locale, in_messageKey, in_componentId, out_message, nativeErrorCode);
}

// Passes no parameters, so placeholders in the message stay as they are.
void DSIMessageSource::LoadMessage(
    const std::string& in_locale,
    const orvex_wstring& in_messageKey,
    std::int32_t in_componentId,
    orvex_wstring& out_message,
    std::int32_t& out_nativeErrorCode)
{
    try
    {
        m_manager.GetErrorMessage(in_locale, in_messageKey, in_componentId, out_message, out_nativeErrorCode, nullptr);
    }
    catch (...)
    {
        ILogger* logger = ILogger::GetGlobalLogger();
        // The swallowing log macros keep a failure of the log from replacing the exception that is
        // about to be rethrown.
        EXCEPTION_LOG_SWALLOW_EXCEPTIONS(logger, NAMESPACE, CLASS, "LoadMessage");
        // The locale goes through SafeLocale so that a refused text does not reach the log; false
        // avoids repeating the warning about it.
        ERROR_LOG_SWALLOW_EXCEPTIONS(logger, NAMESPACE, CLASS, "LoadMessage",
            "Error occurred while attempting to load message with key '%s' for locale '%s' in component %d.",
            in_messageKey.GetAsUTF8().c_str(), DSIMessageManager::SafeLocale(in_locale, false).c_str(),
            static_cast<int>(in_componentId));
        ORVEX_RETHROW;
    }
}

void DSIMessageSource::LoadMessage(
    const std::string& in_locale,
    const orvex_wstring& in_messageKey,
    std::int32_t in_componentId,
    const std::vector<orvex_wstring>& in_messageParams,
    orvex_wstring& out_message)
{
    std::int32_t nativeErrorCode = DSI_INVALID_ERRORCODE;
    LoadMessage(in_locale, in_messageKey, in_componentId, in_messageParams, out_message, nativeErrorCode);
}

void DSIMessageSource::LoadMessage(
    const std::string& in_locale,
    const orvex_wstring& in_messageKey,
    std::int32_t in_componentId,
    const std::vector<orvex_wstring>& in_messageParams,
    orvex_wstring& out_message,
    std::int32_t& out_nativeErrorCode)
{
    try
    {
        m_manager.GetErrorMessage(
            in_locale, in_messageKey, in_componentId, out_message, out_nativeErrorCode, &in_messageParams);
        // A failure text is not a template. It quotes the key and the parameters, and a parameter
        // such as "50%1%" inside it would be mistaken for a placeholder.
        if (DSI_INVALID_ERRORCODE != out_nativeErrorCode)
        {
            out_message = GetParameterizedMessage(out_message, in_messageParams);
        }
    }
    catch (...)
    {
        ILogger* logger = ILogger::GetGlobalLogger();
        EXCEPTION_LOG_SWALLOW_EXCEPTIONS(logger, NAMESPACE, CLASS, "LoadMessage");
        ERROR_LOG_SWALLOW_EXCEPTIONS(logger, NAMESPACE, CLASS, "LoadMessage",
            "Error occurred while attempting to load message with key '%s' and arguments [%s] for locale '%s' in "
            "component %d.",
            in_messageKey.GetAsUTF8().c_str(), MessageParamsToString(in_messageParams).c_str(),
            DSIMessageManager::SafeLocale(in_locale, false).c_str(), static_cast<int>(in_componentId));
        ORVEX_RETHROW;
    }
}

void DSIMessageSource::RegisterMessages(const std::string& in_fileName, std::int32_t in_componentId)
{
    RegisterMessages(in_fileName, std::vector<std::int32_t>(1, in_componentId));
}

void DSIMessageSource::RegisterMessages(const std::string& in_fileName, const std::vector<std::int32_t>& in_componentIds)
{
    m_manager.RegisterMessages(orvex_wstring(in_fileName), in_componentIds);
}

void DSIMessageSource::SetComponentName(std::int32_t in_componentId, const orvex_wstring& in_name)
{
    m_manager.SetComponentName(in_componentId, in_name);
}

void DSIMessageSource::SetVendorName(const orvex_wstring& in_name)
{
    m_manager.SetVendorName(in_name);
}

void DSIMessageSource::SetVendorStringPrefixed(bool in_isVendorStringPrefixed)
{
    m_manager.SetVendorStringPrefixed(in_isVendorStringPrefixed);
}

// Called by the setting reader for the one key this object registered for. Cached texts may come
// from files under the old path, so they must be dropped, but only a request is left here.
void DSIMessageSource::OnSettingChanged(
    const std::string& in_setting,
    const std::string& in_oldValue,
    const std::string& in_newValue)
{
    // The setting reader compares keys without regard to ASCII case.
    ORVEX_ASSERT_THROW(0 == strcasecmp(in_setting.c_str(), SETTING_ERRORMESSAGESPATH));
    ORVEX_ASSERT_THROW(in_oldValue != in_newValue);
    // The reader's lock is held here: taking the manager's lock now could deadlock with a lookup
    // that holds it and reads this very setting.
    m_manager.RequestInvalidation();
}

// Finds the next pair of "%" from in_position on and returns the zero-based index between them:
// "%1%" gives 0. Two cases return -1: with out_end at -1 no further pair exists, and with out_end
// set the text between the signs is no number. "%0%" also comes out as -1 and is therefore kept as
// ordinary text.
std::int64_t DSIMessageSource::GetParameterIndex(
    const orvex_wstring& in_message,
    std::int32_t in_position,
    std::int32_t& out_start,
    std::int32_t& out_end)
{
    const orvex_wstring delimiter("%");
    out_start = in_message.Find(delimiter, in_position);
    if (-1 == out_start)
    {
        out_end = -1;
        return -1;
    }
    out_end = in_message.Find(delimiter, out_start + 1);
    if (-1 == out_end)
    {
        return -1;
    }
    const orvex_wstring number = in_message.Substr(out_start + 1, out_end - out_start - 1);
    try
    {
        // Widened before the subtraction, so even the smallest 32-bit number cannot overflow.
        return static_cast<std::int64_t>(NumberConverter::ConvertWStringToInt32(number, true)) - 1;
    }
    catch (...)
    {
        const std::string reason = ErrorException::GetCurrentExceptionMessage().GetAsUTF8();
        ERROR_LOG_SWALLOW_EXCEPTIONS(ILogger::GetGlobalLogger(), NAMESPACE, CLASS, "GetParameterIndex", "%s",
            reason.c_str());
        return -1;
    }
}

// Walks the message once and builds the result beside it. "Column %1% of %2%" with "A" and "T"
// becomes "Column A of T". Problems with placeholders are logged as warnings and do not stop the
// substitution.
orvex_wstring DSIMessageSource::GetParameterizedMessage(
    const orvex_wstring& in_message,
    const std::vector<orvex_wstring>& in_parameters)
{
    if (in_message.IsNull())
    {
        return in_message;
    }
    try
    {
        ILogger* logger = ILogger::GetGlobalLogger();
        const std::int64_t count = static_cast<std::int64_t>(in_parameters.size());
        // One flag for each parameter, used to report repeated and unused ones.
        std::vector<bool> isUsed(in_parameters.size(), false);
        orvex_wstring result(orvex_wstring::Empty());
        std::int32_t position = 0;
        for (;;)
        {
            std::int32_t start = -1;
            std::int32_t end = -1;
            const std::int64_t index = GetParameterIndex(in_message, position, start, end);
            if (-1 == end)
            {
                // No pair is left: the rest is copied as it is, including a single "%".
                result += in_message.Substr(position);
                break;
            }
            if (-1 == index)
            {
                // Not a placeholder: its closing "%" may open the next one.
                result += in_message.Substr(position, end - position);
                // Resumes on the closing "%", not after it. In "100% of %1%" the first pair
                // encloses " of ", so "100% of " is copied and the scan goes on at index 8, where
                // "%1%" is then found.
                position = end;
                continue;
            }
            if ((0 <= index) && (index < count))
            {
                result += in_message.Substr(position, start - position);
                // The parameter goes into the result while the scan continues in in_message, so
                // percent signs inside a parameter are not expanded.
                result += NonNull(in_parameters[static_cast<std::size_t>(index)]);
                // A repeated placeholder is filled each time; the warning is the only consequence.
                if (isUsed[static_cast<std::size_t>(index)])
                {
                    WARNING_LOG(logger, NAMESPACE, CLASS, "GetParameterizedMessage",
                        "The parameter with index = %lld has been used multiple times in error message %s.",
                        static_cast<long long>(index), MessageHead(in_message).c_str());
                }
                isUsed[static_cast<std::size_t>(index)] = true;
            }
            else
            {
                // Copies the placeholder itself as well: "%5%" with two parameters stays visible
                // in the text as "%5%".
                result += in_message.Substr(position, end + 1 - position);
                WARNING_LOG(logger, NAMESPACE, CLASS, "GetParameterizedMessage",
                    "The parameter with index = %lld is out of range in error message %s.",
                    static_cast<long long>(index), MessageHead(in_message).c_str());
            }
            position = end + 1;
        }
        for (std::size_t i = 0; i < isUsed.size(); ++i)
        {
            // Reached after the whole message has been scanned, because only then is it known
            // which parameters were left out.
            if (!isUsed[i])
            {
                WARNING_LOG(logger, NAMESPACE, CLASS, "GetParameterizedMessage",
                    "The parameter with index = %zx has not been used in error message %s.", i,
                    MessageHead(in_message).c_str());
            }
        }
        return result;
    }
    catch (...)
    {
        ILogger* logger = ILogger::GetGlobalLogger();
        EXCEPTION_LOG_SWALLOW_EXCEPTIONS(logger, NAMESPACE, CLASS, "GetParameterizedMessage");
        ERROR_LOG_SWALLOW_EXCEPTIONS(logger, NAMESPACE, CLASS, "GetParameterizedMessage",
            "Exception occurred while generating the parameterized error message for error message \"%s\" with "
            "arguments [%s].",
            in_message.GetAsUTF8().c_str(), MessageParamsToString(in_parameters).c_str());
        // The unfilled message still tells the user more than an exception would, so it is
        // returned in place of one.
        return in_message;
    }
}

} // namespace DSI
} // namespace Orvex
