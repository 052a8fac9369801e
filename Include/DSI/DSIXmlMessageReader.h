#pragma once

#include "DSI/DSIMessageCache.h"
#include "Support/AutoPtr.h"
#include "Support/IFile.h"
#include "Support/orvex_wstring.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Orvex {
namespace DSI {

class ParserContext;

// Reads one message file (a name without folder or extension) for one locale. The file is looked
// for at base + locale + "/" + name + ".xml", then at base + name + "_" + locale + ".xml", where the
// base is the "ERRORMESSAGESPATH" setting (relative to the driver's folder unless absolute) or the
// driver's folder. The reader opens its file at most once, parses it in 8 KiB blocks only as far
// as the sought key, caches every message it passes and resumes there at the next miss.
// Not thread-safe: its owner serialises the calls.
class DSIXmlMessageReader
{
public:
    // Display names of components, by id (not owned by the reader).
    typedef std::map<std::int32_t, Support::orvex_wstring> ComponentNameMap;

    // Opens nothing.
    DSIXmlMessageReader(
        const Support::orvex_wstring& in_fileName,
        const std::string& in_locale,
        bool in_isComponentPrefixed,
        const ComponentNameMap* in_componentNames);

    ~DSIXmlMessageReader();

    // The two candidate paths, computed anew at each call; with in_quote each in double quotes
    // with inner double quotes doubled.
    std::vector<Support::orvex_wstring> GetCandidatePaths(bool in_quote) const;

    // The first candidate that opens, read-only; null when none does or when the reader has tried
    // before. A locale that is not a plain locale name opens nothing.
    Support::AutoPtr<Support::IFile> OpenFile();

    // Opens the file and reads its first block unless a parse is under way; false when no file
    // could be opened. An empty file, a read failure or a parser that cannot be made throws.
    bool CreateParserContext();

    // The quoted path of the file that was opened, or null.
    const Support::orvex_wstring* GetActualPath();

    // Continues the parse into io_messages (under the reader's locale) until the sought message
    // is stored. Returns false when no file was ever opened; out_found tells whether the message
    // was delivered. A parse that fails throws, and the messages read before stay stored.
    bool GetErrorMessage(
        const Support::orvex_wstring& in_key,
        std::int32_t in_componentId,
        const Support::orvex_wstring* in_vendor,
        DSIMessageCache::LocaleMap& io_messages,
        bool& out_found);

    // Looks for one message without caching anything. Answers false (with a failure text and the
    // native code -1) when no file opens; a key the file lacks gives a failure text too.
    bool GetErrorMessage(
        const std::string& in_locale,
        const Support::orvex_wstring& in_key,
        std::int32_t in_componentId,
        Support::orvex_wstring& out_text,
        std::int32_t& out_nativeErrorCode);

    // Appends the display name of component 2, else "DSI".
    void AppendDSIComponent(Support::orvex_wstring& io_text) const;

    const Support::orvex_wstring& GetFileName() const { return m_fileName; }
    const std::string& GetLocale() const { return m_locale; }

    // One to 35 characters, each a letter, a digit, '-' or '_'.
    static bool IsPlainLocale(const std::string& in_locale);

    DSIXmlMessageReader(const DSIXmlMessageReader&) = delete;
    DSIXmlMessageReader& operator=(const DSIXmlMessageReader&) = delete;

private:
    Support::orvex_wstring m_fileName;
    const ComponentNameMap* m_componentNames;
    std::string m_locale;
    bool m_isComponentPrefixed;
    Support::AutoPtr<ParserContext> m_parserContext;
    Support::orvex_wstring m_actualPath;
    bool m_isOpenAttempted;
};

} // namespace DSI
} // namespace Orvex
