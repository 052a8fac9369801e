#include "Support/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>

#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/ProductException.h"
#include "orvextools/strutil.h"

#include "PlatformLog.h"

namespace Orvex { namespace Support {

namespace {

const char* const NAMESPACE = "Orvex::Support";
const char* const CLASS = "TextFile";

// fgets chunks: at most CHUNK_SIZE - 1 bytes and the terminator.
const int CHUNK_SIZE = 4096;

orvex_wstring Narrow(const char* in_text)
{
    return orvex_wstring(in_text, ORVEX_NTS, orvex_wstring::s_appCharEncoding);
}

// Printable form of a text inside a quoted log line.
std::string EscapeForPrintF(std::string in_text)
{
    static const struct
    {
        const char* m_from;
        const char* m_to;
    } REPLACEMENTS[] = { { "\\", "\\\\" }, { "\"", "\\\"" }, { "\n", "\\n" }, { "\r", "\\r" } };
    for (const auto& replacement : REPLACEMENTS)
    {
        std::string result;
        result.reserve(in_text.size());
        for (const char c : in_text)
        {
            if (c == replacement.m_from[0])
            {
                result += replacement.m_to;
            }
            else
            {
                result += c;
            }
        }
        in_text.swap(result);
    }
    return in_text;
}

}

#define TEXTFILE_LOG(level, function, ...) \
    PLATFORM_LOG(m_file.GetLogger(), (level), NAMESPACE, CLASS, (function), __VA_ARGS__)

TextFile::TextFile(const orvex_wstring& in_filename, FileOpenMode in_mode, ILogger* in_logger, bool in_throwOnFailure,
    bool in_ownerOnly) :
    m_file(in_filename, in_mode, in_logger, in_throwOnFailure, in_ownerOnly),
    m_isLocked(false)
{
}

TextFile::TextFile(const orvex_wstring& in_filename, FILE* in_handle, ILogger* in_logger) :
    m_file(in_filename, in_handle, in_logger),
    m_isLocked(false)
{
}

TextFile::~TextFile()
{
    Close();
}

void TextFile::Close()
{
    if (m_file.IsOpen())
    {
        EnsureFileUnlocked();
        m_file.Close();
    }
    ORVEX_ASSERT(!m_isLocked);
}

std::int64_t TextFile::Extend(std::int64_t)
{
    TEXTFILE_LOG(LOG_ERROR, "Extend", "Cannot simply extend text file \"%s\" as it expects padding characters.",
        GetName().GetAsUTF8().c_str());
    return -1;
}

// Reading -----------------------------------------------------------------------------------------

bool TextFile::ReadLine(std::string& out_line)
{
    out_line.clear();
    FILE* stream = m_file.GetStream();
    if (!stream)
    {
        ORVEX_THROW(ProductException(orvex_wstring("BinaryFileNotOpen"),
            { Narrow(NAMESPACE), Narrow(CLASS), Narrow("ReadLine"), GetName() }));
    }
    char chunk[CHUNK_SIZE];
    for (;;)
    {
        chunk[0] = '\0';
        std::size_t length = 0;
        if (!fgets(chunk, CHUNK_SIZE, stream))
        {
            if (ferror(stream))
            {
                const int error = errno;
                clearerr(stream);
                const std::string text = Orvex::orvex_strerror(error);
                TEXTFILE_LOG(LOG_ERROR, "ReadLine", "fgets() failed on \"%s\": %s", GetName().GetAsUTF8().c_str(),
                    text.c_str());
                ORVEX_THROW(ProductException(
                    orvex_wstring("IOErrorWContext"), { GetName(), Narrow("fgets"), Narrow(text.c_str()) }));
            }
            TEXTFILE_LOG(LOG_DEBUG, "ReadLine", "Nothing was read on \"%s\", but no error.",
                GetName().GetAsUTF8().c_str());
        }
        else
        {
            length = std::strlen(chunk);
        }
        TEXTFILE_LOG(LOG_DEBUG, "ReadLine", "Read %zu bytes on \"%s\", but no error.", length,
            GetName().GetAsUTF8().c_str());
        out_line.append(chunk, length);
        if (feof(stream))
        {
            return !out_line.empty();
        }
        if (!out_line.empty() && ('\n' == out_line.back()))
        {
            out_line.pop_back();
            return true;
        }
    }
}

// Writing -----------------------------------------------------------------------------------------

void TextFile::WriteString(const char* in_bytes, unsigned int in_length)
{
    if (0 == in_length)
    {
        return;
    }
    ExceptionEnabler enabler(*this);
    const std::int64_t written = Write(ConstByteSpan(reinterpret_cast<const unsigned char*>(in_bytes), in_length));
    if (written < static_cast<std::int64_t>(in_length))
    {
        ORVEX_THROW(ProductException(orvex_wstring("TextFileShortWrite"),
            { Narrow("WriteString"), GetName(), orvex_wstring(std::to_string(in_length)),
                orvex_wstring(std::to_string(written)) }));
    }
}

void TextFile::WriteString(const std::string& in_string)
{
    WriteString(in_string.data(), static_cast<unsigned int>(in_string.size()));
}

void TextFile::WriteString(const orvex_wstring& in_string)
{
    WriteString(in_string.GetAsAnsiString(orvex_wstring::s_appCharEncoding));
}

void TextFile::WriteString(const char* in_string)
{
    WriteString(in_string, static_cast<unsigned int>(std::strlen(in_string)));
}

void TextFile::WriteLine()
{
    WriteString("\n", 1);
}

void TextFile::WriteLine(const char* in_bytes, unsigned int in_length)
{
    WriteString(in_bytes, in_length);
    WriteLine();
}

void TextFile::WriteLine(const std::string& in_string)
{
    WriteString(in_string);
    WriteLine();
}

void TextFile::WriteLine(const orvex_wstring& in_string)
{
    WriteString(in_string);
    WriteLine();
}

void TextFile::WriteLine(const char* in_string)
{
    WriteString(in_string);
    WriteLine();
}

int TextFile::WriteFormattedString(const char* in_format, va_list& in_varArgs)
{
    ORVEX_ASSERT_THROW(in_format);
    FILE* stream = m_file.GetStream();
    if (!stream)
    {
        ORVEX_THROW(ProductException(orvex_wstring("BinaryFileNotOpen"),
            { Narrow(NAMESPACE), Narrow(CLASS), Narrow("WriteFormattedString"), GetName() }));
    }
    const int result = Orvex::orvex_vfprintf(stream, in_format, in_varArgs);
    if (result >= 0)
    {
        return result;
    }
    const int error = errno;
    clearerr(stream);
    const std::string errorText = EscapeForPrintF(Orvex::orvex_strerror(error));
    const std::string name = EscapeForPrintF(GetName().GetAsUTF8());
    TEXTFILE_LOG(LOG_ERROR, "WriteFormattedString", "vfprintf(\"%s\", \"%s\", in_varArgs) failed: %s", name.c_str(),
        in_format, errorText.c_str());
    orvex_wstring wideName;
    wideName.SetFromUTF8(name);
    ORVEX_THROW(ProductException(orvex_wstring("VFPrintFError"), { wideName, Narrow(errorText.c_str()) }));
}

int TextFile::WriteFormattedString(const std::string& in_format, va_list& in_varArgs)
{
    return WriteFormattedString(in_format.c_str(), in_varArgs);
}

int TextFile::WriteFormattedString(const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    int result = 0;
    try
    {
        result = WriteFormattedString(in_format, args);
    }
    catch (...)
    {
        va_end(args);
        ORVEX_RETHROW;
    }
    va_end(args);
    return result;
}

// Locks -------------------------------------------------------------------------------------------

bool TextFile::IsForWrite() const
{
    const int openedForWrite = m_file.GetOpenedForWrite();
    if (2 != openedForWrite)
    {
        return 1 == openedForWrite;
    }
    // A stream from outside: its descriptor tells.
    const int flags = fcntl(m_file.GetFD(), F_GETFL);
    return (flags >= 0) && (O_RDONLY != (flags & O_ACCMODE));
}

void TextFile::LockFile()
{
    if (m_isLocked)
    {
        TEXTFILE_LOG(LOG_ERROR, "LockFile", "\"%s\" already locked!", GetName().GetAsUTF8().c_str());
        ORVEX_THROW(ProductException(orvex_wstring("IOErrorWContext"),
            { GetName(), Narrow("Orvex::Support::TextFile::LockFile"), Narrow("Already locked!") }));
    }
    m_file.Lock(IsForWrite());
    m_isLocked = true;
}

void TextFile::UnlockFile()
{
    DoUnlockFile(false);
}

void TextFile::DoUnlockFile(bool in_abortOnError)
{
    if (!m_isLocked)
    {
        if (in_abortOnError)
        {
            ORVEX_ABORT("\"%s\" not locked!", GetName().GetAsUTF8().c_str());
        }
        TEXTFILE_LOG(LOG_ERROR, "DoUnlockFile", "\"%s\" not locked!", GetName().GetAsUTF8().c_str());
        ORVEX_THROW(ProductException(orvex_wstring("IOErrorWContext"),
            { GetName(), Narrow("Orvex::Support::TextFile::DoUnlockFile"), Narrow("Not locked!") }));
    }
    if (IsForWrite())
    {
        if (in_abortOnError)
        {
            // Closing: a failed flush (a full disk) is logged, and the lock still goes.
            try
            {
                Flush();
            }
            CATCH_ALL_EXCEPTION_LOG_SWALLOW_EXCEPTIONS(m_file.GetLogger(), NAMESPACE, CLASS, "DoUnlockFile")
        }
        else
        {
            Flush();
        }
    }
    m_file.Unlock(in_abortOnError);
    m_isLocked = false;
}

void TextFile::EnsureFileUnlocked() noexcept
{
    if (!m_isLocked)
    {
        return;
    }
    try
    {
        DoUnlockFile(true);
    }
    catch (...)
    {
        const orvex_wstring message = ErrorException::GetCurrentExceptionMessage();
        ORVEX_ABORT("Failed to unlock file \"%s\": %s", GetName().GetAsUTF8().c_str(), message.GetAsUTF8().c_str());
    }
}

}}
