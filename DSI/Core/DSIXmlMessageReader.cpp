#include "DSI/DSIXmlMessageReader.h"

#include "ParserContext.h"

#include "DSI/DSIMessageKeys.h"
#include "DSI/IMessageDriverLink.h"
#include "Support/BinaryFile.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexSettingReader.h"

#include <utility>

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

namespace {

const char* const NAMESPACE = "Orvex::DSI";
const char* const CLASS = "DSIXmlMessageReader";

// Longest locale name accepted for building a path.
const std::size_t MAX_LOCALE_LENGTH = 35;

orvex_wstring FromUTF8(const std::string& in_text)
{
    orvex_wstring text;
    text.SetFromUTF8(in_text);
    return text;
}

// The path in double quotes, with every double quote inside doubled.
orvex_wstring QuotePath(const orvex_wstring& in_path)
{
    orvex_wstring inner(in_path);
    inner.Replace(orvex_wstring("\""), orvex_wstring("\"\""));
    return orvex_wstring("\"") + inner + orvex_wstring("\"");
}

std::string GetDriverFolder()
{
    IMessageDriverLink* link = IMessageDriverLink::Get();
    return link ? link->GetDriverLocation() : std::string();
}

// Stores every message it is given in the cache's map of the reader's locale (the first text of
// a key wins) and pauses the parse once the sought one is there.
class GetAllMessagesSink : public ParserContext::MessageSink
{
public:
    GetAllMessagesSink(
        const orvex_wstring& in_key,
        std::int32_t in_componentId,
        const orvex_wstring* in_vendor,
        DSIMessageCache::ComponentMap& io_messages)
        : m_key(in_key), m_componentId(in_componentId), m_vendor(in_vendor), m_messages(io_messages), m_isFound(false)
    {
    }

    bool Add(
        std::int32_t in_componentId,
        const orvex_wstring& in_key,
        orvex_wstring in_text,
        std::int32_t in_nativeErrorCode) override
    {
        DSIMessageCache::KeyMap& keys = m_messages[in_componentId];
        if (keys.end() == keys.find(in_key))
        {
            if (m_vendor)
            {
                in_text = *m_vendor + in_text;
            }
            keys.emplace(in_key, DSIMessageCache::Message(std::move(in_text), in_nativeErrorCode));
        }
        if ((in_componentId == m_componentId) && (in_key == m_key))
        {
            m_isFound = true;
            return true;
        }
        return false;
    }

    bool IsFound() const { return m_isFound; }

private:
    const orvex_wstring& m_key;
    const std::int32_t m_componentId;
    const orvex_wstring* m_vendor;
    DSIMessageCache::ComponentMap& m_messages;
    bool m_isFound;
};

// Keeps only the sought message.
class SingleMessageSink : public ParserContext::MessageSink
{
public:
    SingleMessageSink(
        const orvex_wstring& in_key,
        std::int32_t in_componentId,
        orvex_wstring& out_text,
        std::int32_t& out_nativeErrorCode)
        : m_key(in_key), m_componentId(in_componentId), m_text(out_text), m_nativeErrorCode(out_nativeErrorCode), m_isFound(false)
    {
    }

    bool Add(
        std::int32_t in_componentId,
        const orvex_wstring& in_key,
        orvex_wstring in_text,
        std::int32_t in_nativeErrorCode) override
    {
        if (m_isFound || (in_componentId != m_componentId) || !(in_key == m_key))
        {
            return false;
        }
        m_text = std::move(in_text);
        m_nativeErrorCode = in_nativeErrorCode;
        m_isFound = true;
        return true;
    }

private:
    const orvex_wstring& m_key;
    const std::int32_t m_componentId;
    orvex_wstring& m_text;
    std::int32_t& m_nativeErrorCode;
    bool m_isFound;
};

} // namespace

DSIXmlMessageReader::DSIXmlMessageReader(
    const orvex_wstring& in_fileName,
    const std::string& in_locale,
    bool in_isComponentPrefixed,
    const ComponentNameMap* in_componentNames)
    : m_fileName(in_fileName),
      m_componentNames(in_componentNames),
      m_locale(in_locale),
      m_isComponentPrefixed(in_isComponentPrefixed),
      m_isOpenAttempted(false)
{
}

DSIXmlMessageReader::~DSIXmlMessageReader()
{
}

bool DSIXmlMessageReader::IsPlainLocale(const std::string& in_locale)
{
    if (in_locale.empty() || (in_locale.size() > MAX_LOCALE_LENGTH))
    {
        return false;
    }
    for (const char c : in_locale)
    {
        const bool isPlain = ((c >= 'a') && (c <= 'z')) || ((c >= 'A') && (c <= 'Z')) || ((c >= '0') && (c <= '9')) ||
            ('-' == c) || ('_' == c);
        if (!isPlain)
        {
            return false;
        }
    }
    return true;
}

std::vector<orvex_wstring> DSIXmlMessageReader::GetCandidatePaths(bool in_quote) const
{
    const std::string base = OrvexSettingReader::GetErrorMessagesPath(GetDriverFolder());
    const std::string name = m_fileName.GetAsUTF8();
    std::vector<orvex_wstring> paths;
    paths.reserve(2);
    paths.push_back(FromUTF8(base + m_locale + "/" + name + ".xml"));
    paths.push_back(FromUTF8(base + name + "_" + m_locale + ".xml"));
    if (in_quote)
    {
        for (orvex_wstring& path : paths)
        {
            path = QuotePath(path);
        }
    }
    return paths;
}

AutoPtr<IFile> DSIXmlMessageReader::OpenFile()
{
    if (m_isOpenAttempted)
    {
        return AutoPtr<IFile>();
    }
    if (!IsPlainLocale(m_locale))
    {
        // Never reached through the message manager, which refuses such locales first.
        m_isOpenAttempted = true;
        return AutoPtr<IFile>();
    }
    const std::vector<orvex_wstring> paths = GetCandidatePaths(false);
    for (const orvex_wstring& path : paths)
    {
        try
        {
            AutoPtr<BinaryFile> file(new BinaryFile(path, OPENMODE_READONLY, ILogger::GetGlobalLogger(), false, false));
            if (file->IsOpen())
            {
                m_actualPath = QuotePath(path);
                m_isOpenAttempted = true;
                return AutoPtr<IFile>(std::move(file));
            }
        }
        catch (...)
        {
            const std::string reason = ErrorException::GetCurrentExceptionMessage().GetAsUTF8();
            DEBUG_LOG_SWALLOW_EXCEPTIONS(ILogger::GetGlobalLogger(), NAMESPACE, CLASS, "OpenFile",
                "Exception occurred when attempting to open file '%s': %s", path.GetAsUTF8().c_str(), reason.c_str());
        }
    }
    m_isOpenAttempted = true;
    return AutoPtr<IFile>();
}

bool DSIXmlMessageReader::CreateParserContext()
{
    if (m_parserContext)
    {
        return true;
    }
    AutoPtr<IFile> file = OpenFile();
    if (!file)
    {
        return false;
    }
    m_parserContext.Reset(new ParserContext(std::move(file), m_componentNames, m_isComponentPrefixed));
    return true;
}

const orvex_wstring* DSIXmlMessageReader::GetActualPath()
{
    CreateParserContext();
    return m_actualPath.IsNull() ? nullptr : &m_actualPath;
}

bool DSIXmlMessageReader::GetErrorMessage(
    const orvex_wstring& in_key,
    std::int32_t in_componentId,
    const orvex_wstring* in_vendor,
    DSIMessageCache::LocaleMap& io_messages,
    bool& out_found)
{
    out_found = false;
    if (!CreateParserContext())
    {
        // A file read to its end (or to a failure) earlier holds nothing more: "not in the file".
        return !m_actualPath.IsNull();
    }
    GetAllMessagesSink sink(in_key, in_componentId, in_vendor, io_messages[m_locale]);
    bool isPaused = false;
    try
    {
        isPaused = m_parserContext->ParseXMLFile(sink);
    }
    catch (...)
    {
        m_parserContext.Reset();
        throw;
    }
    if (isPaused)
    {
        out_found = sink.IsFound();
    }
    else
    {
        m_parserContext.Reset();
    }
    return true;
}

bool DSIXmlMessageReader::GetErrorMessage(
    const std::string& in_locale,
    const orvex_wstring& in_key,
    std::int32_t in_componentId,
    orvex_wstring& out_text,
    std::int32_t& out_nativeErrorCode)
{
    if (!CreateParserContext())
    {
        const std::vector<orvex_wstring> paths = GetCandidatePaths(true);
        out_nativeErrorCode = DSI_INVALID_ERRORCODE;
        out_text = orvex_wstring("[");
        AppendDSIComponent(out_text);
        out_text += orvex_wstring("] The error message ") + in_key + orvex_wstring(" could not be found in the ") +
            FromUTF8(in_locale) + orvex_wstring(" locale. Check that ") + paths[0] + orvex_wstring(" or ") + paths[1] +
            orvex_wstring(" exist.");
        return false;
    }
    SingleMessageSink sink(in_key, in_componentId, out_text, out_nativeErrorCode);
    bool isPaused = false;
    try
    {
        isPaused = m_parserContext->ParseXMLFile(sink);
    }
    catch (...)
    {
        m_parserContext.Reset();
        throw;
    }
    if (!isPaused)
    {
        m_parserContext.Reset();
        out_nativeErrorCode = DSI_INVALID_ERRORCODE;
        out_text = orvex_wstring("[");
        AppendDSIComponent(out_text);
        out_text += orvex_wstring("]: Error message not found: ") + in_key;
    }
    return true;
}

void DSIXmlMessageReader::AppendDSIComponent(orvex_wstring& io_text) const
{
    if (m_componentNames)
    {
        const ComponentNameMap::const_iterator named = m_componentNames->find(DSI_ERROR);
        if (m_componentNames->end() != named)
        {
            io_text += named->second;
            return;
        }
    }
    io_text += orvex_wstring("DSI");
}

} // namespace DSI
} // namespace Orvex
