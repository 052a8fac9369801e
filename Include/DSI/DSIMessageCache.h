#pragma once

#include "Support/CriticalSection.h"
#include "Support/orvex_wstring.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace Orvex {
namespace DSI {

class DSIXmlMessageReader;

// Every message text read from the message files: locale (byte order) to component id to key
// (code-unit order) to the text and its native error code. The first text stored for a key wins.
// Each operation takes the cache's own lock; a load through a reader holds it for the whole parse.
class DSIMessageCache
{
public:
    typedef std::pair<Support::orvex_wstring, std::int32_t> Message;
    typedef std::map<Support::orvex_wstring, Message> KeyMap;
    typedef std::map<std::int32_t, KeyMap> ComponentMap;
    typedef std::map<std::string, ComponentMap> LocaleMap;

    // The answers of a load through a reader.
    enum LoadResult
    {
        LOAD_FOUND = 0,        // the text is set (it was cached, or is now)
        LOAD_NOT_IN_FILE = 1,  // the reader's file was read and does not hold the key
        LOAD_NO_FILE = 2       // the reader opened no file
    };

    DSIMessageCache();

    bool GetErrorMessageNoLock(
        const std::string& in_locale,
        const Support::orvex_wstring& in_key,
        std::int32_t in_componentId,
        Support::orvex_wstring& out_text,
        std::int32_t& out_nativeErrorCode) const;

    bool GetErrorMessage(
        const std::string& in_locale,
        const Support::orvex_wstring& in_key,
        std::int32_t in_componentId,
        Support::orvex_wstring& out_text,
        std::int32_t& out_nativeErrorCode) const;

    // On a miss the reader continues reading its file into the cache (in_vendor, when not null,
    // goes in front of every text it stores). Exceptions of the reader pass through.
    LoadResult GetErrorMessage(
        DSIXmlMessageReader& io_reader,
        const std::string& in_locale,
        const Support::orvex_wstring& in_key,
        std::int32_t in_componentId,
        const Support::orvex_wstring* in_vendor,
        Support::orvex_wstring& out_text,
        std::int32_t& out_nativeErrorCode);

    void AddErrorMessage(
        const std::string& in_locale,
        const Support::orvex_wstring& in_key,
        std::int32_t in_componentId,
        const Support::orvex_wstring& in_text,
        std::int32_t in_nativeErrorCode);

    // Empties every locale (the locale entries stay).
    void Clear();

    // Drops one component from every locale.
    void Clear(std::int32_t in_componentId);

    DSIMessageCache(const DSIMessageCache&) = delete;
    DSIMessageCache& operator=(const DSIMessageCache&) = delete;

private:
    LocaleMap m_messages;
    Support::CriticalSection m_criticalSection;
};

} // namespace DSI
} // namespace Orvex
