#include "Support/Variant.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "Support/NumberConversionInvalidDataException.h"
#include "Support/NumberConversionOutOfRangeException.h"

using namespace Orvex::Support;

namespace {

struct Made
{
    const char* label;
    std::function<Variant()> make;
    std::function<void(Variant&)> assign;
    Variant::DataType type;
    const char* text;
};

#define ORVEX_VARIANT_CASE(value, type, text) \
    { #value, [] { return Variant(value); }, [](Variant& v) { v = (value); }, Variant::type, text }

const Made s_made[] = {
    ORVEX_VARIANT_CASE(true, TYPE_BOOL, "1"),
    ORVEX_VARIANT_CASE(false, TYPE_BOOL, "0"),
    ORVEX_VARIANT_CASE(static_cast<short>(-5), TYPE_INT16, "-5"),
    ORVEX_VARIANT_CASE(static_cast<unsigned short>(65535), TYPE_UINT16, "65535"),
    ORVEX_VARIANT_CASE(4294967295u, TYPE_UINT32, "4294967295"),
    ORVEX_VARIANT_CASE(INT_MIN, TYPE_INT32, "-2147483648"),
    ORVEX_VARIANT_CASE(ULLONG_MAX, TYPE_UINT64, "18446744073709551615"),
    ORVEX_VARIANT_CASE(LLONG_MIN, TYPE_INT64, "-9223372036854775808"),
    ORVEX_VARIANT_CASE(std::int64_t(-1), TYPE_INT64, "-1"),
    ORVEX_VARIANT_CASE(std::uint64_t(1) << 63, TYPE_UINT64, "9223372036854775808"),
    { "size_t", [] { return Variant(std::size_t(7)); }, [](Variant& v) { v = std::size_t(7); },
        8 == sizeof(std::size_t) ? Variant::TYPE_UINT64 : Variant::TYPE_UINT32, "7" },
    ORVEX_VARIANT_CASE("narrow", TYPE_STRING, "narrow"),
    ORVEX_VARIANT_CASE(std::string("std"), TYPE_STRING, "std"),
    ORVEX_VARIANT_CASE(L"wide", TYPE_WSTRING, "wide"),
    ORVEX_VARIANT_CASE(std::wstring(L"w\u00e9"), TYPE_WSTRING, "w\xc3\xa9"),
    ORVEX_VARIANT_CASE(orvex_wstring("ow"), TYPE_WSTRING, "ow"),
};

TEST(VariantMake, ConstructionAndAssignmentStoreTextAndType)
{
    for (const Made& made : s_made)
    {
        SCOPED_TRACE(made.label);
        const Variant constructed = made.make();
        EXPECT_EQ(made.type, constructed.GetValueType());
        EXPECT_EQ(made.text, constructed.GetStringValue());

        Variant assigned(orvex_wstring("old"));
        made.assign(assigned);
        EXPECT_EQ(made.type, assigned.GetValueType());
        EXPECT_EQ(made.text, assigned.GetStringValue());
    }
    const Variant none;
    EXPECT_EQ(Variant::TYPE_NULL, none.GetValueType());
    EXPECT_TRUE(none.GetWStringValue().IsNull());
    EXPECT_EQ("", none.GetStringValue());
    EXPECT_FALSE(none.GetBoolValue());
    EXPECT_THROW(none.GetInt32Value(), NumberConversionInvalidDataException);
}

TEST(VariantMake, CopyMoveAndSwap)
{
    Variant source(42);
    const Variant copy(source);
    EXPECT_EQ(Variant::TYPE_INT32, copy.GetValueType());
    EXPECT_EQ(42, copy.GetInt32Value());

    const Variant moved(std::move(source));
    EXPECT_EQ("42", moved.GetStringValue());
    EXPECT_TRUE(source.GetWStringValue().IsNull());
    EXPECT_EQ(Variant::TYPE_INT32, source.GetValueType());

    Variant target(true);
    target = copy;
    EXPECT_EQ(Variant::TYPE_INT32, target.GetValueType());

    Variant text(orvex_wstring("t"));
    swap(target, text);
    EXPECT_EQ(Variant::TYPE_WSTRING, target.GetValueType());
    EXPECT_EQ("42", text.GetStringValue());
    text.Swap(target);
    EXPECT_EQ("t", text.GetStringValue());

    orvex_wstring content("c");
    const Variant fromMoved(std::move(content));
    EXPECT_TRUE(content.IsNull());
    EXPECT_EQ("c", fromMoved.GetStringValue());
}

TEST(VariantCompare, TextsOnly)
{
    EXPECT_EQ(Variant(1), Variant(orvex_wstring("1")));
    EXPECT_NE(Variant(), Variant(orvex_wstring::Empty()));
    EXPECT_TRUE(Variant() < Variant(orvex_wstring::Empty()));
    EXPECT_TRUE(Variant(10) < Variant(9));  // text order
    EXPECT_EQ(Variant(), Variant());
}

TEST(VariantNumbers, StrictParsing)
{
    EXPECT_EQ(12, Variant(orvex_wstring("12")).GetInt32Value());
    EXPECT_EQ(-12, Variant("-12").GetInt64Value());
    EXPECT_EQ(65535, Variant("65535").GetUInt16Value());
    EXPECT_EQ(-32768, Variant("-32768").GetInt16Value());
    EXPECT_EQ(4294967295u, Variant("4294967295").GetUInt32Value());
    EXPECT_EQ(ULLONG_MAX, Variant(ULLONG_MAX).GetUInt64Value());
    for (const char* bad : { "12 ", " 12", "abc", "", "1.5" })
    {
        EXPECT_THROW(Variant(bad).GetInt32Value(), NumberConversionInvalidDataException) << bad;
    }
    EXPECT_THROW(Variant("70000").GetUInt16Value(), NumberConversionOutOfRangeException);
    EXPECT_THROW(Variant("-1").GetUInt32Value(), NumberConversionException);

    // Native values follow the pointer width.
    const Variant wide("4294967296");
    if (8 == sizeof(void*))
    {
        EXPECT_EQ(static_cast<Variant::IntNative>(4294967296LL), wide.GetIntNativeValue());
        EXPECT_EQ(static_cast<Variant::UIntNative>(4294967296ULL), wide.GetUIntNativeValue());
    }
    else
    {
        EXPECT_THROW(wide.GetIntNativeValue(), NumberConversionOutOfRangeException);
        EXPECT_THROW(wide.GetUIntNativeValue(), NumberConversionOutOfRangeException);
    }
    EXPECT_EQ(-7, Variant("-7").GetIntNativeValue());
}

struct BoolCase
{
    const char* text;
    bool expected;
};

// "off" reads as true: only "false", "no" and the single characters 0 F f N n are false.
const BoolCase s_boolCases[] = {
    { "", false }, { "0", false }, { "No", false }, { "no", false }, { "FALSE", false }, { "fAlSe", false },
    { "n", false }, { "N", false }, { "f", false }, { "F", false },
    { "1", true }, { "yes", true }, { "true", true }, { "00", true }, { "off", true }, { " ", true },
    { "2", true }, { "y", true }, { "nope", true }, { "false ", true }, { "x", true },
};

TEST(VariantStringToBool, TableForEveryForm)
{
    for (const BoolCase& c : s_boolCases)
    {
        SCOPED_TRACE(c.text);
        const std::string text(c.text);
        EXPECT_EQ(c.expected, Variant::StringToBool(orvex_wstring(c.text)));
        EXPECT_EQ(c.expected, Variant::StringToBool(c.text));
        EXPECT_EQ(c.expected, Variant::StringToBool(text.data(), static_cast<std::uint32_t>(text.size())));
        EXPECT_EQ(c.expected, Variant::StringToBool(text));
        EXPECT_EQ(c.expected, Variant(c.text).GetBoolValue());
    }
    EXPECT_FALSE(Variant::StringToBool(orvex_wstring()));
    EXPECT_FALSE(Variant::StringToBool("0ff", 1));  // only the counted bytes
    EXPECT_TRUE(Variant(true).GetBoolValue());
    EXPECT_FALSE(Variant(false).GetBoolValue());
}

TEST(VariantStringToBoolDeathTest, NullTextAborts)
{
    EXPECT_DEATH(Variant::StringToBool(static_cast<const char*>(nullptr)), "StringToBool.*Assertion Failed: in_string");
    EXPECT_DEATH(Variant::StringToBool(static_cast<const char*>(nullptr), 3), "Assertion Failed: in_string");
}

} // namespace
