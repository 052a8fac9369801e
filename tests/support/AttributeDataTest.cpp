/*
 * Exercises AttributeData, a value that carries a type tag together with a number, a pointer or a
 * string. Two tables drive the broad checks: one builds a sample value per type, the other records
 * which getters accept which types, and the getter test runs their full cross product. The
 * remaining tests pin down widening, text output, comparison, copying and swapping, decoding from
 * raw bytes, and the numeric range of the type tags. Objects come mostly from factories that
 * return raw pointers, which the tests wrap in a unique_ptr at once so that a failing assertion
 * still frees them.
 */
#include "Support/AttributeData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/InvalidOperationException.h"

#include "StringsTestSupport.h"

using namespace Orvex::Support;

namespace {

typedef std::unique_ptr<AttributeData> Attr;
typedef AttributeData A;

// Expected widths are computed from this, so that the same expectations hold for 4-byte and 8-byte
// pointers.
const std::size_t PTR = sizeof(void*);

// "0x" and the bytes in memory order (little-endian here).
std::string PointerText(std::uint64_t in_value)
{
    // For 256 with 8-byte pointers the bytes are 00, 01 and six more 00, so the result is
    // "0x0001000000000000". Zero bytes are kept, which makes the length depend on PTR alone and
    // not on the value.
    static const char digits[] = "0123456789ABCDEF";
    std::string text("0x");
    for (std::size_t i = 0; i < PTR; ++i)
    {
        // The parameter is 64 bits wide even where pointers are narrower, and the largest shift is
        // 8 * (PTR - 1), so the shift count stays below the width of the type.
        const unsigned byte = static_cast<unsigned>((in_value >> (8 * i)) & 0xFF);
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

// Holds a factory instead of a finished object, so a test can build as many independent instances
// as it needs and own each of them.
struct Sample
{
    std::function<A*()> make;
    AttributeType type;
    std::string text;  // ToString, and the decimal text any accepting getter gives
};

std::vector<Sample> Samples()
{
    // The native limits are locals, so the lambdas that use them capture by value; a reference
    // would dangle once the vector has been returned.
    const std::intptr_t nativeMin = std::numeric_limits<std::intptr_t>::min();
    const std::uintptr_t nativeMax = std::numeric_limits<std::uintptr_t>::max();
    // The integer samples other than the pointer sit at an end of their range, where a wrong width
    // or sign shows up in the text: 65535 read as a signed 16-bit number would print as -1. The
    // pointer value 256 sets its second byte, which exposes a wrong byte order.
    return {
        { [] { return A::MakeNewInt16AttributeData(-32768); }, ATTR_INT16, "-32768" },
        { [] { return A::MakeNewUInt16AttributeData(65535); }, ATTR_UINT16, "65535" },
        { [] { return A::MakeNewInt32AttributeData(std::numeric_limits<std::int32_t>::min()); }, ATTR_INT32,
            "-2147483648" },
        { [] { return A::MakeNewUInt32AttributeData(4294967295u); }, ATTR_UINT32, "4294967295" },
        { [=] { return A::MakeNewIntNativeAttributeData(nativeMin); }, ATTR_INT_NATIVE, std::to_string(nativeMin) },
        { [=] { return A::MakeNewUIntNativeAttributeData(nativeMax); }, ATTR_UINT_NATIVE, std::to_string(nativeMax) },
        { [] { return A::MakeNewPointerAttributeData(256); }, ATTR_POINTER, PointerText(256) },
        { [] { return A::MakeNewWStringAttributeData(orvex_wstring("text")); }, ATTR_WSTRING, "text" },
    };
}

struct Getter
{
    const char* name;
    // Types for which the getter has to return the value. A type left out of the set is expected
    // to raise, so a newly allowed conversion has to be entered here as well.
    std::set<AttributeType> accepts;
    std::function<std::string(const A&)> read;
};

const std::vector<Getter>& Getters()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for the callers.
    static const std::vector<Getter> getters = {
        { "GetInt16Value", { ATTR_INT16 }, [](const A& a) { return std::to_string(a.GetInt16Value()); } },
        { "GetUInt16Value", { ATTR_UINT16 }, [](const A& a) { return std::to_string(a.GetUInt16Value()); } },
        { "GetInt32Value", { ATTR_INT32, ATTR_INT16, ATTR_UINT16 },
            [](const A& a) { return std::to_string(a.GetInt32Value()); } },
        { "GetUInt32Value", { ATTR_UINT32, ATTR_UINT16 },
            [](const A& a) { return std::to_string(a.GetUInt32Value()); } },
        { "GetIntNativeValue", { ATTR_INT_NATIVE, ATTR_INT32 },
            [](const A& a) { return std::to_string(a.GetIntNativeValue()); } },
        { "GetUIntNativeValue", { ATTR_UINT_NATIVE, ATTR_UINT32 },
            [](const A& a) { return std::to_string(a.GetUIntNativeValue()); } },
        { "GetPointerValue", { ATTR_POINTER }, [](const A& a) { return PointerText(a.GetPointerValue()); } },
        { "GetWStringValue", { ATTR_WSTRING }, [](const A& a) { return a.GetWStringValue().GetAsUTF8(); } },
    };
    return getters;
}

// Runs 8 samples against 8 getters. Of the 64 pairs 13 are accepted and the other 51 must raise.
// Widening is not transitive: INT16 is accepted by GetInt32Value and INT32 by GetIntNativeValue,
// yet INT16 is refused by GetIntNativeValue.
TEST(AttributeDataGetters, AcceptOwnTypeAndListedWideningsOnly)
{
    for (const Sample& sample : Samples())
    {
        const Attr attr(sample.make());
        ASSERT_EQ(sample.type, attr->GetType());
        for (const Getter& getter : Getters())
        {
            SCOPED_TRACE(std::string(getter.name) + " of " + ToString(sample.type).GetAsUTF8());
            if (getter.accepts.count(sample.type))
            {
                // Widening keeps the number, so one expected text serves all accepting getters:
                // UINT16 65535 gives "65535" through GetInt32Value too.
                EXPECT_EQ(sample.text, getter.read(*attr));
                continue;
            }
            // The refused read is wrapped so that it can be repeated; the three checks below run
            // it anew to look at the error kind, the C++ type and the parameters.
            const auto call = [&] { getter.read(*attr); };
            EXPECT_TRUE(RaisesSupportError(call, "InvalidOperation"));
            EXPECT_THROW(call(), InvalidOperationException);
            const std::vector<std::string> parameters = RaisedParameters(call);
            // Has to stop the test on a mismatch, because the lines below index the vector without
            // a bounds check.
            ASSERT_EQ(3u, parameters.size());
            EXPECT_EQ(getter.name, parameters[0]);
            EXPECT_NE(std::string::npos, parameters[1].find("AttributeData"));
            // This parameter has to parse as a positive integer; the exact number is left open.
            EXPECT_LT(0, std::stoi(parameters[2]));
        }
        EXPECT_EQ(sample.text, attr->ToString().GetAsUTF8());
    }
}

// The stored type, not the bit pattern, decides how the upper bits are filled. INT16 -1 and UINT16
// 65535 share the bits 0xFFFF, but widen to -1 and 65535. The temporary Attr lives to the end of
// the full expression, so the value is read before the object is freed.
TEST(AttributeDataGetters, SignAndZeroExtension)
{
    EXPECT_EQ(-1, Attr(A::MakeNewInt16AttributeData(-1))->GetInt32Value());
    EXPECT_EQ(65535, Attr(A::MakeNewUInt16AttributeData(65535))->GetInt32Value());
    EXPECT_EQ(65535u, Attr(A::MakeNewUInt16AttributeData(65535))->GetUInt32Value());
    EXPECT_EQ(-5, Attr(A::MakeNewInt32AttributeData(-5))->GetIntNativeValue());
    EXPECT_EQ(4294967295u, Attr(A::MakeNewUInt32AttributeData(4294967295u))->GetUIntNativeValue());
}

TEST(AttributeDataText, PointerWidthAndTypeNames)
{
    EXPECT_EQ("0x" + std::string(2 * PTR, '0'), Attr(A::MakeNewPointerAttributeData(0))->ToString().GetAsUTF8());
    // The least significant byte comes first, so 1 gives "01" followed by zeros. With 8-byte
    // pointers that is "0x01" and 14 more digits.
    EXPECT_EQ("0x01" + std::string(2 * PTR - 2, '0'), Attr(A::MakeNewPointerAttributeData(1))->ToString().GetAsUTF8());
    EXPECT_EQ(2 + 2 * PTR, Attr(A::MakeNewPointerAttributeData(~std::uintptr_t(0)))->ToString().GetAsUTF8().size());

    const std::pair<AttributeType, const char*> names[] = { { ATTR_POINTER, "POINTER" }, { ATTR_WSTRING, "WSTRING" },
        { ATTR_INT32, "INT32" }, { ATTR_UINT32, "UINT32" }, { ATTR_INT16, "INT16" }, { ATTR_UINT16, "UINT16" },
        { ATTR_INT_NATIVE, "INT NATIVE" }, { ATTR_UINT_NATIVE, "UINT NATIVE" } };
    for (const auto& name : names)
    {
        EXPECT_EQ(name.second, ToString(name.first).GetAsUTF8());
    }
    // The tag 1 lies inside the numeric range of the enum but has no enumerator, so a plain range
    // check would let it through. The negative value checks that the message prints the number as
    // signed.
    EXPECT_TRUE(FailsAssertion([] { ToString(static_cast<AttributeType>(1)); }, "Invalid enum value 1"));
    EXPECT_TRUE(FailsAssertion([] { ToString(static_cast<AttributeType>(-4)); }, "Invalid enum value -4"));
}

TEST(AttributeDataCompare, EqualityAndOrdering)
{
    const Attr int32Five(A::MakeNewInt32AttributeData(5));
    const Attr uint32Five(A::MakeNewUInt32AttributeData(5));
    EXPECT_NE(*int32Five, *uint32Five);
    // The numbers are equal, so the type has to break the tie. Just one direction may be true,
    // otherwise neither object would sort before the other although they compare unequal.
    EXPECT_TRUE(*int32Five < *uint32Five);
    EXPECT_FALSE(*uint32Five < *int32Five);
    EXPECT_TRUE(*Attr(A::MakeNewPointerAttributeData(7)) < *Attr(A::MakeNewWStringAttributeData(orvex_wstring(""))));

    // Pairs (smaller, larger) of one type, by its own signedness and width.
    const std::pair<std::function<A*()>, std::function<A*()>> ordered[] = {
        { [] { return A::MakeNewUInt32AttributeData(0); }, [] { return A::MakeNewUInt32AttributeData(4294967295u); } },
        { [] { return A::MakeNewInt32AttributeData(-1); }, [] { return A::MakeNewInt32AttributeData(0); } },
        { [] { return A::MakeNewInt16AttributeData(-1); }, [] { return A::MakeNewInt16AttributeData(0); } },
        { [] { return A::MakeNewUInt16AttributeData(1); }, [] { return A::MakeNewUInt16AttributeData(65535); } },
        { [] { return A::MakeNewIntNativeAttributeData(-1); }, [] { return A::MakeNewIntNativeAttributeData(0); } },
        { [] { return A::MakeNewUIntNativeAttributeData(0); },
            [] { return A::MakeNewUIntNativeAttributeData(~std::uintptr_t(0)); } },
        { [] { return A::MakeNewPointerAttributeData(1); },
            [] { return A::MakeNewPointerAttributeData(~std::uintptr_t(0)); } },
        { [] { return A::MakeNewWStringAttributeData(orvex_wstring("a")); },
            [] { return A::MakeNewWStringAttributeData(orvex_wstring("b")); } },
    };
    for (const auto& pair : ordered)
    {
        const Attr low(pair.first());
        const Attr high(pair.second());
        SCOPED_TRACE(low->ToString().GetAsUTF8());
        // Most integer pairs flip if compared with the wrong signedness: as signed 32-bit numbers
        // 4294967295 is -1 and would sort before 0, and as unsigned numbers -1 would sort after 0.
        EXPECT_TRUE(*low < *high);
        EXPECT_FALSE(*high < *low);
        // A strict ordering must not place a value before itself; the standard sorted containers
        // depend on that.
        EXPECT_FALSE(*low < *low);
        EXPECT_NE(*low, *high);
        // Compares with a second object from the same factory, so equality has to come from the
        // content. For strings this would fail if addresses were compared.
        EXPECT_EQ(*low, *Attr(pair.first()));
    }
}

TEST(AttributeDataCopy, CloneSwapAndOwnership)
{
    for (const Sample& sample : Samples())
    {
        const Attr attr(sample.make());
        const Attr clone(attr->Clone());
        EXPECT_EQ(*attr, *clone);
        EXPECT_EQ(sample.type, clone->GetType());
    }

    Attr original(A::MakeNewWStringAttributeData(orvex_wstring("abc")));
    const Attr clone(original->Clone());
    // The non-const getter gives access to the stored string itself, so this append changes the
    // original in place. A clone that shared the string would now read "abcx".
    original->GetWStringValue() += orvex_wstring("x");
    EXPECT_EQ("abc", clone->GetWStringValue().GetAsUTF8());
    // Destroying the original before the next read shows that the clone does not lean on its
    // storage.
    original.reset();
    EXPECT_EQ("abc", clone->ToString().GetAsUTF8());

    orvex_wstring moved("moved");
    const Attr fromMoved(A::MakeNewWStringAttributeData(std::move(moved)));
    EXPECT_TRUE(moved.IsNull());
    EXPECT_EQ("moved", fromMoved->GetWStringValue().GetAsUTF8());

    // The pointer overload takes ownership of the string, so the test must not delete it.
    const Attr fromPointer(A::MakeNewWStringAttributeData(new orvex_wstring("owned")));
    EXPECT_EQ("owned", fromPointer->GetWStringValue().GetAsUTF8());
    // The cast gives the null pointer the exact parameter type, so the call resolves to the
    // pointer overload.
    EXPECT_TRUE(FailsAssertion([] { A::MakeNewWStringAttributeData(static_cast<orvex_wstring*>(nullptr)); }, "IsNull()"));

    // These two live on the stack and use the constructors directly, where the TypeTag argument
    // names the type to be stored.
    A number(std::int32_t(7), A::TypeTag<ATTR_INT32>());
    A text(AutoPtr<orvex_wstring>(new orvex_wstring("t")), A::TypeTag<ATTR_WSTRING>());
    // One side holds a plain integer and the other an owned string, so the swap has to exchange
    // the tags along with the contents. Otherwise the getters below would refuse or misread them.
    number.Swap(text);
    EXPECT_EQ(ATTR_WSTRING, number.GetType());
    EXPECT_EQ("t", number.GetWStringValue().GetAsUTF8());
    EXPECT_EQ(7, text.GetInt32Value());
}

TEST(AttributeDataPacked, ReadsNativeWidthsAndStrings)
{
    unsigned char buffer[16];
    // In memory this is FE followed by FF bytes. Any shorter prefix is then again -2 as a signed
    // number, or the maximum minus one as an unsigned number, so one buffer serves all the numeric
    // widths: the first two bytes give -2 or 65534.
    const std::uintptr_t pointer = ~std::uintptr_t(0) - 1;
    std::memcpy(buffer, &pointer, sizeof(pointer));
    EXPECT_EQ(pointer, Attr(A::MakeNewAttributeDataFromOrvexByte(ATTR_POINTER, buffer))->GetPointerValue());
    EXPECT_EQ(pointer, Attr(A::MakeNewAttributeDataFromOrvexByte(ATTR_UINT_NATIVE, buffer))->GetUIntNativeValue());
    EXPECT_EQ(-2, Attr(A::MakeNewAttributeDataFromOrvexByte(ATTR_INT_NATIVE, buffer))->GetIntNativeValue());
    EXPECT_EQ(-2, Attr(A::MakeNewAttributeDataFromOrvexByte(ATTR_INT32, buffer))->GetInt32Value());
    EXPECT_EQ(4294967294u, Attr(A::MakeNewAttributeDataFromOrvexByte(ATTR_UINT32, buffer))->GetUInt32Value());
    EXPECT_EQ(-2, Attr(A::MakeNewAttributeDataFromOrvexByte(ATTR_INT16, buffer))->GetInt16Value());
    EXPECT_EQ(65534, Attr(A::MakeNewAttributeDataFromOrvexByte(ATTR_UINT16, buffer))->GetUInt16Value());

    // The length prefix takes four bytes and counts bytes, not characters: 6 covers three UTF-16
    // units. The text follows directly at offset 4, without a terminator.
    const std::int32_t length = 6;
    std::memcpy(buffer, &length, sizeof(length));
    std::memcpy(buffer + 4, u"ab\u00e9", 6);
    const Attr text(A::MakeNewAttributeDataFromOrvexByte(ATTR_WSTRING, buffer));
    // The single UTF-16 unit 00E9 becomes the two bytes C3 A9 in UTF-8.
    EXPECT_EQ("ab\xc3\xa9", text->GetWStringValue().GetAsUTF8());

    // Zero is refused just like a negative length, so this layout cannot carry an empty string.
    for (std::int32_t bad : { 0, -2 })
    {
        std::memcpy(buffer, &bad, sizeof(bad));
        try
        {
            A::MakeNewAttributeDataFromOrvexByte(ATTR_WSTRING, buffer);
            ADD_FAILURE() << "no exception for length " << bad;
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("ProblemExtractingLength", e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
            EXPECT_EQ(ODBC_ERROR, e.GetComponentId());
            EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
        }
    }
    try
    {
        // An unknown tag met while decoding raises an ordinary exception, whereas ToString answers
        // the same tag with an assertion.
        A::MakeNewAttributeDataFromOrvexByte(static_cast<AttributeType>(1), buffer);
        ADD_FAILURE() << "no exception for tag 1";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("AttrTypeNotSupported", e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
        EXPECT_EQ(ODBC_ERROR, e.GetComponentId());
    }
    EXPECT_TRUE(FailsAssertion([] { A::MakeNewAttributeDataFromOrvexByte(ATTR_INT32, nullptr); }, "in_buffer"));
}

TEST(AttributeDataTypes, IsAttributeType)
{
    for (int type = -1; type <= 9; ++type)
    {
        // Valid tags are 0 and 2 to 8. The loop also covers the gap at 1 and the first value
        // outside each end, -1 and 9.
        EXPECT_EQ(0 == type || (2 <= type && type <= 8), A::IsAttributeType(type)) << type;
    }
}

} // namespace
