#include "Support/StringHelpers.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "Support/orvex_wstring.h"
#include "Support/OrvexAbort.h"
#include "orvextools/buf.h"
#include "orvextools/trace.h"

namespace Orvex { namespace Support {

namespace {

const char* const s_blanks = " \v\n\t\r\f";

unsigned int Length(const char* in_text)
{
    return in_text ? static_cast<unsigned int>(std::strlen(in_text)) : 0;
}

unsigned char AsciiLower(unsigned char in_c)
{
    return ('A' <= in_c && in_c <= 'Z') ? static_cast<unsigned char>(in_c - 'A' + 'a') : in_c;
}

// ASCII-only, whatever the process's character-type locale.
bool EqualCI(const char* in_a, const char* in_b, unsigned int in_length)
{
    for (unsigned int i = 0; i < in_length; ++i)
    {
        const unsigned char a = AsciiLower(static_cast<unsigned char>(in_a[i]));
        const unsigned char b = AsciiLower(static_cast<unsigned char>(in_b[i]));
        if (a != b)
        {
            return false;
        }
        if (0 == a)
        {
            return true;
        }
    }
    return true;
}

}

// Formatting -----------------------------------------------------------------------------------

std::string FormatString(const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    try
    {
        std::string result = FormatStringV(in_format, args);
        va_end(args);
        return result;
    }
    catch (...)
    {
        va_end(args);
        ORVEX_TRACE(1, "Rethrowing current exception");
        throw;
    }
}

std::string FormatStringV(const char* in_format, va_list in_args)
{
    // Formats on the stack; only longer texts move to the heap.
    ORVEX_STACK_BUF(buffer);
    Orvex::buf_vprintf(&buffer, in_format, in_args);
    return std::string(buffer.data + buffer.get, Orvex::buf_leng(&buffer));
}

std::string FormatStringV(const std::string& in_format, va_list in_args)
{
    return FormatStringV(in_format.c_str(), in_args);
}

// Case-insensitive tests -----------------------------------------------------------------------

bool IsEqualCI(const char* in_a, unsigned int in_aLength, const char* in_b, unsigned int in_bLength)
{
    return in_aLength == in_bLength && EqualCI(in_a, in_b, in_aLength);
}

bool IsEqualCI(const char* in_a, unsigned int in_aLength, const std::string& in_b)
{
    return IsEqualCI(in_a, in_aLength, in_b.data(), static_cast<unsigned int>(in_b.size()));
}

bool IsEqualCI(const std::string& in_a, const char* in_b, unsigned int in_bLength)
{
    return IsEqualCI(in_a.data(), static_cast<unsigned int>(in_a.size()), in_b, in_bLength);
}

bool IsEqualCI(const std::string& in_a, const std::string& in_b)
{
    return IsEqualCI(in_a.data(), static_cast<unsigned int>(in_a.size()), in_b.data(), static_cast<unsigned int>(in_b.size()));
}

bool DoesStringBeginWithCI(const char* in_text, unsigned int in_textLength, const char* in_prefix, unsigned int in_prefixLength)
{
    return in_textLength >= in_prefixLength && EqualCI(in_text, in_prefix, in_prefixLength);
}

bool DoesStringBeginWithCI(const char* in_text, unsigned int in_textLength, const std::string& in_prefix)
{
    return DoesStringBeginWithCI(in_text, in_textLength, in_prefix.data(), static_cast<unsigned int>(in_prefix.size()));
}

bool DoesStringBeginWithCI(const std::string& in_text, const char* in_prefix, unsigned int in_prefixLength)
{
    return DoesStringBeginWithCI(in_text.data(), static_cast<unsigned int>(in_text.size()), in_prefix, in_prefixLength);
}

bool DoesStringBeginWithCI(const std::string& in_text, const std::string& in_prefix)
{
    return DoesStringBeginWithCI(in_text.data(), static_cast<unsigned int>(in_text.size()), in_prefix.data(),
        static_cast<unsigned int>(in_prefix.size()));
}

// Trimming -------------------------------------------------------------------------------------

std::string& LTrim(std::string& io_string)
{
    io_string.erase(0, io_string.find_first_not_of(s_blanks));
    return io_string;
}

std::string& RTrim(std::string& io_string)
{
    const std::string::size_type last = io_string.find_last_not_of(s_blanks);
    io_string.erase(std::string::npos == last ? 0 : last + 1);
    return io_string;
}

// Removal --------------------------------------------------------------------------------------

void RemoveAll(std::string& io_string, char in_char)
{
    std::string::size_type out = 0;
    for (char c : io_string)
    {
        if (c != in_char)
        {
            io_string[out++] = c;
        }
    }
    io_string.resize(out);
}

void RemoveAll(std::string& io_string, const char* in_text, unsigned int in_length)
{
    if (0 == in_length)
    {
        return;
    }
    std::string::size_type position = io_string.find(in_text, 0, in_length);
    while (std::string::npos != position)
    {
        io_string.erase(position, in_length);
        position = io_string.find(in_text, position, in_length);
    }
}

void RemoveAll(std::string& io_string, const std::string& in_text)
{
    RemoveAll(io_string, in_text.data(), static_cast<unsigned int>(in_text.size()));
}

void RemoveAll(std::string& io_string, const char* in_text)
{
    if (in_text)
    {
        RemoveAll(io_string, in_text, Length(in_text));
    }
}

// Replacement ----------------------------------------------------------------------------------

void ReplaceAll(std::string& io_string, const char* in_from, unsigned int in_fromLength, char in_to)
{
    ReplaceAll(io_string, in_from, in_fromLength, &in_to, 1);
}

void ReplaceAll(std::string& io_string, char in_from, const char* in_to, unsigned int in_toLength)
{
    ReplaceAll(io_string, &in_from, 1, in_to, in_toLength);
}

void ReplaceAll(std::string& io_string, const char* in_from, unsigned int in_fromLength, const char* in_to,
    unsigned int in_toLength)
{
    if (0 == in_fromLength)
    {
        return;
    }
    std::string::size_type position = io_string.find(in_from, 0, in_fromLength);
    while (std::string::npos != position)
    {
        io_string.replace(position, in_fromLength, in_to ? in_to : "", in_to ? in_toLength : 0);
        position = io_string.find(in_from, position + (in_to ? in_toLength : 0), in_fromLength);
    }
}

void ReplaceAll(std::string& io_string, char in_from, char in_to)
{
    for (char& c : io_string)
    {
        if (c == in_from)
        {
            c = in_to;
        }
    }
}

void ReplaceAll(std::string& io_string, const std::string& in_from, char in_to)
{
    ReplaceAll(io_string, in_from.data(), static_cast<unsigned int>(in_from.size()), in_to);
}

void ReplaceAll(std::string& io_string, const char* in_from, char in_to)
{
    ReplaceAll(io_string, in_from, Length(in_from), in_to);
}

void ReplaceAll(std::string& io_string, char in_from, const std::string& in_to)
{
    ReplaceAll(io_string, in_from, in_to.data(), static_cast<unsigned int>(in_to.size()));
}

void ReplaceAll(std::string& io_string, char in_from, const char* in_to)
{
    ReplaceAll(io_string, in_from, in_to, Length(in_to));
}

void ReplaceAll(std::string& io_string, const std::string& in_from, const std::string& in_to)
{
    ReplaceAll(io_string, in_from.data(), static_cast<unsigned int>(in_from.size()), in_to.data(),
        static_cast<unsigned int>(in_to.size()));
}

void ReplaceAll(std::string& io_string, const char* in_from, const std::string& in_to)
{
    ReplaceAll(io_string, in_from, Length(in_from), in_to.data(), static_cast<unsigned int>(in_to.size()));
}

void ReplaceAll(std::string& io_string, const char* in_from, unsigned int in_fromLength, const std::string& in_to)
{
    ReplaceAll(io_string, in_from, in_fromLength, in_to.data(), static_cast<unsigned int>(in_to.size()));
}

void ReplaceAll(std::string& io_string, const std::string& in_from, const char* in_to)
{
    ReplaceAll(io_string, in_from.data(), static_cast<unsigned int>(in_from.size()), in_to, Length(in_to));
}

void ReplaceAll(std::string& io_string, const std::string& in_from, const char* in_to, unsigned int in_toLength)
{
    ReplaceAll(io_string, in_from.data(), static_cast<unsigned int>(in_from.size()), in_to, in_toLength);
}

void ReplaceAll(std::string& io_string, const char* in_from, const char* in_to)
{
    ReplaceAll(io_string, in_from, Length(in_from), in_to, Length(in_to));
}

// Case conversion ------------------------------------------------------------------------------

void StrToLower(std::string& io_string)
{
    for (char& c : io_string)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
}

void StrToUpper(std::string& io_string)
{
    for (char& c : io_string)
    {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
}

void StrToLower(std::wstring& io_string)
{
    orvex_wstring text(io_string);
    text.ToLower(orvex_wstring::LOCALE_DEFAULT);
    io_string = text.GetAsPlatformWString();
}

void StrToUpper(std::wstring& io_string)
{
    orvex_wstring text(io_string);
    text.ToUpper(orvex_wstring::LOCALE_DEFAULT);
    io_string = text.GetAsPlatformWString();
}

// Splitting ------------------------------------------------------------------------------------

void Split(const std::string& in_string, char in_delimiter, std::vector<std::string>& io_pieces)
{
    if (in_string.empty())
    {
        return;
    }
    std::string::size_type start = 0;
    for (;;)
    {
        const std::string::size_type end = in_string.find(in_delimiter, start);
        if (std::string::npos == end)
        {
            io_pieces.push_back(in_string.substr(start));
            return;
        }
        io_pieces.push_back(in_string.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<std::string> SplitAll(const std::string& in_string, char in_delimiter)
{
    std::vector<std::string> pieces;
    if (in_string.empty())
    {
        pieces.emplace_back();
        return pieces;
    }
    Split(in_string, in_delimiter, pieces);
    return pieces;
}

}}
