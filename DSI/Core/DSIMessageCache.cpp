/*
 * Keeps message texts with their native error codes in maps nested by locale, component ID and
 * key, guarded by one lock. A lookup either reads the maps alone or, on a miss, lets a message
 * file reader fill them and then looks again. Entries stay until one of the Clear methods removes
 * them.
 */
#include "DSI/DSIMessageCache.h"

#include "DSI/DSIXmlMessageReader.h"
#include "Support/CriticalSectionLock.h"
#include "Support/OrvexAbort.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

DSIMessageCache::DSIMessageCache()
{
}

// The caller must hold m_criticalSection. The outputs are written on a hit only, and find is used
// at each level so that a miss leaves no empty entries behind.
bool DSIMessageCache::GetErrorMessageNoLock(
    const std::string& in_locale,
    const orvex_wstring& in_key,
    std::int32_t in_componentId,
    orvex_wstring& out_text,
    std::int32_t& out_nativeErrorCode) const
{
    const LocaleMap::const_iterator locale = m_messages.find(in_locale);
    if (m_messages.end() == locale)
    {
        return false;
    }
    const ComponentMap::const_iterator component = locale->second.find(in_componentId);
    if (locale->second.end() == component)
    {
        return false;
    }
    const KeyMap::const_iterator message = component->second.find(in_key);
    if (component->second.end() == message)
    {
        return false;
    }
    out_text = message->second.first;
    out_nativeErrorCode = message->second.second;
    return true;
}

bool DSIMessageCache::GetErrorMessage(
    const std::string& in_locale,
    const orvex_wstring& in_key,
    std::int32_t in_componentId,
    orvex_wstring& out_text,
    std::int32_t& out_nativeErrorCode) const
{
    CriticalSectionLock lock(m_criticalSection);
    return GetErrorMessageNoLock(in_locale, in_key, in_componentId, out_text, out_nativeErrorCode);
}

// The lock is held over lookup, file reading and second lookup, so two threads cannot fill the
// maps at the same time. The result tells a file that could not be used (LOAD_NO_FILE) from one
// that lacks the key (LOAD_NOT_IN_FILE).
DSIMessageCache::LoadResult DSIMessageCache::GetErrorMessage(
    DSIXmlMessageReader& io_reader,
    const std::string& in_locale,
    const orvex_wstring& in_key,
    std::int32_t in_componentId,
    const orvex_wstring* in_vendor,
    orvex_wstring& out_text,
    std::int32_t& out_nativeErrorCode)
{
    CriticalSectionLock lock(m_criticalSection);
    if (GetErrorMessageNoLock(in_locale, in_key, in_componentId, out_text, out_nativeErrorCode))
    {
        return LOAD_FOUND;
    }
    bool found = false;
    // The reader gets the whole map, so it can also store other messages that it passes on its way
    // to the key.
    if (!io_reader.GetErrorMessage(in_key, in_componentId, in_vendor, m_messages, found))
    {
        return LOAD_NO_FILE;
    }
    if (!found)
    {
        return LOAD_NOT_IN_FILE;
    }
    // The reader stores under its own locale, which is the one asked for.
    const bool cached = GetErrorMessageNoLock(in_locale, in_key, in_componentId, out_text, out_nativeErrorCode);
    ORVEX_ASSERT_THROW(cached);
    return LOAD_FOUND;
}

void DSIMessageCache::AddErrorMessage(
    const std::string& in_locale,
    const orvex_wstring& in_key,
    std::int32_t in_componentId,
    const orvex_wstring& in_text,
    std::int32_t in_nativeErrorCode)
{
    CriticalSectionLock lock(m_criticalSection);
    // emplace keeps an existing entry: adding the same key twice leaves the first text and code in
    // place.
    m_messages[in_locale][in_componentId].emplace(in_key, Message(in_text, in_nativeErrorCode));
}

void DSIMessageCache::Clear()
{
    CriticalSectionLock lock(m_criticalSection);
    for (LocaleMap::value_type& locale : m_messages)
    {
        // Empties the component maps but keeps the locale entries themselves.
        locale.second.clear();
    }
}

void DSIMessageCache::Clear(std::int32_t in_componentId)
{
    CriticalSectionLock lock(m_criticalSection);
    for (LocaleMap::value_type& locale : m_messages)
    {
        // Removes the component from every locale; where it has no entry, erase does nothing.
        locale.second.erase(in_componentId);
    }
}

} // namespace DSI
} // namespace Orvex
