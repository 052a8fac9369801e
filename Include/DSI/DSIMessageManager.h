#pragma once

#include "DSI/DSIMessageCache.h"
#include "DSI/DSIXmlMessageReader.h"
#include "Support/AutoPtr.h"
#include "Support/CriticalSection.h"
#include "Support/orvex_wstring.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Orvex {
namespace DSI {

// The table of components and their message files, one reader per file and locale, the cache of
// loaded texts and the vendor prefix. A message that cannot be found or read never throws: its
// place is taken by a failure text with the native code -1.
//
// Locks: the manager's recursive lock is taken before the cache's. Cached texts are served under
// the cache's lock alone; everything that reads files holds the manager's lock.
class DSIMessageManager
{
public:
    typedef std::map<Support::orvex_wstring, Support::AutoPtr<DSIXmlMessageReader> > ReaderMap;

    static const char* const DEFAULT_LOCALE;

    // Registers the SDK files and makes the "en-US" readers of the SDK files (opening nothing).
    explicit DSIMessageManager(bool in_isVendorStringPrefixed);

    ~DSIMessageManager();

    // The rendered text of a key: "[vendor][component] (native code) text". A locale that is not
    // a plain locale name is replaced by "en-US". in_messageParameters (may be null) only shows
    // in failure texts; it is not substituted here.
    void GetErrorMessage(
        const std::string& in_locale,
        const Support::orvex_wstring& in_messageID,
        std::int32_t in_sourceComponentID,
        Support::orvex_wstring& out_text,
        std::int32_t& out_nativeErrorCode,
        const std::vector<Support::orvex_wstring>* in_messageParameters);

    // Records the file for each id in order; an id registered before raises "DuplicateComponentErr"
    // (the ids before it stay recorded). Opens nothing.
    void RegisterMessages(const Support::orvex_wstring& in_fileName, const std::vector<std::int32_t>& in_componentIds);

    // Names a component in loaded texts; every text is read again afterwards.
    void SetComponentName(std::int32_t in_componentId, const Support::orvex_wstring& in_name);

    // The vendor prefix becomes "[" + name + "]".
    void SetVendorName(const Support::orvex_wstring& in_name);

    void SetVendorStringPrefixed(bool in_isVendorStringPrefixed);

    // Forgets every text and reader; files are read again on demand.
    void InvalidateCache();

    // Asks for InvalidateCache before the next lookup. Takes no lock, so it may be called while
    // other locks are held (the setting reader tells its listeners under its own lock).
    void RequestInvalidation();

    // False for the ids reserved for the SDK files (1 to 7 and 11).
    static bool IsCustomComponentID(std::int32_t in_componentId);

    // The locale itself when it is a plain locale name, else "en-US" (with a warning when asked).
    static const std::string& SafeLocale(const std::string& in_locale, bool in_warn);

    DSIMessageManager(const DSIMessageManager&) = delete;
    DSIMessageManager& operator=(const DSIMessageManager&) = delete;

private:
    void FindMessage(
        const std::string& in_locale,
        const Support::orvex_wstring& in_messageID,
        const std::vector<Support::orvex_wstring>* in_messageParameters,
        std::int32_t in_sourceComponentID,
        Support::orvex_wstring& out_text,
        std::int32_t& out_nativeErrorCode);

    void OnError(
        const Support::orvex_wstring& in_messageID,
        const std::vector<Support::orvex_wstring>* in_messageParameters,
        std::int32_t in_sourceComponentID,
        const Support::orvex_wstring& in_reason,
        Support::orvex_wstring& out_text,
        std::int32_t& out_nativeErrorCode);

    void InitializeSDKMessages(const std::string& in_locale);

    ReaderMap& GetReaders(const std::string& in_locale);

    void AppendDSIComponent(Support::orvex_wstring& io_text) const;

    void ApplyPendingInvalidation();

    std::map<std::string, Support::AutoPtr<ReaderMap> > m_readers;
    std::map<std::int32_t, Support::orvex_wstring> m_componentsToFileMap;
    DSIXmlMessageReader::ComponentNameMap m_componentNames;
    DSIMessageCache m_cache;
    std::set<std::string> m_initializedLocales;
    Support::CriticalSection m_criticalSection;
    Support::orvex_wstring m_vendorString;
    bool m_isVendorStringPrefixed;
    std::atomic<bool> m_isInvalidationPending;
    bool m_isLocaleLimitReported;
};

} // namespace DSI
} // namespace Orvex
