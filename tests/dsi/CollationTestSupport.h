// Text in the encodings the collation tests use, encoded by the tests themselves, and the
// SQLSTATE of an ErrorException a call raises.
#pragma once

#include "DSICoreTestSupport.h"

#include "Support/DiagState.h"
#include "Support/EncodingType.h"

#include <cstdint>
#include <string>

namespace CollationTest {

// The code points of the text in UTF-8, UTF-16LE, UTF-16BE, UTF-32LE or UTF-32BE.
inline std::string Encode(const std::u32string& in_text, Orvex::Support::EncodingType in_encoding)
{
    using namespace Orvex::Support;
    std::string out;
    auto unit = [&out](std::uint32_t in_value, int in_bytes, bool in_bigEndian) {
        for (int i = 0; i < in_bytes; ++i)
        {
            const int shift = 8 * (in_bigEndian ? (in_bytes - 1 - i) : i);
            out.push_back(static_cast<char>((in_value >> shift) & 0xFF));
        }
    };
    for (const char32_t c : in_text)
    {
        const std::uint32_t cp = static_cast<std::uint32_t>(c);
        switch (in_encoding)
        {
            case ENC_UTF8:
                if (cp < 0x80)
                {
                    out.push_back(static_cast<char>(cp));
                }
                else if (cp < 0x800)
                {
                    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
                    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
                }
                else if (cp < 0x10000)
                {
                    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
                    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
                    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
                }
                else
                {
                    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
                    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
                    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
                    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
                }
                break;
            case ENC_UTF16_LE:
            case ENC_UTF16_BE:
            {
                const bool big = (ENC_UTF16_BE == in_encoding);
                if (cp < 0x10000)
                {
                    unit(cp, 2, big);
                }
                else
                {
                    unit(0xD800 + ((cp - 0x10000) >> 10), 2, big);
                    unit(0xDC00 + ((cp - 0x10000) & 0x3FF), 2, big);
                }
                break;
            }
            case ENC_UTF32_LE:
            case ENC_UTF32_BE:
                unit(cp, 4, ENC_UTF32_BE == in_encoding);
                break;
            default:
                out.push_back(static_cast<char>(cp));
                break;
        }
    }
    return out;
}

inline const unsigned char* Bytes(const std::string& in_text)
{
    return reinterpret_cast<const unsigned char*>(in_text.data());
}

inline std::uint32_t Length(const std::string& in_text)
{
    return static_cast<std::uint32_t>(in_text.size());
}

// The SQLSTATE of what DSICoreTest::CatchError caught; empty when nothing was raised.
inline std::string StateOf(const DSICoreTest::RaisedError& in_raised)
{
    return in_raised.m_raised ? Orvex::Support::GetSQLStateText(in_raised.m_state) : std::string();
}

} // namespace CollationTest
