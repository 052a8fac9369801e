/*
 * Covers null against empty, conversion between encodings, editing, joining, the writable buffer
 * and character access. The application and database encodings are process-wide state, so the
 * fixture resets them and the environment variable around each test. A test that needs an
 * application encoding sets the variable and then calls InitializeAppCharEncoding(), since setting
 * the variable alone does not change how narrow text is read. Most results pass through a helper
 * that turns a string into UTF-16 units and flattens null to empty, so nullness is asserted
 * separately.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Support/StartupInitException.h"
#include "Support/orvex_wstring.h"
#include "StringsTestSupport.h"

using namespace Orvex::Support;

namespace {

// Passing the length keeps units that follow an embedded zero, which a constructor taking just the
// pointer would drop.
std::u16string Units(const orvex_wstring& in_string)
{
    return in_string.IsNull() ? std::u16string() : std::u16string(in_string.GetConstBuffer(), in_string.GetLength());
}

// The length goes over in bytes, so five units are passed as 10.
orvex_wstring FromUnits(const std::u16string& in_units)
{
    return orvex_wstring(in_units.data(), static_cast<int>(in_units.size() * 2), ENC_UTF16_LE);
}

// Takes a list rather than a literal because zero bytes in the middle must survive; a std::string
// built from a plain literal would stop at the first one.
std::string Bytes(std::initializer_list<int> in_bytes)
{
    std::string bytes;
    for (int b : in_bytes)
    {
        bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

// Each test starts with the process-wide encodings as they are at load.
class WString : public ::testing::Test
{
protected:
    // Clearing before as well as after keeps a value inherited from the shell from deciding the
    // result.
    void SetUp() override
    {
        Impl::ResetProcessEncodings();
        unsetenv("ORVEX_APP_ANSI_ENCODING");
    }
    void TearDown() override
    {
        Impl::ResetProcessEncodings();
        unsetenv("ORVEX_APP_ANSI_ENCODING");
    }
};

}

TEST_F(WString, NullAndEmptyAreDifferentValues)
{
    const char* nullText = nullptr;
    const wchar_t* nullWide = nullptr;
    EXPECT_TRUE(orvex_wstring().IsNull());
    EXPECT_TRUE(orvex_wstring(nullText).IsNull());
    EXPECT_TRUE(orvex_wstring(nullText, 4).IsNull());
    EXPECT_TRUE(orvex_wstring(nullWide).IsNull());
    EXPECT_TRUE(orvex_wstring(static_cast<const void*>(nullptr), 3, ENC_UTF8).IsNull());
    EXPECT_TRUE(orvex_wstring(orvex_thirdparty_tcb::span<const unsigned char>(), ENC_UTF8).IsNull());

    // SetFromUTF8 with a null pointer gives an empty string, unlike the constructors above, which
    // give a null one.
    for (const orvex_wstring& empty : { orvex_wstring(""), orvex_wstring(std::string()), orvex_wstring(L""),
             orvex_wstring(std::wstring()), orvex_wstring().SetFromUTF8(nullptr, ORVEX_NTS), orvex_wstring::Empty() })
    {
        EXPECT_FALSE(empty.IsNull());
        EXPECT_TRUE(empty.IsEmpty());
        EXPECT_EQ(0, empty.GetLength());
    }

    const orvex_wstring null;
    const orvex_wstring empty("");
    EXPECT_TRUE(null.IsEmpty());
    EXPECT_NE(null, empty);
    EXPECT_EQ(null, orvex_wstring());
    EXPECT_EQ(nullptr, null.GetConstBuffer());
    EXPECT_EQ(nullptr, null.GetConstBufferAsSpan().data());
    EXPECT_EQ(0, null.GetLengthInBytes());
    EXPECT_TRUE(orvex_wstring(null).IsNull());
    EXPECT_TRUE(null.Substr(0, 2).IsNull());
    EXPECT_TRUE(null.Repeat(3).IsNull());
    // A zero-length piece of a real string is empty, while a piece of a null string stays null.
    EXPECT_TRUE(orvex_wstring("x").Substr(0, 0).IsEmpty() && !orvex_wstring("x").Substr(0, 0).IsNull());
    // The standard string types cannot express null, so null is exported as empty text.
    EXPECT_EQ("", null.GetAsAnsiString(ENC_UTF8));
    EXPECT_EQ(L"", null.GetAsPlatformWString());

    orvex_wstring target("abc");
    target = null;
    EXPECT_TRUE(target.IsNull());
    target = nullText;
    EXPECT_TRUE(target.IsNull());
}

// One text with a one-, two-, three- and four-byte UTF-8 character, through every Unicode form.
TEST_F(WString, ConvertsUnicodeFormsBothWays)
{
    // U+1F600 lies above U+FFFF and takes two UTF-16 units, which is why the checks below expect 5
    // units but 4 code points.
    const std::u16string units = u"a\u00E9\u20AC\U0001F600";
    struct Form { EncodingType m_encoding; std::string m_bytes; };
    // CESU-8 writes the two surrogates of a pair separately, three bytes apiece, where UTF-8 uses
    // four bytes for the whole character.
    const Form forms[] = {
        { ENC_UTF8, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" },
        { ENC_UTF16_LE, Bytes({ 0x61, 0, 0xE9, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE }) },
        { ENC_UTF16_BE, Bytes({ 0, 0x61, 0, 0xE9, 0x20, 0xAC, 0xD8, 0x3D, 0xDE, 0x00 }) },
        { ENC_UTF32_LE, Bytes({ 0x61, 0, 0, 0, 0xE9, 0, 0, 0, 0xAC, 0x20, 0, 0, 0x00, 0xF6, 0x01, 0 }) },
        { ENC_UTF32_BE, Bytes({ 0, 0, 0, 0x61, 0, 0, 0, 0xE9, 0, 0, 0x20, 0xAC, 0, 0x01, 0xF6, 0x00 }) },
        { ENC_CESU_8, "a\xC3\xA9\xE2\x82\xAC\xED\xA0\xBD\xED\xB8\x80" } };
    for (const Form& form : forms)
    {
        const orvex_wstring text(form.m_bytes.data(), static_cast<int>(form.m_bytes.size()), form.m_encoding);
        EXPECT_EQ(units, Units(text)) << form.m_encoding;
        EXPECT_EQ(4, text.GetLengthInCodePoints());
        EXPECT_EQ(5, text.GetLength());
        if (1 == form.m_bytes.size() % 2 || ENC_UTF8 == form.m_encoding || ENC_CESU_8 == form.m_encoding)
        {
            EXPECT_EQ(form.m_bytes, FromUnits(units).GetAsAnsiString(form.m_encoding));
        }
    }
    // A narrow result can hold only encodings whose code unit is one byte, so UTF-16 and UTF-32
    // are refused.
    EXPECT_TRUE(FailsAssertion([&] { FromUnits(units).GetAsAnsiString(ENC_UTF16_LE); },
        "EncodingInfo::GetNumBytesInCodeUnit(in_encoding) == 1"));
    // The string is null here and the assertion still fires, so the encoding is checked before
    // null is turned into "".
    EXPECT_TRUE(FailsAssertion([] { orvex_wstring().GetAsAnsiString(ENC_UTF32_BE); },
        "EncodingInfo::GetNumBytesInCodeUnit(in_encoding) == 1"));

    // Platform wide text is UTF-32.
    const std::wstring wide = L"a\u00E9\u20AC\U0001F600";
    EXPECT_EQ(units, Units(orvex_wstring(wide)));
    EXPECT_EQ(units, Units(orvex_wstring(wide.c_str())));
    // This length counts wchar_t elements, not bytes: 2 keeps the first two characters.
    EXPECT_EQ(u"a\u00E9", Units(orvex_wstring(wide.c_str(), 2)));
    EXPECT_EQ(wide, FromUnits(units).GetAsPlatformWString());
    EXPECT_TRUE(FailsAssertion([] { orvex_wstring(L"x", -2); }, "in_length >= 0"));

    // Null-terminated input is measured in the encoding's code units.
    const char16_t utf16[] = { u'h', u'\u00E9', 0, u'x' };
    // Reading stops at the zero unit, so the x behind it is left out.
    EXPECT_EQ(u"h\u00E9", Units(orvex_wstring(utf16, ORVEX_NTS, ENC_UTF16_LE)));
    // The first byte is zero but does not end the text, because the terminator is a whole zero
    // unit: 0,'h' and 0,'i' are read, then 0,0 stops.
    const unsigned char be[] = { 0, 'h', 0, 'i', 0, 0 };
    EXPECT_EQ(u"hi", Units(orvex_wstring(be, ORVEX_NTS, ENC_UTF16_BE)));

    orvex_wstring viaSpan(orvex_thirdparty_tcb::span<const unsigned char>(be, 4), ENC_UTF16_BE);
    EXPECT_EQ(u"hi", Units(viaSpan));
    // The span is over bytes, so two units give a size of 4. The text came in big-endian but is
    // held in the host's order, so 'h' comes first on a little-endian machine.
    const auto span = viaSpan.GetConstBufferAsSpan();
    ASSERT_EQ(4u, span.size());
    EXPECT_EQ('h', span[0]);
    EXPECT_EQ(0, span[1]);
}

TEST_F(WString, ConvertsOneByteEncodings)
{
    const std::u16string units = u"caf\u00E9 \u20AC";
    // The byte 0x80 tells the two encodings apart: Latin-1 maps it to the control character
    // U+0080, CP1252 to the euro sign.
    EXPECT_EQ(u"caf\u00E9 \u0080", Units(orvex_wstring("caf\xE9 \x80", ORVEX_NTS, ENC_LATIN1)));
    EXPECT_EQ(units, Units(orvex_wstring("caf\xE9 \x80", ORVEX_NTS, ENC_CP1252)));
    EXPECT_EQ("caf\xE9 \x80", FromUnits(units).GetAsAnsiString(ENC_CP1252));
    // A character the target lacks is substituted, not an error.
    EXPECT_EQ("caf\xE9 \x1A", FromUnits(units).GetAsAnsiString(ENC_LATIN1));
    EXPECT_EQ("caf\xC3\xA9 \xE2\x82\xAC", FromUnits(units).GetAsAnsiString(ENC_UTF8));
    // Both bytes form one character, so the length of 2 counts bytes, not characters.
    EXPECT_EQ(u"\x30C6", Units(orvex_wstring("\x83\x65", 2, ENC_SJIS)));
    // Malformed input is substituted, not an error.
    EXPECT_EQ(u"a\uFFFDb", Units(orvex_wstring("a\xFF" "b", 3, ENC_UTF8)));
}

// The vendor encodings have no converter data: converting fails as for any converter that
// cannot be opened.
TEST_F(WString, VendorEncodingsCannotBeOpened)
{
    EXPECT_TRUE(RaisesSupportError([] { orvex_wstring("abc", 3, ENC_TD_LATIN1_0A); }, "ICUCreateUConverterErr"));
    EXPECT_TRUE(RaisesSupportError([] { orvex_wstring("abc").GetAsAnsiString(ENC_TD_EBCDIC); }, "ICUCreateUConverterErr"));
    // The error carries the name of the encoding as its parameter.
    EXPECT_EQ(std::vector<std::string>{ "td_latin1_0a" },
        RaisedParameters([] { orvex_wstring("abc", 3, ENC_TD_LATIN1_0A); }));
    // A number above ENC_MAX trips an assertion, whereas a listed encoding without a converter
    // raises a catchable error.
    EXPECT_TRUE(FailsAssertion([] { orvex_wstring("abc", 3, static_cast<EncodingType>(141)); }, "ENC_MAX >= in_encType"));
}

TEST_F(WString, SetFromUTF8AlwaysReadsUTF8)
{
    setenv("ORVEX_APP_ANSI_ENCODING", "latin1", 1);
    orvex_wstring::InitializeAppCharEncoding();
    ASSERT_EQ(ENC_LATIN1, orvex_wstring::s_appCharEncoding);
    orvex_wstring text;
    // The same two bytes are one character in UTF-8 and two in Latin-1. The narrow constructor
    // follows the application setting, and SetFromUTF8 does not.
    EXPECT_EQ(u"\u00E9", Units(text.SetFromUTF8("\xC3\xA9", ORVEX_NTS)));
    EXPECT_EQ(u"\u00C3\u00A9", Units(orvex_wstring("\xC3\xA9")));
    EXPECT_EQ(u"x\u00E9", Units(text.SetFromUTF8(std::string("x\xC3\xA9"))));
}

// Before the application encoding is settled only ASCII narrow text is accepted; after it, the
// same bytes are read in the settled encoding.
TEST_F(WString, NarrowTextIsAsciiOnlyBeforeTheAppEncodingIsSettled)
{
    const std::string accented = "caf\xC3\xA9";
    const char* notYet = "orvex_wstring::InitializeAppCharEncoding() not yet called!";
    EXPECT_EQ(u"abc", Units(orvex_wstring("abc")));
    EXPECT_FALSE(orvex_wstring(std::string()).IsNull());
    // Passes only for a std::runtime_error with exactly this message. Another exception type is
    // not caught here and fails the test.
    auto expectGuard = [&](auto in_call) {
        try
        {
            in_call();
            ADD_FAILURE() << "accepted non-ASCII text";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ(notYet, e.what());
        }
    };
    expectGuard([&] { orvex_wstring s(accented.c_str()); });
    expectGuard([&] { orvex_wstring s(accented.c_str(), 5); });
    expectGuard([&] { orvex_wstring s(accented); });
    // The refused assignments must leave the old value in place, so the check has to come before
    // the target is changed.
    orvex_wstring target("kept");
    expectGuard([&] { target = accented; });
    expectGuard([&] { target = accented.c_str(); });
    EXPECT_EQ(u"kept", Units(target));
    // Forms with an explicit encoding are not guarded.
    EXPECT_EQ(u"caf\u00E9", Units(orvex_wstring(accented.c_str(), 5, ENC_UTF8)));
    EXPECT_TRUE(FailsAssertion([] { orvex_wstring("abc", -2); }, "(in_length >= 0) || (ORVEX_NTS == in_length)"));

    // This is another name for the "latin1" used above and settles on the same encoding.
    setenv("ORVEX_APP_ANSI_ENCODING", "ISO-8859-1", 1);
    orvex_wstring::InitializeAppCharEncoding();
    EXPECT_EQ(ENC_LATIN1, orvex_wstring::s_appCharEncoding);
    EXPECT_EQ(u"caf\u00C3\u00A9", Units(orvex_wstring(accented)));
    target = accented;
    EXPECT_EQ(u"caf\u00C3\u00A9", Units(target));
    // Latin-1 maps each byte to one unit and back, so the bytes return unchanged even though the
    // text was really UTF-8.
    EXPECT_EQ(accented, orvex_wstring(accented).GetAsAnsiString(ENC_LATIN1));
}

TEST_F(WString, AppEncodingSetting)
{
    struct Row { const char* m_value; EncodingType m_expected; };
    // A name without a byte order settles on the little-endian form: "utf-16" becomes
    // ENC_UTF16_LE.
    const Row rows[] = { { "utf-16", ENC_UTF16_LE }, { "UTF-32", ENC_UTF32_LE }, { "cp1252", ENC_CP1252 },
                         { "utf-8", ENC_UTF8 } };
    for (const Row& row : rows)
    {
        // The variable is read afresh on each call, so the loop needs no reset between rows.
        setenv("ORVEX_APP_ANSI_ENCODING", row.m_value, 1);
        orvex_wstring::InitializeAppCharEncoding();
        EXPECT_EQ(row.m_expected, orvex_wstring::s_appCharEncoding) << row.m_value;
    }
    // Empty or absent: the conversion library's default converter.
    setenv("ORVEX_APP_ANSI_ENCODING", "", 1);
    orvex_wstring::InitializeAppCharEncoding();
    EXPECT_EQ(ENC_UTF8, orvex_wstring::s_appCharEncoding);

    // Returns to the unsettled state. Without this, the UTF-8 settled just above would still be in
    // force and the last check could not show that a failed initialization leaves non-ASCII text
    // refused.
    Impl::ResetProcessEncodings();
    setenv("ORVEX_APP_ANSI_ENCODING", "no-such-encoding", 1);
    try
    {
        orvex_wstring::InitializeAppCharEncoding();
        ADD_FAILURE() << "accepted an unknown encoding";
    }
    catch (const StartupInitException& e)
    {
        EXPECT_EQ("OrvexSettingReader::GetAppCharEncoding(): \"no-such-encoding\" is not a legal encoding.",
            e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
    }
    EXPECT_THROW(orvex_wstring("caf\xC3\xA9"), std::runtime_error);
}

TEST_F(WString, DatabaseWideEncoding)
{
    const unsigned char bytes[] = { 'h', 0, 'i', 0, 0, 0 };
    // Unsigned bytes without a named encoding are read in the database wide encoding. Until that
    // is set the call throws, even for a null pointer with length 0; once it is set, the same call
    // gives a null string.
    EXPECT_THROW(orvex_wstring(static_cast<const unsigned char*>(nullptr), 0), std::runtime_error);
    EXPECT_THROW(orvex_wstring::GetDataBaseWCharEncoding(), std::runtime_error);
    orvex_wstring::SetDatabaseWCharEncoding(ENC_UTF16_LE);
    EXPECT_EQ(ENC_UTF16_LE, orvex_wstring::GetDataBaseWCharEncoding());
    EXPECT_EQ(u"hi", Units(orvex_wstring(bytes, ORVEX_NTS)));
    // The length is in bytes, so 2 covers a single UTF-16 unit.
    EXPECT_EQ(u"h", Units(orvex_wstring(bytes, 2)));
    EXPECT_TRUE(orvex_wstring(static_cast<const unsigned char*>(nullptr), 0).IsNull());

    orvex_wstring::SetDriverManagerEncoding(ENC_UTF32_LE);
    orvex_wstring::SetDatabaseCharEncoding(ENC_LATIN1);
    EXPECT_EQ(ENC_UTF32_LE, orvex_wstring::s_driverManagerEncoding);
    EXPECT_EQ(ENC_LATIN1, orvex_wstring::s_databaseCharEncoding);
    EXPECT_STREQ("UTF-32LE", orvex_wstring::GetEncodingName(ENC_UTF32_LE));
}

TEST_F(WString, Editing)
{
    // A code point above U+FFFF is stored as its surrogate pair.
    orvex_wstring text("abc");
    text.Replace(0, 1, static_cast<wchar_t>(0x1F600));
    EXPECT_EQ(u"\U0001F600bc", Units(text));
    // The start of -3 is taken as 0, not counted from the end. Positions are code units, so only
    // the first half of the surrogate pair is replaced and the second half, 0xDE00, stays behind
    // alone.
    text.Replace(-3, 1, L'x');
    EXPECT_EQ((std::u16string{ u'x', static_cast<char16_t>(0xDE00), u'b', u'c' }), Units(text));

    orvex_wstring padded;
    EXPECT_TRUE(padded.PadTrailing(3, L'x'));
    EXPECT_EQ(u"xxx", Units(padded));
    orvex_wstring four("abcd");
    // A string already longer than the target is left alone and reported by false, not cut.
    EXPECT_FALSE(four.PadTrailing(3, L'x'));
    EXPECT_EQ(u"abcd", Units(four));
    orvex_wstring pairs("a");
    // The target counts units, and a pair is added whole or not at all: 1 + 2 + 2 gives 5, and the
    // sixth unit stays unfilled.
    EXPECT_TRUE(pairs.PadTrailing(6, static_cast<wchar_t>(0x1F600)));
    EXPECT_EQ(u"a\U0001F600\U0001F600", Units(pairs));

    orvex_wstring replaced("aaa");
    // Inserted text is not searched again, or replacing "a" with "aa" would never end. Three
    // matches give six letters.
    replaced.Replace(orvex_wstring("a"), orvex_wstring("aa"));
    EXPECT_EQ(u"aaaaaa", Units(replaced));
    // An empty or null search text changes nothing, and the call returns the string so that calls
    // can be chained.
    replaced.Replace(orvex_wstring(""), orvex_wstring("x")).Replace(orvex_wstring(), orvex_wstring("x"));
    EXPECT_EQ(u"aaaaaa", Units(replaced));

    orvex_wstring removed("abcdef");
    // A negative start is raised to 0 without shortening the count, so two units go. The count of
    // 100 in the next call is cut to what is left.
    EXPECT_EQ(u"cdef", Units(removed.Remove(-5, 2)));
    EXPECT_EQ(u"cd", Units(removed.Remove(2, 100)));
    EXPECT_EQ(u"cXd", Units(removed.Insert(1, orvex_wstring("X"))));

    // The explicit 5 keeps the zero unit and the text after it; the text is then cut at that zero.
    // A string without one is left as it is.
    orvex_wstring withNull = FromUnits(std::u16string(u"ab\0cd", 5));
    EXPECT_EQ(u"ab", Units(withNull.ShrinkToNullChar(-1)));
    EXPECT_EQ(u"abc", Units(orvex_wstring("abc").ShrinkToNullChar(0)));

    const std::u16string blanks = u" \t\n\u3000x y\u3000\n\t ";
    // Trim removes newlines and U+3000 too, while LTrim and RTrim remove only spaces and tabs and
    // so stop at the first newline.
    EXPECT_EQ(u"x y", Units(FromUnits(blanks).Trim()));
    EXPECT_EQ(u"\n\u3000x y\u3000\n\t ", Units(FromUnits(blanks).LTrim()));
    EXPECT_EQ(u" \t\n\u3000x y\u3000\n", Units(FromUnits(blanks).RTrim()));
    EXPECT_TRUE(orvex_wstring().Trim().IsNull());
    EXPECT_TRUE(orvex_wstring(" \t ").Trim().IsEmpty());

    EXPECT_EQ(u"bcd", Units(orvex_wstring("abcd").Substr(1)));
    EXPECT_EQ(u"bc", Units(orvex_wstring("abcd").Substr(1, 2)));
    // A start past the end gives an empty string, not an error.
    EXPECT_EQ(u"", Units(orvex_wstring("abcd").Substr(9, 2)));

    orvex_wstring left("ab");
    // Null acts as nothing to add, yet a null target becomes non-null once text is appended, and
    // null plus null stays null.
    left += orvex_wstring();
    EXPECT_EQ(u"ab", Units(left));
    orvex_wstring nullTarget;
    nullTarget += orvex_wstring("c");
    EXPECT_EQ(u"c", Units(nullTarget));
    EXPECT_TRUE((orvex_wstring() + orvex_wstring()).IsNull());
    EXPECT_EQ(u"abc", Units("a" + orvex_wstring("b") + orvex_wstring("c")));
    EXPECT_EQ(u"ab", Units(L"a" + orvex_wstring("b")));
    EXPECT_EQ(u"ab", Units(std::string("a") + orvex_wstring("b")));
    EXPECT_EQ(u"xxx", Units(orvex_wstring('x', 3)));

    orvex_wstring a("a");
    orvex_wstring b;
    // The null state is exchanged along with the text.
    swap(a, b);
    EXPECT_TRUE(a.IsNull());
    EXPECT_EQ(u"a", Units(b));
}

TEST_F(WString, RepeatAndJoin)
{
    EXPECT_EQ(u"ababab", Units(orvex_wstring("ab").Repeat(3)));
    EXPECT_FALSE(orvex_wstring("").Repeat(3).IsNull());
    EXPECT_TRUE(orvex_wstring("ab").Repeat(0).IsEmpty());
    // At two bytes a copy, 2147483647 / 2 is 1073741823, which is not greater than the count. The
    // strict test thus refuses a total of 2147483646 bytes, just under the 32-bit limit.
    EXPECT_TRUE(FailsAssertion([] { orvex_wstring("a").Repeat(1073741823u); },
        "ORVEX_INT32_MAX/(toRepeatbytes) > in_repeatCount"));

    const std::vector<orvex_wstring> none;
    // Joining an empty range gives null. Null elements count as empty text and keep their
    // separators, hence "a,,b", and even a range of nulls joined by null gives an empty string,
    // not null.
    EXPECT_TRUE(orvex_wstring::Join(none.begin(), none.end(), orvex_wstring(",")).IsNull());
    const std::vector<orvex_wstring> parts = { orvex_wstring("a"), orvex_wstring(), orvex_wstring("b") };
    EXPECT_EQ(u"a,,b", Units(orvex_wstring::Join(parts.begin(), parts.end(), orvex_wstring(","))));
    EXPECT_EQ(u"ab", Units(orvex_wstring::Join(parts.begin(), parts.end(), orvex_wstring())));
    const std::vector<orvex_wstring> nulls(2);
    const orvex_wstring joined = orvex_wstring::Join(nulls.begin(), nulls.end(), orvex_wstring());
    EXPECT_FALSE(joined.IsNull());
    EXPECT_TRUE(joined.IsEmpty());
}

TEST_F(WString, WritableBuffer)
{
    orvex_wstring text;
    EXPECT_EQ(nullptr, text.GetWritableBuffer());
    // Asking for a capacity allocates even for a null string. Until the buffer is released, the
    // string gives out no const buffer and a second request throws.
    char16_t* buffer = text.GetWritableBuffer(8);
    ASSERT_NE(nullptr, buffer);
    EXPECT_GE(text.GetBufferLength(), 8);
    EXPECT_EQ(nullptr, text.GetConstBuffer());
    EXPECT_THROW(text.GetWritableBuffer(8), std::logic_error);
    buffer[0] = u'h';
    buffer[1] = u'i';
    // Releasing with ORVEX_NTS measures the text up to this zero.
    buffer[2] = 0;
    text.ReleaseWritableBuffer(ORVEX_NTS);
    EXPECT_EQ(u"hi", Units(text));
    // Without a size the present content is kept, so changing one unit turns "hi" into "ho". The 4
    // passed on release is in bytes, that is two units.
    buffer = text.GetWritableBuffer();
    buffer[1] = u'o';
    text.ReleaseWritableBuffer(4);
    EXPECT_EQ(u"ho", Units(text));
    // Releasing a buffer that was never taken ends the process, so the check runs in the child
    // process that EXPECT_DEATH starts.
    EXPECT_DEATH(orvex_wstring().ReleaseWritableBuffer(0), "Assertion Failed: m_string");
}

TEST_F(WString, CharacterAccess)
{
    // The pair fills indexes 3 and 4, making the length 5. Index 4 is its second half, and CharAt
    // still returns the whole character from there.
    const orvex_wstring text = FromUnits(u"a1 \U0001F600");
    EXPECT_EQ(u'a', text.CodeUnitAt(0));
    EXPECT_EQ(0x1F600, text.Char32At(3));
    EXPECT_EQ(0x1F600, text.CharAt(4));
    EXPECT_EQ(3, text.MoveIndex32(0, 3));
    // One step from 3 passes both halves of the pair and lands on 5, the end.
    EXPECT_EQ(5, text.MoveIndex32(3, 1));
    EXPECT_TRUE(text.IsAlpha(0));
    EXPECT_TRUE(text.IsDigit(1));
    EXPECT_TRUE(text.IsAlphaNumeric(1));
    EXPECT_TRUE(text.IsWhitespace(2));
    // The character tests answer false for an index out of range or a null string, whereas
    // CodeUnitAt and Char32At assert.
    EXPECT_FALSE(text.IsAlpha(-1));
    EXPECT_FALSE(text.IsAlpha(5));
    EXPECT_FALSE(orvex_wstring().IsDigit(0));
    EXPECT_TRUE(FailsAssertion([&] { text.CodeUnitAt(text.GetLength()); }, "Index 5 not in valid range [0, 5)"));
    EXPECT_TRUE(FailsAssertion([] { orvex_wstring().Char32At(0); }, "Object is NULL"));
    EXPECT_EQ(3u, orvex_wstring::WideCharStringLength(L"abc"));
    // The second argument is an upper limit: 2 cuts the count short, while 9 still stops at the
    // terminator after three.
    EXPECT_EQ(2u, orvex_wstring::WideCharStringLength(L"abc", 2));
    EXPECT_EQ(3u, orvex_wstring::WideCharStringLength(L"abc", 9));
}
