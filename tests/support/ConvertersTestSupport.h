// Helpers shared by the converter tests.
#ifndef ORVEX_TESTS_CONVERTERSTESTSUPPORT_H
#define ORVEX_TESTS_CONVERTERSTESTSUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <unicode/ucnv.h>

#include "Support/ErrorException.h"
#include "Support/ICUUtils.h"
#include "Support/orvex_wstring.h"

namespace ConvTest {

using Orvex::Support::EncodingType;
using Orvex::Support::ErrorException;
using Orvex::Support::orvex_wstring;

typedef std::vector<unsigned char> Bytes;

// The code units exactly as given, lone surrogates included.
inline orvex_wstring W(const std::u16string& in_text)
{
    orvex_wstring text;
    // The buffer calls count bytes, two to a unit: three units ask for 6. The units are copied
    // without conversion, so nothing replaces a lone surrogate.
    const int bytes = static_cast<int>(in_text.size() * 2);
    char16_t* buffer = text.GetWritableBuffer(bytes);
    std::copy(in_text.begin(), in_text.end(), buffer);
    text.ReleaseWritableBuffer(bytes);
    return text;
}

inline std::u16string U16(const orvex_wstring& in_text)
{
    // A null string comes back as empty text, so a caller that cares must ask IsNull itself. The
    // length is passed on, so NUL units inside the text are kept.
    return in_text.IsNull() ? std::u16string() : std::u16string(in_text.GetConstBuffer(), in_text.GetLength());
}

inline Bytes B(const std::string& in_bytes)
{
    return Bytes(in_bytes.begin(), in_bytes.end());
}

// Two digits to a byte with blanks between, so that a failed comparison reads "C3 A9"; empty input
// gives an empty string.
inline std::string Hex(const Bytes& in_bytes)
{
    static const char s_digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char b : in_bytes)
    {
        if (!text.empty())
        {
            text += ' ';
        }
        text += s_digits[b >> 4];
        text += s_digits[b & 15];
    }
    return text;
}

// Direct conversions through the conversion library, as references.
inline Bytes IcuEncode(const std::u16string& in_text, EncodingType in_encoding)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(Orvex::Support::ICUUtils::s_encodings[in_encoding], &status);
    EXPECT_TRUE(converter != nullptr);
    status = U_ZERO_ERROR;
    // Measures only: with no buffer the call returns the length needed and sets a buffer overflow
    // error.
    const int32_t length = ucnv_fromUChars(converter, nullptr, 0, in_text.data(), static_cast<int32_t>(in_text.size()), &status);
    Bytes out(static_cast<std::size_t>(length) + 4);
    // Needed, because a library call returns at once when the status passed in is already an
    // error.
    status = U_ZERO_ERROR;
    ucnv_fromUChars(converter, reinterpret_cast<char*>(out.data()), static_cast<int32_t>(out.size()), in_text.data(),
        static_cast<int32_t>(in_text.size()), &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    ucnv_close(converter);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

inline std::u16string IcuDecode(const Bytes& in_bytes, EncodingType in_encoding)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(Orvex::Support::ICUUtils::s_encodings[in_encoding], &status);
    EXPECT_TRUE(converter != nullptr);
    // Two units to a byte and two more, in place of a measuring call: 3 bytes get 8 units. A
    // result that did not fit would show up in the status check.
    std::u16string out(in_bytes.size() * 2 + 2, u'\0');
    status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter, &out[0], static_cast<int32_t>(out.size()),
        reinterpret_cast<const char*>(in_bytes.data()), static_cast<int32_t>(in_bytes.size()), &status);
    // Malformed bytes do not fail this: the converter's default is to substitute U+FFFD and report
    // success.
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    ucnv_close(converter);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// Random valid text: ASCII, Latin-1, other BMP characters and, when asked, supplementary ones.
inline std::u16string RandomText(std::mt19937& io_random, std::size_t in_codePoints, bool in_latin1Only, bool in_supplementary)
{
    std::u16string text;
    for (std::size_t i = 0; i < in_codePoints; ++i)
    {
        // The range of kind grows with what is allowed: 0 and 1 for Latin-1, 2 for the rest of the
        // BMP, 3 for supplementary characters. in_latin1Only wins over in_supplementary.
        const unsigned kind = io_random() % (in_latin1Only ? 2 : (in_supplementary ? 4 : 3));
        if (0 == kind)
        {
            text += static_cast<char16_t>(0x20 + io_random() % 0x5F);
        }
        else if (1 == kind)
        {
            text += static_cast<char16_t>(0xA0 + io_random() % 0x60);
        }
        else if (2 == kind)
        {
            // Ends at D0FF, below the surrogates, which begin at D800; a wider range could make
            // the text malformed.
            char16_t c = static_cast<char16_t>(0x100 + io_random() % 0xD000);
            text += c;
        }
        else
        {
            // Gives 10000 to 10FFFE. U+1F600 has the offset F600, which splits into D83D and DE00,
            // so one code point adds two units.
            const char32_t c = 0x10000 + io_random() % 0xFFFFF;
            text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return text;
}

// An encoding's name for a test name (letters and digits only).
inline std::string EncodingTestName(EncodingType in_encoding)
{
    std::string name;
    for (const char* c = Orvex::Support::ICUUtils::s_encodings[in_encoding]; *c; ++c)
    {
        // A name such as UTF-8 becomes UTF8. The cast matters because isalnum is undefined for
        // negative char values.
        if (std::isalnum(static_cast<unsigned char>(*c)))
        {
            name += *c;
        }
    }
    return name;
}

// Runs in_call and checks that it raises an ErrorException with this state, component and key.
template <class F>
::testing::AssertionResult RaisesError(F in_call, Orvex::Support::DiagState in_state, int in_component, const std::string& in_key)
{
    try
    {
        in_call();
    }
    catch (const ErrorException& e)
    {
        const std::string key = e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
        // State, component and key must all match; otherwise the failure text says what was raised
        // in their place.
        if (e.GetStateKey() == in_state && e.GetComponentId() == in_component && key == in_key)
        {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "raised key " << key << " state " << e.GetStateKey() << " component "
                                             << e.GetComponentId();
    }
    catch (const std::exception& e)
    {
        return ::testing::AssertionFailure() << "raised " << e.what();
    }
    return ::testing::AssertionFailure() << "nothing raised, expected " << in_key;
}

template <class F>
::testing::AssertionResult RaisesSupportKey(F in_call, const std::string& in_key)
{
    return RaisesError(in_call, Orvex::Support::DIAG_GENERAL_ERROR, Orvex::Support::SUPPORT_ERROR, in_key);
}

}

#endif
