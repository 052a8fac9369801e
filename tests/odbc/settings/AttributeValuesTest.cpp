// Attribute values in and out of application buffers, and the wide-string output helper.

#include "SettingsTestSupport.h"

#include "Attributes/Attributes.h"
#include "OrvexWStringHelper.h"
#include "RecordingWarningListener.h"
#include "Support/AutoPtr.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Orvex::Support;
using Orvex::ODBC::Attributes;
using Orvex::ODBC::IAttributeChangedListener;
using Orvex::ODBC::OrvexWStringHelper;
using namespace SettingsTest;

namespace {

// Checks how attribute values are packed into typed data and written back to raw buffers, how wide
// strings are cut and measured on output, and how a store tells its listeners of a change. Values
// go in through MakeNewAttrData and come out through ExtractAttrData, whose string lengths are in
// bytes, whereas the wide-string helper is used here with lengths in characters. Outputs are
// mostly preset to a wrong value, so a call that leaves them alone is noticed. The last test uses
// a minimal store to reach the notification code of the base class.
class AttributeValuesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsurePlatform(); }
};

TEST_F(AttributeValuesTest, EveryTypeTravelsWithItsWidth)
{
    struct Case
    {
        AttributeType m_type;
        std::uintptr_t m_in;
        SQLINTEGER m_length;
        std::uint64_t m_out;
    };
    // Some inputs are wider than their type to show that the upper bits are dropped: 0x10009 kept
    // in 16 bits gives 9, and 0x100000007 kept in 32 bits gives 7.
    const Case cases[] = {
        { ATTR_POINTER, 0x1234, static_cast<SQLINTEGER>(sizeof(void*)), 0x1234 },
        { ATTR_INT32, 0xFFFFFFFFu, 4, 0xFFFFFFFFu },
        { ATTR_UINT32, 0x100000007ull & UINTPTR_MAX, 4, 7 },
        { ATTR_INT16, 0xFFFF, 2, 0xFFFF },
        { ATTR_UINT16, 0x10009, 2, 9 },
        { ATTR_INT_NATIVE, 42, static_cast<SQLINTEGER>(sizeof(SQLLEN)), 42 },
        { ATTR_UINT_NATIVE, 43, static_cast<SQLINTEGER>(sizeof(SQLULEN)), 43 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(ToString(c.m_type).GetAsUTF8());
        AutoPtr<AttributeData> value(Attributes::MakeNewAttrData(reinterpret_cast<SQLPOINTER>(c.m_in), c.m_type, 0));
        ASSERT_EQ(c.m_type, value->GetType());
        // The largest width here is 8 bytes on a 64-bit build, so buffer[length] stays inside the
        // 16 and still holds 0xAB unless the call wrote too far.
        unsigned char buffer[16];
        std::memset(buffer, 0xAB, sizeof(buffer));
        SQLINTEGER length = -1;
        Attributes::ExtractAttrData(nullptr, value.Get(), sizeof(buffer), buffer, &length);
        EXPECT_EQ(c.m_length, length);
        std::uint64_t out = 0;
        // Copies just the reported bytes into a zeroed 64-bit value, so a signed -1 of four bytes
        // is compared as 0xFFFFFFFF without sign extension. This relies on little-endian order.
        std::memcpy(&out, buffer, static_cast<std::size_t>(length));
        EXPECT_EQ(c.m_out, out);
        EXPECT_EQ(0xAB, buffer[length]) << "wrote beyond its width";
        // A null buffer still reports the width.
        length = -1;
        Attributes::ExtractAttrData(nullptr, value.Get(), 0, nullptr, &length);
        EXPECT_EQ(c.m_length, length);
    }
    // A number that is not an accepted type must raise an error rather than yield data of an
    // unknown width.
    EXPECT_THROW(Attributes::MakeNewAttrData(nullptr, static_cast<AttributeType>(1), 0), ErrorException);
}

TEST_F(AttributeValuesTest, StringValuesReadByteLengthsAndGoOutInBytes)
{
    const int unit = UnitSize();
    std::vector<SQLWCHAR> abcd = ToSQLWCHAR("abcd");
    AutoPtr<AttributeData> nts(Attributes::MakeNewAttrData(abcd.data(), ATTR_WSTRING, SQL_NTS));
    EXPECT_EQ("abcd", nts->GetWStringValue().GetAsUTF8());
    // The length counts bytes, so two characters are 2 * unit; passing a plain 2 would mean one
    // character when a unit has two bytes.
    AutoPtr<AttributeData> two(Attributes::MakeNewAttrData(abcd.data(), ATTR_WSTRING, 2 * unit));
    EXPECT_EQ("ab", two->GetWStringValue().GetAsUTF8());
    AutoPtr<AttributeData> empty(Attributes::MakeNewAttrData(abcd.data(), ATTR_WSTRING, 0));
    EXPECT_TRUE(empty->GetWStringValue().IsEmpty());
    // A null pointer gives a null string, which is kept apart from the empty string that length 0
    // gives above.
    AutoPtr<AttributeData> null(Attributes::MakeNewAttrData(nullptr, ATTR_WSTRING, SQL_NTS));
    EXPECT_TRUE(null->GetWStringValue().IsNull());

    // Joins the state and the message key, so the two errors below are told apart by their cause
    // as well as their SQLSTATE.
    const auto stateOf = [&abcd](SQLINTEGER in_length) {
        try
        {
            AutoPtr<AttributeData> value(Attributes::MakeNewAttrData(abcd.data(), ATTR_WSTRING, in_length));
        }
        catch (const ErrorException& e)
        {
            return std::string(GetSQLStateText(e.GetStateKey())) + " " + e.GetMessageKeyOrText().GetAsUTF8();
        }
        // The return type is deduced, so this must be a std::string like the return in the
        // handler; a bare literal would not compile.
        return std::string("none");
    };
    // With one-byte units every length is a whole number of characters, so a misaligned length
    // exists only for wider ones, for example 3 bytes with two-byte units.
    if (unit > 1)
    {
        EXPECT_EQ("HY000 StrByteAlignErr", stateOf(unit + 1));
    }
    // SQL_NTS is negative too but valid, so the check cannot simply refuse all lengths below zero.
    EXPECT_EQ("HY090 InvalidStrOrBuffLen", stateOf(-5));

    OrvexTest::RecordingWarningListener warnings;
    SQLWCHAR out[64];
    SQLINTEGER length = 0;
    // Room for one character and the terminator.
    Attributes::ExtractAttrData(&warnings, nts.Get(), 2 * unit, out, &length);
    // The full length without the terminator is reported, not what was written: with two-byte
    // units the buffer has 4 bytes and the length is 8.
    EXPECT_EQ(4 * unit, length);
    EXPECT_EQ("a", FromSQLWCHAR(out));
    ASSERT_EQ(1u, warnings.m_posts.size());
    EXPECT_NE(std::string::npos, warnings.m_posts[0].find("StrRightTruncWarn"));
}

TEST_F(AttributeValuesTest, WideStringOutputCutsTerminatesAndReportsTheFullLength)
{
    OrvexTest::RecordingWarningListener warnings;
    SQLWCHAR out[64];
    std::int32_t total = -1;
    // Preset to true so that the first call has to write false itself.
    bool truncated = true;

    // A null buffer: nothing written, no warning, not truncated, full length.
    OrvexWStringHelper::ExtractWStringForODBCReturnValue(W("abcd"), true, nullptr, 8, &total, &warnings, &truncated);
    EXPECT_FALSE(truncated);
    // Counts characters here: four for "abcd", whatever the size of a unit.
    EXPECT_EQ(4, total);
    EXPECT_TRUE(warnings.m_posts.empty());

    // A zero-length buffer is truncation even for an empty text.
    OrvexWStringHelper::ExtractWStringForODBCReturnValue(W(""), true, out, 0, &total, nullptr, &truncated);
    // There is no room even for the terminator, so the flag is set although the full length is 0.
    EXPECT_TRUE(truncated);
    EXPECT_EQ(0, total);

    // A null text reports 0.
    OrvexWStringHelper::ExtractWStringForODBCReturnValue(orvex_wstring(), true, out, 8, &total, nullptr, &truncated);
    EXPECT_EQ(0, total);

    // Characters: the buffer holds three and the terminator.
    OrvexWStringHelper::ExtractWStringForODBCReturnValue(W("abcdef"), true, out, 4, &total, &warnings, &truncated);
    EXPECT_TRUE(truncated);
    EXPECT_EQ("abc", FromSQLWCHAR(out));
    EXPECT_EQ(6, total);
    // One post in total: this truncation added it, and the earlier call with a null buffer added
    // none.
    EXPECT_EQ(1u, warnings.m_posts.size());

    // The 16-bit form never reports a wrapped length.
    std::int16_t shortTotal = 0;
    OrvexWStringHelper::ExtractWStringForODBCReturnValue(
        W(std::string(40000, 'z')), true, out, std::int16_t(8), &shortTotal, nullptr, &truncated);
    // 40000 does not fit a signed 16-bit length and would wrap to -25536, so the result stops at
    // the largest value, 32767.
    EXPECT_EQ(32767, shortTotal);
    EXPECT_TRUE(truncated);

    // A negative buffer length other than SQL_NTS is an invalid argument naming where it was found.
    try
    {
        OrvexWStringHelper::ExtractWStringForODBCReturnValue(W("a"), true, out, -5, &total, nullptr, &truncated);
        // Reached only when nothing was thrown; without it a call that accepts the length would
        // pass unnoticed.
        FAIL() << "negative buffer length accepted";
    }
    catch (const ErrorException& e)
    {
        ASSERT_EQ(2u, e.GetMessageParams().size());
        EXPECT_EQ("OrvexWStringHelper::DoExtract", e.GetMessageParams()[0].GetAsUTF8());
    }
}

// Records attribute numbers in order of arrival, so one vector shows both how often and in which
// sequence this listener was told.
class CountingListener : public IAttributeChangedListener
{
public:
    void AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER, SQLINTEGER) override { m_seen.push_back(in_attribute); }
    std::vector<SQLINTEGER> m_seen;
};

// The smallest store: keeps what it is given.
class PlainStore : public Attributes
{
public:
    PlainStore() : Attributes(nullptr) {}
    void AttributeChanged(SQLINTEGER, SQLPOINTER, SQLINTEGER) override {}
    void GetAttribute(SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*) override {}
    void SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length) override
    {
        // The value is stored before the listeners are told, and they receive the caller's raw
        // arguments, not the stored data.
        StoreAttribute(in_attribute, MakeNewAttrData(in_value, ATTR_UINT32, in_length));
        NotifyAttributeChanged(in_attribute, in_value, in_length);
    }
};

TEST_F(AttributeValuesTest, ListenersAreToldOnceEachInRegistrationOrder)
{
    PlainStore store;
    CountingListener first;
    CountingListener second;
    CountingListener never;
    store.RegisterListener(&first);
    // Registering the same listener again must not double its notices: attribute 7 appears once in
    // its list.
    store.RegisterListener(&first);
    store.RegisterListener(&second);
    // Removing a listener that was not registered has to leave the others in place.
    store.UnregisterListener(&never);
    store.SetAttribute(7, reinterpret_cast<SQLPOINTER>(1), 0);
    // One removal is enough after two registrations, so attribute 8 reaches only the second
    // listener.
    store.UnregisterListener(&first);
    store.SetAttribute(8, reinterpret_cast<SQLPOINTER>(2), 0);
    EXPECT_EQ((std::vector<SQLINTEGER>{ 7 }), first.m_seen);
    EXPECT_EQ((std::vector<SQLINTEGER>{ 7, 8 }), second.m_seen);
}

} // namespace
