// Helpers for narrow text: formatting, ASCII case-insensitive tests, trimming, removal,
// replacement, case conversion and splitting. They work byte by byte.
#ifndef ORVEX_SUPPORT_STRINGHELPERS_H
#define ORVEX_SUPPORT_STRINGHELPERS_H

#include <cstdarg>
#include <string>
#include <vector>

namespace Orvex { namespace Support {

// Formatting
std::string FormatString(const char* in_format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* in_format, va_list in_args) __attribute__((format(printf, 1, 0)));
std::string FormatStringV(const std::string& in_format, va_list in_args);

// ASCII case-insensitive equality and prefix tests; a zero byte ends the comparison.
bool IsEqualCI(const char* in_a, unsigned int in_aLength, const char* in_b, unsigned int in_bLength);
bool IsEqualCI(const char* in_a, unsigned int in_aLength, const std::string& in_b);
bool IsEqualCI(const std::string& in_a, const char* in_b, unsigned int in_bLength);
bool IsEqualCI(const std::string& in_a, const std::string& in_b);
bool DoesStringBeginWithCI(const char* in_text, unsigned int in_textLength, const char* in_prefix, unsigned int in_prefixLength);
bool DoesStringBeginWithCI(const char* in_text, unsigned int in_textLength, const std::string& in_prefix);
bool DoesStringBeginWithCI(const std::string& in_text, const char* in_prefix, unsigned int in_prefixLength);
bool DoesStringBeginWithCI(const std::string& in_text, const std::string& in_prefix);

// Trimming of " \v\n\t\r\f", in place.
std::string& LTrim(std::string& io_string);
std::string& RTrim(std::string& io_string);

// Removal, in place.
void RemoveAll(std::string& io_string, char in_char);
void RemoveAll(std::string& io_string, const char* in_text, unsigned int in_length);
void RemoveAll(std::string& io_string, const std::string& in_text);
void RemoveAll(std::string& io_string, const char* in_text);

// Replacement, in place; inserted text is never searched again.
void ReplaceAll(std::string& io_string, const char* in_from, unsigned int in_fromLength, char in_to);
void ReplaceAll(std::string& io_string, char in_from, const char* in_to, unsigned int in_toLength);
void ReplaceAll(std::string& io_string, const char* in_from, unsigned int in_fromLength, const char* in_to,
    unsigned int in_toLength);
void ReplaceAll(std::string& io_string, char in_from, char in_to);
void ReplaceAll(std::string& io_string, const std::string& in_from, char in_to);
void ReplaceAll(std::string& io_string, const char* in_from, char in_to);
void ReplaceAll(std::string& io_string, char in_from, const std::string& in_to);
void ReplaceAll(std::string& io_string, char in_from, const char* in_to);
void ReplaceAll(std::string& io_string, const std::string& in_from, const std::string& in_to);
void ReplaceAll(std::string& io_string, const char* in_from, const std::string& in_to);
void ReplaceAll(std::string& io_string, const char* in_from, unsigned int in_fromLength, const std::string& in_to);
void ReplaceAll(std::string& io_string, const std::string& in_from, const char* in_to);
void ReplaceAll(std::string& io_string, const std::string& in_from, const char* in_to, unsigned int in_toLength);
void ReplaceAll(std::string& io_string, const char* in_from, const char* in_to);

// Case conversion, in place: bytes through the C library, wide text by full Unicode case mapping
// in the default locale.
void StrToLower(std::string& io_string);
void StrToUpper(std::string& io_string);
void StrToLower(std::wstring& io_string);
void StrToUpper(std::wstring& io_string);

// Appends the pieces of in_string between delimiters, empty pieces included.
void Split(const std::string& in_string, char in_delimiter, std::vector<std::string>& io_pieces);

// The pieces of in_string between delimiters, empty pieces included: an empty text is one empty
// piece.
std::vector<std::string> SplitAll(const std::string& in_string, char in_delimiter);

}}

#endif
