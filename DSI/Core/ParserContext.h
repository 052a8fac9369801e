#pragma once

#include "DSI/DSIXmlMessageReader.h"
#include "Support/AutoPtr.h"
#include "Support/IFile.h"
#include "Support/orvex_wstring.h"

#include <expat.h>

#include <cstdint>
#include <string>

namespace Orvex {
namespace DSI {

// Where a parse stands in the grammar Messages > Package > Error.
enum ParserState
{
    PARSE_BEFORE_MESSAGES = 0,
    PARSE_IN_MESSAGES = 1,
    PARSE_IN_PACKAGE = 2,
    PARSE_IN_ERROR = 3,
    PARSE_DONE = 4
};

// One streaming parse of one open message file: an 8 KiB block buffer, the expat parser and the
// attributes of the current package and error. Each delivered message goes to the sink of the
// running ParseXMLFile; when the sink asks for it, the parse pauses inside its block and the
// next ParseXMLFile resumes it there.
class ParserContext
{
public:
    // Receives the messages of a parse; true asks the parse to pause.
    class MessageSink
    {
    public:
        virtual bool Add(
            std::int32_t in_componentId,
            const Support::orvex_wstring& in_key,
            Support::orvex_wstring in_text,
            std::int32_t in_nativeErrorCode) = 0;

    protected:
        ~MessageSink() {}
    };

    static const std::size_t BUFFER_SIZE = 8192;

    // Takes the open file. Makes the parser (a DSIException when that fails), switches the file
    // to throwing reads and reads the first block; an empty file throws std::runtime_error.
    ParserContext(
        Support::AutoPtr<Support::IFile> in_file,
        const DSIXmlMessageReader::ComponentNameMap* in_componentNames,
        bool in_isComponentPrefixed);

    // Stops a parse that is still suspended, frees the parser and closes the file.
    ~ParserContext();

    // True when the sink asked to pause; false when the parse has ended. A parse error throws
    // std::runtime_error, after which the context answers false.
    bool ParseXMLFile(MessageSink& in_sink);

    ParserContext(const ParserContext&) = delete;
    ParserContext& operator=(const ParserContext&) = delete;

private:
    // Installs the sink for one ParseXMLFile and removes it at every exit.
    class AutoSetter
    {
    public:
        AutoSetter(ParserContext& io_context, MessageSink& in_sink);
        ~AutoSetter();

    private:
        ParserContext& m_context;
    };

    static void XMLCALL StartElementHandler(void* in_userData, const XML_Char* in_name, const XML_Char** in_attributes);
    static void XMLCALL CharacterDataHandler(void* in_userData, const XML_Char* in_data, int in_length);
    static void XMLCALL EndElementHandler(void* in_userData, const XML_Char* in_name);

    void OnStartElement(const char* in_name, const char** in_attributes);
    void OnEndElement(const char* in_name);

    // The catch-all of every handler: logs the exception in flight and stops the parse.
    void OnHandlerException() noexcept;

    void OnMissingAttribute(const char* in_element, const char* in_attribute);

    // Stops for good (not resumable) and closes the file.
    void StopParser() noexcept;

    // Pauses resumably.
    void SuspendParser();

    void FillBuffer();

    // Reads up to in_size bytes into the buffer at in_offset; 0 at the end of the file.
    std::size_t ReadInto(std::size_t in_offset, std::size_t in_size);

    void CloseFile() noexcept;

    // Acts on an answer of XML_Parse or XML_ResumeParser until the parse pauses or ends.
    bool OnParseStatus(XML_Status in_status);

    void FeedBuffer(XML_Status& out_status);

    unsigned long long CurrentLine() const;

    std::string FileNameUTF8() const;

    Support::AutoPtr<Support::IFile> m_file;
    Support::orvex_wstring m_fileName;
    char m_buffer[BUFFER_SIZE];
    std::size_t m_bufferFilled;
    MessageSink* m_sink;
    ParserState m_state;
    std::int32_t m_packageID;
    Support::orvex_wstring m_errorKey;
    Support::orvex_wstring m_errorComponent;
    std::int32_t m_nativeErrorCode;
    std::uint16_t m_paramCount;
    Support::orvex_wstring m_packageDefaultComponent;
    const DSIXmlMessageReader::ComponentNameMap* m_componentNames;
    std::string m_charData;
    XML_Parser m_parser;
    bool m_isComponentPrefixed;
    int m_parseStatus;
    bool m_isFileDone;
    bool m_isStopped;
    bool m_hasPackage;
};

} // namespace DSI
} // namespace Orvex
