/*
 * Resolves a locale, component ID and message key to a text and a native error code. A lookup asks
 * the cache first; on a miss it takes the manager's lock, finds the component's file and the
 * locale's reader for it, and lets the cache load through that reader. Failures are answered with
 * a text describing them and DSI_INVALID_ERRORCODE. Changes that affect finished texts drop cache
 * and readers together. Methods holding the lock call others that take it again, so it must be
 * recursive, and it is taken before the cache's own lock, not after it.
 */
#include "DSI/DSIMessageManager.h"

#include "DSI/DSIException.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/IMessageDriverLink.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"

#include <utility>

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

const char* const DSIMessageManager::DEFAULT_LOCALE = "en-US";

namespace {

const char* const NAMESPACE = "Orvex::DSI";
const char* const CLASS = "DSIMessageManager";

// Locales that get readers of their own; further ones are served in "en-US".
const std::size_t MAX_LOCALES = 32;

struct ComponentFile
{
    std::int32_t m_componentId;
    const char* m_fileName;
};

// Components may share a file, as 1, 2 and 3 do. ID 6 has no row although IsCustomComponentID
// counts it as built in, so unless it is registered a lookup for it gets the "Invalid source
// component ID" text.
const ComponentFile g_initialComponentToFilenameMappings[] = {
    { 1, "ODBCMessages" },
    { 2, "ODBCMessages" },
    { 3, "ODBCMessages" },
    { 4, "SQLEngineMessages" },
    { 5, "CSCommonMessages" },
    { 7, "ServerMessages" },
    { 11, "OLEDBMessages" },
};

// The files whose readers each locale gets at once.
const char* const SDK_MESSAGE_FILES[] = {
    "ODBCMessages",
    "SQLEngineMessages",
    "CSCommonMessages",
    "ServerMessages",
    "OLEDBMessages",
};

// "['a', 'b''c']": each parameter in single quotes with inner single quotes doubled.
orvex_wstring FormatMessageParameters(const std::vector<orvex_wstring>& in_parameters)
{
    const orvex_wstring quote("'");
    const orvex_wstring doubled("''");
    orvex_wstring text("[");
    for (std::size_t i = 0; i < in_parameters.size(); ++i)
    {
        if (i)
        {
            text += orvex_wstring(", ");
        }
        // A null parameter is shown as an empty pair of quotes. The copy is needed because Replace
        // changes the string in place.
        orvex_wstring parameter(in_parameters[i].IsNull() ? orvex_wstring::Empty() : in_parameters[i]);
        parameter.Replace(quote, doubled);
        text += quote + parameter + quote;
    }
    text += orvex_wstring("]");
    return text;
}

} // namespace

// The file map is filled from the initial table, and the readers for the default locale are
// created at once, so FindMessage can rely on that locale being initialized.
DSIMessageManager::DSIMessageManager(bool in_isVendorStringPrefixed)
    : m_isVendorStringPrefixed(in_isVendorStringPrefixed), m_isInvalidationPending(false), m_isLocaleLimitReported(false)
{
    for (const ComponentFile& mapping : g_initialComponentToFilenameMappings)
    {
        m_componentsToFileMap.emplace(mapping.m_componentId, orvex_wstring(mapping.m_fileName));
    }
    CriticalSectionLock lock(m_criticalSection);
    InitializeSDKMessages(DEFAULT_LOCALE);
}

DSIMessageManager::~DSIMessageManager()
{
}

// Built-in IDs are 1 to 7 and 11; anything else, such as 8, 100 or a negative number, is custom.
// FindMessage creates missing readers for custom components only.
bool DSIMessageManager::IsCustomComponentID(std::int32_t in_componentId)
{
    return !(((1 <= in_componentId) && (in_componentId <= 7)) || (11 == in_componentId));
}

// Returns a reference either to the argument or to a static default, so the argument must outlive
// the result. Callers that are already reporting an error pass false for in_warn to avoid a second
// message.
const std::string& DSIMessageManager::SafeLocale(const std::string& in_locale, bool in_warn)
{
    static const std::string s_defaultLocale(DEFAULT_LOCALE);
    if (DSIXmlMessageReader::IsPlainLocale(in_locale))
    {
        return in_locale;
    }
    if (in_warn)
    {
        // The refused text itself stays out of the log.
        WARNING_LOG_SWALLOW_EXCEPTIONS(ILogger::GetGlobalLogger(), NAMESPACE, CLASS, "GetErrorMessage",
            "A locale of %zu bytes that is not a plain locale name was refused; \"%s\" is used instead.",
            in_locale.size(), DEFAULT_LOCALE);
    }
    return s_defaultLocale;
}

// Answers from the cache if it can, then from the files. An exception on the way is logged and
// becomes the text in out_text, so the caller still receives a message, recognizable by
// DSI_INVALID_ERRORCODE.
void DSIMessageManager::GetErrorMessage(
    const std::string& in_locale,
    const orvex_wstring& in_messageID,
    std::int32_t in_sourceComponentID,
    orvex_wstring& out_text,
    std::int32_t& out_nativeErrorCode,
    const std::vector<orvex_wstring>* in_messageParameters)
{
    const std::string& locale = SafeLocale(in_locale, true);
    orvex_wstring reason;
    try
    {
        // Must come before the cache lookup, or texts from before the requested invalidation would
        // still be served.
        ApplyPendingInvalidation();
        // The usual path: a hit needs the cache's lock but not the manager's.
        if (m_cache.GetErrorMessage(locale, in_messageID, in_sourceComponentID, out_text, out_nativeErrorCode))
        {
            return;
        }
        FindMessage(locale, in_messageID, in_messageParameters, in_sourceComponentID, out_text, out_nativeErrorCode);
        return;
    }
    catch (...)
    {
        // Stays empty when no driver link exists. With a link, its message source resolves the
        // exception's text and its log, if it has one, replaces the global logger.
        SharedPtr<IMessageSource> source;
        ILogger* logger = ILogger::GetGlobalLogger();
        IMessageDriverLink* link = IMessageDriverLink::Get();
        if (link)
        {
            source = link->GetMessageSource();
            if (link->GetDriverLog())
            {
                logger = link->GetDriverLog();
            }
        }
        // Resolved with no lock of this manager held: the source may be this manager's own.
        reason = ErrorException::GetCurrentExceptionMessage(source, locale);
        ERROR_LOG_SWALLOW_EXCEPTIONS(logger, NAMESPACE, CLASS, "GetErrorMessage",
            "Exception caught - in_locale='%s' in_messageID='%s' in_messageParameters=%s in_sourceComponentID=%d : %s",
            locale.c_str(), in_messageID.GetAsUTF8().c_str(),
            in_messageParameters ? FormatMessageParameters(*in_messageParameters).GetAsUTF8().c_str() : "[]",
            static_cast<int>(in_sourceComponentID), reason.GetAsUTF8().c_str());
    }
    // Taken only now, after the exception has been resolved and logged, because OnError reads the
    // vendor string and the component names.
    CriticalSectionLock lock(m_criticalSection);
    OnError(in_messageID, in_messageParameters, in_sourceComponentID, reason, out_text, out_nativeErrorCode);
}

// Holds the manager's lock for the whole search, file reading included, so InvalidateCache cannot
// destroy a reader that is in use here.
void DSIMessageManager::FindMessage(
    const std::string& in_locale,
    const orvex_wstring& in_messageID,
    const std::vector<orvex_wstring>* in_messageParameters,
    std::int32_t in_sourceComponentID,
    orvex_wstring& out_text,
    std::int32_t& out_nativeErrorCode)
{
    CriticalSectionLock lock(m_criticalSection);
    const std::map<std::int32_t, orvex_wstring>::const_iterator file = m_componentsToFileMap.find(in_sourceComponentID);
    if (m_componentsToFileMap.end() == file)
    {
        OnError(in_messageID, in_messageParameters, in_sourceComponentID,
            orvex_wstring("Invalid source component ID: ") + NumberConverter::ConvertInt32ToWString(in_sourceComponentID),
            out_text, out_nativeErrorCode);
        return;
    }

    // A copy, because the locale may be replaced by the default below.
    std::string locale(in_locale);
    // Locales that are already initialized keep their readers even at the limit. The default
    // locale counts too, so with 32 initialized, 31 others have their own readers and the next new
    // one is switched to "en-US".
    if ((m_initializedLocales.end() == m_initializedLocales.find(locale)) && (m_initializedLocales.size() >= MAX_LOCALES))
    {
        // Reported once and then kept quiet until InvalidateCache resets the flag; otherwise each
        // lookup in a surplus locale would repeat the warning.
        if (!m_isLocaleLimitReported)
        {
            m_isLocaleLimitReported = true;
            WARNING_LOG_SWALLOW_EXCEPTIONS(ILogger::GetGlobalLogger(), NAMESPACE, CLASS, "FindMessage",
                "More than %zu locales were asked for; further locales are served in \"%s\".", MAX_LOCALES,
                DEFAULT_LOCALE);
        }
        locale = DEFAULT_LOCALE;
    }
    // After a switch to the default this finds it initialized, so nothing is created for the
    // surplus locale.
    if (m_initializedLocales.end() == m_initializedLocales.find(locale))
    {
        InitializeSDKMessages(locale);
    }

    ReaderMap& readers = GetReaders(locale);
    ReaderMap::iterator found = readers.find(file->second);
    if (readers.end() == found)
    {
        // A built-in component has no reader here when its file is not one of SDK_MESSAGE_FILES.
        // No reader is made for it; what remains is a text already cached for the default locale,
        // or the error text.
        if (!IsCustomComponentID(in_sourceComponentID))
        {
            if ((DEFAULT_LOCALE != locale) &&
                m_cache.GetErrorMessage(DEFAULT_LOCALE, in_messageID, in_sourceComponentID, out_text, out_nativeErrorCode))
            {
                return;
            }
            OnError(in_messageID, in_messageParameters, in_sourceComponentID,
                orvex_wstring("No message found for the given MessageID/Component combination."), out_text,
                out_nativeErrorCode);
            return;
        }
        // Files of custom components get their reader on first use, separately for each locale. It
        // stays in the map, so later lookups carry on with the same reader.
        found = readers.emplace(file->second,
            AutoPtr<DSIXmlMessageReader>(new DSIXmlMessageReader(file->second, locale, true, &m_componentNames))).first;
    }
    DSIXmlMessageReader& reader = *found->second;

    // Null tells the reader to add no vendor prefix: either the prefix is switched off or no
    // vendor name has been set.
    const orvex_wstring* vendor = (m_isVendorStringPrefixed && !m_vendorString.IsNull()) ? &m_vendorString : nullptr;
    switch (m_cache.GetErrorMessage(reader, locale, in_messageID, in_sourceComponentID, vendor, out_text, out_nativeErrorCode))
    {
    case DSIMessageCache::LOAD_FOUND:
        return;

    case DSIMessageCache::LOAD_NOT_IN_FILE:
    {
        const orvex_wstring* path = reader.GetActualPath();
        // This answer means that a file was read, so the reader must know its path.
        ORVEX_ASSERT_THROW(path);
        OnError(in_messageID, in_messageParameters, in_sourceComponentID,
            orvex_wstring("Message not found in file ") + *path, out_text, out_nativeErrorCode);
        return;
    }

    case DSIMessageCache::LOAD_NO_FILE:
    {
        // Lists the places that were tried, joined with " or ", so the text tells the user where a
        // file is expected.
        const std::vector<orvex_wstring> paths = reader.GetCandidatePaths(true);
        orvex_wstring reason("Could not open error message files - Check that ");
        reason += orvex_wstring::Join(paths.begin(), paths.end(), orvex_wstring(" or "));
        reason += orvex_wstring(" exists and are accessible.");
        OnError(in_messageID, in_messageParameters, in_sourceComponentID, reason, out_text, out_nativeErrorCode);
        return;
    }

    default:
        // Thrown inside GetErrorMessage's try block, so it too ends as an error text for the
        // caller.
        ORVEX_THROW_ASSERTION("%s", "Unexpected answer of the message cache.");
    }
}

// The caller must hold the lock. With vendor "[Orvex]", the prefix switched on, no name set for
// DSI_ERROR and no parameters, the text starts "[Orvex][DSI] An error occurred while attempting to
// retrieve the error message for key 'K' and component ID 4: ", followed by the reason.
void DSIMessageManager::OnError(
    const orvex_wstring& in_messageID,
    const std::vector<orvex_wstring>* in_messageParameters,
    std::int32_t in_sourceComponentID,
    const orvex_wstring& in_reason,
    orvex_wstring& out_text,
    std::int32_t& out_nativeErrorCode)
{
    orvex_wstring text;
    if (m_isVendorStringPrefixed && !m_vendorString.IsNull())
    {
        text += m_vendorString;
    }
    text += orvex_wstring("[");
    AppendDSIComponent(text);
    text += orvex_wstring("] An error occurred while attempting to retrieve the error message for key '");
    text += in_messageID;
    if (in_messageParameters)
    {
        text += orvex_wstring("' with message parameters ");
        text += FormatMessageParameters(*in_messageParameters);
        text += orvex_wstring(" and component ID ");
    }
    else
    {
        text += orvex_wstring("' and component ID ");
    }
    text += NumberConverter::ConvertInt32ToWString(in_sourceComponentID);
    text += orvex_wstring(": ");
    text += in_reason;
    // Swapped in at the very end, so an exception while the text is being built leaves out_text as
    // it was. The code set next marks the text as finished, not as a template awaiting parameters.
    out_text.Swap(text);
    out_nativeErrorCode = DSI_INVALID_ERRORCODE;
}

// A component belongs to one file for good: emplace does not overwrite, and an ID that is already
// mapped raises an exception naming both files. For the list {100, 4}, 100 is mapped and 4 throws,
// because the initial table has it; 100 stays mapped.
void DSIMessageManager::RegisterMessages(const orvex_wstring& in_fileName, const std::vector<std::int32_t>& in_componentIds)
{
    ORVEX_ASSERT_THROW(!in_fileName.IsNull() && !in_fileName.IsEmpty());
    CriticalSectionLock lock(m_criticalSection);
    for (const std::int32_t componentId : in_componentIds)
    {
        const std::pair<std::map<std::int32_t, orvex_wstring>::iterator, bool> added =
            m_componentsToFileMap.emplace(componentId, in_fileName);
        if (!added.second)
        {
            ORVEX_THROW(DSIException(orvex_wstring(DSIMessageKey::DuplicateComponentErr),
                std::vector<orvex_wstring>{ NumberConverter::ConvertInt32ToWString(componentId), in_fileName,
                    added.first->second },
                -1, -1));
        }
    }
}

// The lock covers both the new name and the invalidation, so FindMessage cannot load a text with
// the old name in between.
void DSIMessageManager::SetComponentName(std::int32_t in_componentId, const orvex_wstring& in_name)
{
    CriticalSectionLock lock(m_criticalSection);
    m_componentNames[in_componentId] = in_name;
    // The readers go too: a reader never reads its file twice, so texts it has passed would
    // otherwise not come back under the new name.
    InvalidateCache();
}

// The name is stored with its brackets, ready to be put in front of a text. Cached texts depend on
// it only while the prefix is switched on, so otherwise the cache can stay.
void DSIMessageManager::SetVendorName(const orvex_wstring& in_name)
{
    const orvex_wstring vendor = orvex_wstring("[") + in_name + orvex_wstring("]");
    CriticalSectionLock lock(m_criticalSection);
    if (vendor != m_vendorString)
    {
        m_vendorString = vendor;
        if (m_isVendorStringPrefixed)
        {
            InvalidateCache();
        }
    }
}

void DSIMessageManager::SetVendorStringPrefixed(bool in_isVendorStringPrefixed)
{
    CriticalSectionLock lock(m_criticalSection);
    // Setting the same value again keeps the cache and the readers, which would be costly to
    // rebuild.
    if (in_isVendorStringPrefixed != m_isVendorStringPrefixed)
    {
        m_isVendorStringPrefixed = in_isVendorStringPrefixed;
        InvalidateCache();
    }
}

// Cache, readers and the set of initialized locales must go together: a locale still marked as
// initialized would not get its readers back. The default locale is set up again at once, since
// FindMessage falls back on it at the locale limit.
void DSIMessageManager::InvalidateCache()
{
    CriticalSectionLock lock(m_criticalSection);
    m_cache.Clear();
    m_readers.clear();
    m_initializedLocales.clear();
    m_isLocaleLimitReported = false;
    InitializeSDKMessages(DEFAULT_LOCALE);
}

// Sets a flag and takes no lock, so it can be called while other locks are held. The next
// GetErrorMessage does the work.
void DSIMessageManager::RequestInvalidation()
{
    m_isInvalidationPending.store(true, std::memory_order_release);
}

// The first load keeps the common case free of the lock. If several threads see the flag, the
// exchange under the lock gives the work to one of them. The flag is reset before clearing, so a
// request that arrives meanwhile stays pending for a later lookup.
void DSIMessageManager::ApplyPendingInvalidation()
{
    if (!m_isInvalidationPending.load(std::memory_order_acquire))
    {
        return;
    }
    CriticalSectionLock lock(m_criticalSection);
    if (m_isInvalidationPending.exchange(false, std::memory_order_acq_rel))
    {
        InvalidateCache();
    }
}

// The locale is marked only after all its readers exist. If creating one throws, the next lookup
// tries again, and the assignment replaces readers left from the first attempt.
void DSIMessageManager::InitializeSDKMessages(const std::string& in_locale)
{
    ReaderMap& readers = GetReaders(in_locale);
    for (const char* name : SDK_MESSAGE_FILES)
    {
        const orvex_wstring fileName(name);
        // The reader is given the address of the manager's name map, not a copy, which is why
        // names are changed under the lock and followed by an invalidation.
        readers[fileName] = AutoPtr<DSIXmlMessageReader>(new DSIXmlMessageReader(fileName, in_locale, true, &m_componentNames));
    }
    m_initializedLocales.insert(in_locale);
}

DSIMessageManager::ReaderMap& DSIMessageManager::GetReaders(const std::string& in_locale)
{
    std::map<std::string, AutoPtr<ReaderMap> >::iterator found = m_readers.find(in_locale);
    if (m_readers.end() != found)
    {
        return *found->second;
    }
    // The entry is added empty and filled afterwards. If the allocation fails it is removed again,
    // because a later call would otherwise find it and dereference an empty pointer.
    found = m_readers.emplace(in_locale, AutoPtr<ReaderMap>()).first;
    try
    {
        found->second.Reset(new ReaderMap());
    }
    catch (...)
    {
        m_readers.erase(found);
        throw;
    }
    return *found->second;
}

// Uses the name set for DSI_ERROR, or "DSI" if there is none; OnError adds the surrounding
// brackets and holds the lock for the read.
void DSIMessageManager::AppendDSIComponent(orvex_wstring& io_text) const
{
    const DSIXmlMessageReader::ComponentNameMap::const_iterator named = m_componentNames.find(DSI_ERROR);
    io_text += (m_componentNames.end() != named) ? named->second : orvex_wstring("DSI");
}

} // namespace DSI
} // namespace Orvex
