#include "ParserContext.h"

#include "DSI/DSIException.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/IMessageSource.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

namespace {

const char* const NAMESPACE = "Orvex::DSI";
const char* const CLASS = "ParserContext";

// The name and value pairs that expat hands to a start handler.
class ExpatMap
{
public:
    explicit ExpatMap(const XML_Char** in_attributes) : m_attributes(in_attributes) {}

    // The value of the first attribute with exactly this name, or null.
    const char* Find(const char* in_name) const
    {
        for (const XML_Char** attribute = m_attributes; attribute && attribute[0]; attribute += 2)
        {
            if (0 == std::strcmp(attribute[0], in_name))
            {
                return attribute[1];
            }
        }
        return nullptr;
    }

private:
    const XML_Char** m_attributes;
};

orvex_wstring FromUTF8(const char* in_text, std::size_t in_length)
{
    orvex_wstring text;
    text.SetFromUTF8(in_text, static_cast<int>(in_length));
    return text;
}

orvex_wstring FromUTF8(const char* in_text)
{
    return FromUTF8(in_text, std::strlen(in_text));
}

} // namespace

ParserContext::AutoSetter::AutoSetter(ParserContext& io_context, MessageSink& in_sink) : m_context(io_context)
{
    ORVEX_ASSERT_THROW(!m_context.m_sink);
    m_context.m_sink = &in_sink;
}

ParserContext::AutoSetter::~AutoSetter()
{
    m_context.m_sink = nullptr;
}

ParserContext::ParserContext(
    AutoPtr<IFile> in_file,
    const DSIXmlMessageReader::ComponentNameMap* in_componentNames,
    bool in_isComponentPrefixed)
    : m_file(std::move(in_file)),
      m_bufferFilled(0),
      m_sink(nullptr),
      m_state(PARSE_BEFORE_MESSAGES),
      m_packageID(0),
      m_nativeErrorCode(0),
      m_paramCount(0),
      m_componentNames(in_componentNames),
      m_parser(nullptr),
      m_isComponentPrefixed(in_isComponentPrefixed),
      m_parseStatus(0),
      m_isFileDone(false),
      m_isStopped(false),
      m_hasPackage(false)
{
    ORVEX_ASSERT_THROW(m_file);
    m_fileName = m_file->GetName();
    // No namespace processing, no fixed encoding: expat recognises the file's own.
    m_parser = XML_ParserCreate(nullptr);
    if (!m_parser)
    {
        ORVEX_THROW(DSIException(true, orvex_wstring(CannotCreateXmlParser), DSI_INVALID_ERRORCODE));
    }
    try
    {
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, &StartElementHandler, &EndElementHandler);
        XML_SetCharacterDataHandler(m_parser, &CharacterDataHandler);
        // External entities are never loaded: no handler for them, no parameter entities.
        XML_SetParamEntityParsing(m_parser, XML_PARAM_ENTITY_PARSING_NEVER);

        m_file->SetErrorMode(IFile::ERRORMODE_THROW);
        FillBuffer();
        if ((0 == m_bufferFilled) && m_isFileDone)
        {
            ERROR_LOG_SWALLOW_EXCEPTIONS(ILogger::GetGlobalLogger(), NAMESPACE, CLASS, "ParserContext",
                "Error message file '%s' was empty.", FileNameUTF8().c_str());
            ORVEX_THROW(std::runtime_error("Error message file was empty."));
        }
    }
    catch (...)
    {
        XML_ParserFree(m_parser);
        m_parser = nullptr;
        throw;
    }
}

ParserContext::~ParserContext()
{
    ORVEX_ASSERT(!m_sink);
    if (m_parser)
    {
        XML_ParsingStatus status;
        XML_GetParsingStatus(m_parser, &status);
        if ((XML_SUSPENDED == status.parsing) && !m_isStopped)
        {
            XML_StopParser(m_parser, XML_FALSE);
        }
        XML_ParserFree(m_parser);
    }
    CloseFile();
}

bool ParserContext::ParseXMLFile(MessageSink& in_sink)
{
    AutoSetter setter(*this, in_sink);
    if (PARSE_DONE == m_state)
    {
        return false;
    }
    XML_Status status;
    if (1 == m_parseStatus)
    {
        status = XML_ResumeParser(m_parser);
    }
    else
    {
        FeedBuffer(status);
    }
    return OnParseStatus(status);
}

void ParserContext::FeedBuffer(XML_Status& out_status)
{
    out_status = XML_Parse(m_parser, m_buffer, static_cast<int>(m_bufferFilled), m_isFileDone ? XML_TRUE : XML_FALSE);
}

bool ParserContext::OnParseStatus(XML_Status in_status)
{
    XML_Status status = in_status;
    for (;;)
    {
        if (XML_STATUS_ERROR == status)
        {
            m_state = PARSE_DONE;
            const XML_Error code = XML_GetErrorCode(m_parser);
            const XML_LChar* text = XML_ErrorString(code);
            ERROR_LOG_SWALLOW_EXCEPTIONS(ILogger::GetGlobalLogger(), NAMESPACE, CLASS, "ParseXMLFile",
                "Parsing error occurred at line %llu of file \"%s\": (%d) %s", CurrentLine(), FileNameUTF8().c_str(),
                static_cast<int>(code), text ? text : "");
            ORVEX_THROW(std::runtime_error("XML_Parse() failed while parsing error message file."));
        }
        m_isStopped = false;
        if (XML_STATUS_SUSPENDED == status)
        {
            m_parseStatus = 1;
            return true;
        }
        if (m_isFileDone)
        {
            if (!m_hasPackage)
            {
                ORVEX_THROW(std::runtime_error("Error message file contained no package tag."));
            }
            m_state = PARSE_DONE;
            return false;
        }
        // A file whose length is a multiple of the block ends with an empty final block.
        FillBuffer();
        m_parseStatus = 0;
        FeedBuffer(status);
    }
}

void ParserContext::FillBuffer()
{
    ORVEX_ASSERT_THROW(!m_isFileDone);
    m_bufferFilled = ReadInto(0, BUFFER_SIZE);
    if (0 == m_bufferFilled)
    {
        m_isFileDone = true;
        CloseFile();
        return;
    }
    if (m_bufferFilled < BUFFER_SIZE)
    {
        const std::size_t more = ReadInto(m_bufferFilled, BUFFER_SIZE - m_bufferFilled);
        if (0 == more)
        {
            m_isFileDone = true;
            CloseFile();
        }
        else
        {
            m_bufferFilled += more;
        }
    }
}

std::size_t ParserContext::ReadInto(std::size_t in_offset, std::size_t in_size)
{
    const std::int64_t count = m_file->Read(m_buffer + in_offset, static_cast<std::int64_t>(in_size));
    ORVEX_ASSERT_THROW((0 <= count) && (static_cast<std::uint64_t>(count) <= in_size));
    return static_cast<std::size_t>(count);
}

void ParserContext::CloseFile() noexcept
{
    try
    {
        if (m_file)
        {
            m_file->Close();
        }
    }
    catch (...)
    {
        ORVEX_TRACE(1, "%s", "Closing the message file failed.");
    }
}

unsigned long long ParserContext::CurrentLine() const
{
    return static_cast<unsigned long long>(XML_GetCurrentLineNumber(m_parser));
}

std::string ParserContext::FileNameUTF8() const
{
    return m_fileName.GetAsUTF8();
}

// Handlers ----------------------------------------------------------------------------------------

void XMLCALL ParserContext::StartElementHandler(void* in_userData, const XML_Char* in_name, const XML_Char** in_attributes)
{
    ParserContext* context = static_cast<ParserContext*>(in_userData);
    if (context->m_isStopped)
    {
        return;
    }
    try
    {
        context->OnStartElement(in_name, in_attributes);
    }
    catch (...)
    {
        context->OnHandlerException();
    }
}

void XMLCALL ParserContext::CharacterDataHandler(void* in_userData, const XML_Char* in_data, int in_length)
{
    ParserContext* context = static_cast<ParserContext*>(in_userData);
    if (context->m_isStopped)
    {
        return;
    }
    try
    {
        ORVEX_ASSERT_THROW(PARSE_DONE != context->m_state);
        if (PARSE_IN_ERROR == context->m_state)
        {
            context->m_charData.append(in_data, static_cast<std::size_t>(in_length));
        }
    }
    catch (...)
    {
        context->OnHandlerException();
    }
}

void XMLCALL ParserContext::EndElementHandler(void* in_userData, const XML_Char* in_name)
{
    ParserContext* context = static_cast<ParserContext*>(in_userData);
    if (context->m_isStopped)
    {
        return;
    }
    try
    {
        context->OnEndElement(in_name);
    }
    catch (...)
    {
        context->OnHandlerException();
    }
}

void ParserContext::OnStartElement(const char* in_name, const char** in_attributes)
{
    const ExpatMap attributes(in_attributes);
    switch (m_state)
    {
    case PARSE_BEFORE_MESSAGES:
        if (0 == std::strcmp(in_name, "Messages"))
        {
            m_state = PARSE_IN_MESSAGES;
        }
        return;

    case PARSE_IN_MESSAGES:
    {
        if (0 != std::strcmp(in_name, "Package"))
        {
            return;
        }
        m_state = PARSE_IN_PACKAGE;
        m_hasPackage = true;
        const char* defaultComponent = attributes.Find("DefaultComponent");
        if (!defaultComponent)
        {
            OnMissingAttribute("Package", "DefaultComponent");
            return;
        }
        m_packageDefaultComponent = FromUTF8(defaultComponent);
        const char* id = attributes.Find("ID");
        if (!id)
        {
            OnMissingAttribute("Package", "ID");
            return;
        }
        m_packageID = NumberConverter::ConvertStringToInt32(id, true);
        return;
    }

    case PARSE_IN_PACKAGE:
    {
        if (0 != std::strcmp(in_name, "Error"))
        {
            return;
        }
        m_state = PARSE_IN_ERROR;
        m_charData.clear();
        const char* key = attributes.Find("Key");
        if (!key)
        {
            OnMissingAttribute("Error", "Key");
            return;
        }
        m_errorKey = FromUTF8(key);
        const char* nativeErrorCode = attributes.Find("NativeErrorCode");
        if (!nativeErrorCode)
        {
            OnMissingAttribute("Error", "NativeErrorCode");
            return;
        }
        m_nativeErrorCode = NumberConverter::ConvertStringToInt32(nativeErrorCode, true);
        const char* component = attributes.Find("Component");
        if (component)
        {
            m_errorComponent = FromUTF8(component);
        }
        else
        {
            m_errorComponent.Clear();
        }
        const char* params = attributes.Find("Params");
        m_paramCount = params ? NumberConverter::ConvertStringToUInt16(params, true) : 0;
        return;
    }

    case PARSE_IN_ERROR:
        ERROR_LOG_SWALLOW_EXCEPTIONS(ILogger::GetGlobalLogger(), NAMESPACE, CLASS, "StartElementHandler",
            "Unexpected nested element '%s' found under '%s' element in file '%s' line %llu", in_name, "Error",
            FileNameUTF8().c_str(), CurrentLine());
        StopParser();
        return;

    case PARSE_DONE:
    default:
        ORVEX_THROW_ASSERTION("%s", "Shouldn't be stopped at this point.");
    }
}

void ParserContext::OnEndElement(const char* in_name)
{
    switch (m_state)
    {
    case PARSE_BEFORE_MESSAGES:
    {
        const XML_Error code = XML_GetErrorCode(m_parser);
        const XML_LChar* text = XML_ErrorString(code);
        ERROR_LOG_SWALLOW_EXCEPTIONS(ILogger::GetGlobalLogger(), NAMESPACE, CLASS, "EndElementHandler",
            "Unexpected end tag '%s' occurred on line %llu of file \"%s\": (%d) %s", in_name, CurrentLine(),
            FileNameUTF8().c_str(), static_cast<int>(code), text ? text : "");
        ORVEX_THROW(std::runtime_error("Unexpected end tag."));
    }

    case PARSE_IN_MESSAGES:
        ORVEX_ASSERT_THROW(0 == std::strcmp(in_name, "Messages"));
        m_state = PARSE_BEFORE_MESSAGES;
        return;

    case PARSE_IN_PACKAGE:
        ORVEX_ASSERT_THROW(0 == std::strcmp(in_name, "Package"));
        m_state = PARSE_IN_MESSAGES;
        return;

    case PARSE_IN_ERROR:
    {
        ORVEX_ASSERT_THROW(0 == std::strcmp(in_name, "Error"));
        orvex_wstring text;
        if (m_isComponentPrefixed)
        {
            const orvex_wstring* name = &m_packageDefaultComponent;
            DSIXmlMessageReader::ComponentNameMap::const_iterator named;
            if (m_componentNames && (m_componentNames->end() != (named = m_componentNames->find(m_packageID))))
            {
                name = &named->second;
            }
            else if (!m_errorComponent.IsNull())
            {
                name = &m_errorComponent;
            }
            text = orvex_wstring("[") + *name + orvex_wstring("] ");
        }
        text += orvex_wstring("(") + NumberConverter::ConvertInt32ToWString(m_nativeErrorCode) + orvex_wstring(") ");
        if (m_charData.empty())
        {
            DEBUG_LOG(ILogger::GetGlobalLogger(), NAMESPACE, CLASS, "EndElementHandler",
                "Message for messagekey '%s' in file '%s' is empty.", m_errorKey.GetAsUTF8().c_str(),
                FileNameUTF8().c_str());
        }
        else
        {
            text += FromUTF8(m_charData.data(), m_charData.size());
        }
        if (m_sink->Add(m_packageID, m_errorKey, std::move(text), m_nativeErrorCode))
        {
            SuspendParser();
        }
        m_state = PARSE_IN_PACKAGE;
        return;
    }

    case PARSE_DONE:
    default:
        ORVEX_THROW_ASSERTION("%s", "Shouldn't be stopped at this point.");
    }
}

void ParserContext::OnHandlerException() noexcept
{
    try
    {
        const long long line = (PARSE_DONE == m_state) ? -1LL : static_cast<long long>(CurrentLine());
        const std::string text = ErrorException::GetCurrentExceptionMessage().GetAsUTF8();
        ERROR_LOG(ILogger::GetGlobalLogger(), NAMESPACE, CLASS, "Handler",
            "Exception occured at line %lld of file '%s': %s", line, FileNameUTF8().c_str(), text.c_str());
    }
    catch (...)
    {
        ORVEX_TRACE(1, "%s", "Logging an exception of a message-file handler failed.");
    }
    if (!m_isStopped)
    {
        StopParser();
    }
}

void ParserContext::OnMissingAttribute(const char* in_element, const char* in_attribute)
{
    ERROR_LOG_SWALLOW_EXCEPTIONS(ILogger::GetGlobalLogger(), NAMESPACE, CLASS, "OnMissingAttribute",
        "'%s' element with no '%s' attribute found in file '%s' line %llu", in_element, in_attribute,
        FileNameUTF8().c_str(), CurrentLine());
    StopParser();
}

void ParserContext::StopParser() noexcept
{
    const XML_Status result = XML_StopParser(m_parser, XML_FALSE);
    if (XML_STATUS_OK != result)
    {
        ORVEX_TRACE(1, "Unexpected result from XML_StopParser: %d", static_cast<int>(result));
    }
    CloseFile();
    m_isStopped = true;
}

void ParserContext::SuspendParser()
{
    XML_ParsingStatus status;
    XML_GetParsingStatus(m_parser, &status);
    if (XML_SUSPENDED == status.parsing)
    {
        return;
    }
    if (XML_STATUS_OK != XML_StopParser(m_parser, XML_TRUE))
    {
        ORVEX_THROW_ASSERTION("XML_StopParser(%p, 1) failed: %d", static_cast<void*>(m_parser),
            static_cast<int>(XML_GetErrorCode(m_parser)));
    }
}

} // namespace DSI
} // namespace Orvex
