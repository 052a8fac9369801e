/*
 * Pins the memory layouts that type descriptors report, from a single field up to the descriptor
 * picked for an SQL type. Layout() flattens a descriptor into one line of text and ErrorText()
 * turns a thrown exception into its message, so the tests compare plain strings and a mismatch
 * prints readably. The tests first check fields and hand-built descriptors, then the ready-made
 * static descriptors, then the lookup from SQL metadata to a descriptor. That last group runs on a
 * fixture which owns the metadata factory. Offsets and sizes are written out as literals, so
 * changing a described struct means changing the strings here.
 */
#include "DSI/TypeDescriptor.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

#include "../support/LoggingTestSupport.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Orvex;
using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace {

// "KIND@offset", with "(size)" for the byte kinds, one per field in the descriptor's order.
std::string Layout(const TypeDescriptor& in_desc)
{
    // The macro list is expanded into one string per kind and the table is then indexed by
    // GetType(). This holds as long as the list is in the order of the enumerator values, starting
    // at zero.
    static const char* const s_names[] = {
#define TYPE_DESCRIPTOR_TEST_NAME(kind, value, size, colType) #kind,
        ORVEX_DSI_FIELD_TYPES(TYPE_DESCRIPTOR_TEST_NAME)
#undef TYPE_DESCRIPTOR_TEST_NAME
    };
    std::string text;
    for (const Field& field : in_desc.GetFields())
    {
        if (!text.empty())
        {
            text += ' ';
        }
        // Cuts the six characters of "FIELD_" off the enumerator name, so FIELD_UINT32 at offset 4
        // becomes "UINT32@4".
        text += std::string(s_names[field.GetType()]).substr(6) + "@" + std::to_string(field.GetOffset());
        // Relies on the byte kinds being the last enumerators; a scalar kind added after them
        // would be printed with a size too.
        if (field.GetType() >= Field::FIELD_FIXED_BYTES)
        {
            text += "(" + std::to_string(field.GetSize()) + ")";
        }
    }
    // The number after the slash is the size of the whole type, 0 when the descriptor was built
    // without one.
    return text + " /" + std::to_string(in_desc.GetTypeSize());
}

// An empty result means that nothing was thrown, which lets the tables below use "" for "must
// succeed". Exceptions not derived from std::exception pass through and fail the test.
std::string ErrorText(const std::function<void()>& in_call)
{
    try
    {
        in_call();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    return "";
}

// Fields are printed in the descriptor's order, not by offset: the INT32 at offset 0 comes last.
// The two INT8 fields end at byte 66, and the size is 68, the next multiple of four.
const std::string EXACT_NUMERIC_LAYOUT =
    "UINT32@4 UINT32@8 UINT32@12 UINT32@16 UINT32@20 UINT32@24 UINT32@28 UINT32@32 UINT32@36 UINT32@40 UINT32@44 "
    "UINT32@48 UINT32@52 UINT32@56 UINT16@60 INT8@64 INT8@65 INT32@0 /68";

TEST(TypeDescriptorField, SizesAndColumnTypes)
{
    // A scalar kind ignores the size it is given: 99 is passed and 4 comes back. The byte kinds
    // keep the passed size.
    EXPECT_EQ(4u, Field(Field::FIELD_UINT32, 0, 99).GetSize());
    EXPECT_EQ(8u, Field(Field::FIELD_FIXED_BYTES, 8, 8).GetSize());
    EXPECT_EQ(10u, Field(Field::FIELD_VAR_BYTES, 0, 10).GetSize());

    // Both arrays are indexed by the numeric value of the field type, so their order is the
    // enumerator order; DOUBLE stands before FLOAT, hence 8 before 4 in the sizes.
    const COLTYPE expected[] = {COLTYPE_INT8, COLTYPE_UINT8, COLTYPE_INT16, COLTYPE_UINT16, COLTYPE_INT32,
        COLTYPE_UINT32, COLTYPE_INT64, COLTYPE_UINT64, COLTYPE_DOUBLE, COLTYPE_FLOAT, COLTYPE_BYTES, COLTYPE_BYTES};
    const std::uint32_t sizes[] = {1, 1, 2, 2, 4, 4, 8, 8, 8, 4, 3, 3};
    // Each kind is built with size 3, and just the two byte kinds at the end report it. A new kind
    // needs an entry in both arrays and a higher bound here, and moves the first invalid value
    // used below.
    for (int kind = 0; kind < 12; ++kind)
    {
        EXPECT_EQ(expected[kind], Field::FieldTypeToColType(static_cast<Field::FieldType>(kind))) << kind;
        EXPECT_EQ(sizes[kind], Field(static_cast<Field::FieldType>(kind), 0, 3).GetSize()) << kind;
    }

    const std::string invalid = "Orvex::Field::FieldTypeToColType(): Invalid Field type.";
    EXPECT_EQ(invalid, ErrorText([] { Field::FieldTypeToColType(static_cast<Field::FieldType>(12)); }));
    // Constructing a field of an unknown kind fails with the same text as the conversion, so the
    // kind is checked before a Field can exist.
    EXPECT_EQ(invalid, ErrorText([] { Field(static_cast<Field::FieldType>(12), 0, 1); }));
}

TEST(TypeDescriptorField, ConstructionChecks)
{
    typedef Field F;
    const std::string overlap = "Orvex::TypeDescriptor::TypeDescriptor(): Fields overlap.";
    const std::string varBytes =
        "Orvex::TypeDescriptor::TypeDescriptor(): Only highest-offset field may be of type FIELD_VAR_BYTES.";
    const std::string listTooSmall = "Orvex::TypeDescriptor::TypeDescriptor(const std::vector<Field>&, size_t): "
                                     "in_typeSize non-zero and too small for given field(s).";
    const std::string fieldTooSmall = "Orvex::TypeDescriptor::TypeDescriptor(const Field&, size_t): "
                                      "in_typeSize non-zero and too small for given field.";
    // One construction attempt: either m_error is empty and m_layout is compared, or m_error holds
    // the full message and m_layout stays empty. The rows show that fields may be unaligned and
    // listed in any offset order, but may not share bytes: a UINT32 at 0 covers bytes 0 to 3 and
    // collides with a UINT16 at 2.
    struct Case
    {
        std::vector<Field> m_fields;
        // Zero switches the size check off. The UINT32 at offset 2 ends at byte 6, so 0 is
        // accepted for it while 5 is refused.
        std::uint32_t m_typeSize;
        std::string m_error;
        std::string m_layout;
    } cases[] = {
        {{F(F::FIELD_UINT16, 0, 0), F(F::FIELD_UINT32, 2, 0)}, 6, "", "UINT16@0 UINT32@2 /6"},
        {{F(F::FIELD_UINT32, 0, 0), F(F::FIELD_UINT16, 2, 0)}, 0, overlap, ""},
        {{F(F::FIELD_VAR_BYTES, 0, 4), F(F::FIELD_UINT8, 4, 0)}, 0, varBytes, ""},
        {{F(F::FIELD_UINT8, 0, 0), F(F::FIELD_VAR_BYTES, 1, 10)}, 0, "", "UINT8@0 VAR_BYTES@1(10) /0"},
        {{F(F::FIELD_UINT32, 2, 0), F(F::FIELD_UINT16, 0, 0)}, 0, "", "UINT32@2 UINT16@0 /0"},
        {{F(F::FIELD_UINT32, 2, 0), F(F::FIELD_UINT16, 0, 0)}, 5, listTooSmall, ""},
        {{}, 0, "Orvex::TypeDescriptor::TypeDescriptor(): in_fields is empty.", ""},
    };
    for (const Case& c : cases)
    {
        // Fresh for each case, so a constructor that throws leaves it empty, as the failing rows
        // expect.
        std::string layout;
        EXPECT_EQ(c.m_error, ErrorText([&] { layout = Layout(TypeDescriptor(c.m_fields, c.m_typeSize, nullptr, nullptr)); }));
        EXPECT_EQ(c.m_layout, layout);
    }

    // The single-field constructor has its own message but the same limits: offset 2 plus 4 bytes
    // needs 6, so 5 is refused, 0 goes unchecked and 6 fits exactly.
    EXPECT_EQ(fieldTooSmall, ErrorText([] { TypeDescriptor(F(F::FIELD_UINT32, 2, 0), 5, nullptr, nullptr); }));
    EXPECT_EQ("UINT32@2 /0", Layout(TypeDescriptor(F(F::FIELD_UINT32, 2, 0), 0, nullptr, nullptr)));
    EXPECT_EQ("UINT32@2 /6", Layout(TypeDescriptor(F(F::FIELD_UINT32, 2, 0), 6, nullptr, nullptr)));
}

TEST(TypeDescriptorStandard, Layouts)
{
    // The UINT8 at offset 8 ends the data at byte 9, and the size is padded to 12 for the
    // four-byte alignment of the words.
    const std::string twoWords = "UINT32@0 UINT32@4 UINT8@8 /12";
    const std::string threeWords = "UINT32@0 UINT32@4 UINT32@8 UINT8@12 /16";
    // Gaps in the offsets are alignment padding. In the time layout the third UINT16 ends at byte
    // 6, and the UINT32 after it starts at 8.
    const std::pair<const TypeDescriptor*, std::string> cases[] = {
        {&TypeDescriptor::s_i8TypeDesc, "INT8@0 /1"},
        {&TypeDescriptor::s_u8TypeDesc, "UINT8@0 /1"},
        {&TypeDescriptor::s_i16TypeDesc, "INT16@0 /2"},
        {&TypeDescriptor::s_u16TypeDesc, "UINT16@0 /2"},
        {&TypeDescriptor::s_i32TypeDesc, "INT32@0 /4"},
        {&TypeDescriptor::s_u32TypeDesc, "UINT32@0 /4"},
        {&TypeDescriptor::s_i64TypeDesc, "INT64@0 /8"},
        {&TypeDescriptor::s_u64TypeDesc, "UINT64@0 /8"},
        {&TypeDescriptor::s_floatTypeDesc, "FLOAT@0 /4"},
        {&TypeDescriptor::s_doubleTypeDesc, "DOUBLE@0 /8"},
        {&TypeDescriptor::s_dateTypeDesc, "INT16@0 UINT16@2 UINT16@4 /6"},
        {&TypeDescriptor::s_timeTypeDesc, "UINT16@0 UINT16@2 UINT16@4 UINT32@8 /12"},
        {&TypeDescriptor::s_timestampTypeDesc, "INT16@0 UINT16@2 UINT16@4 UINT16@6 UINT16@8 UINT16@10 UINT32@12 /16"},
        {&TypeDescriptor::s_guidTypeDesc, "UINT32@0 UINT16@4 UINT16@6 FIXED_BYTES@8(8) UINT8@16 /20"},
        {&TypeDescriptor::s_singleFieldIntervalTypeDesc, "UINT32@0 UINT8@4 /8"},
        {&TypeDescriptor::s_yearMonthIntervalTypeDesc, twoWords},
        {&TypeDescriptor::s_dayHourIntervalTypeDesc, twoWords},
        {&TypeDescriptor::s_hourMinuteIntervalTypeDesc, twoWords},
        {&TypeDescriptor::s_secondIntervalTypeDesc, twoWords},
        {&TypeDescriptor::s_dayMinuteIntervalTypeDesc, threeWords},
        {&TypeDescriptor::s_minuteSecondIntervalTypeDesc, threeWords},
        {&TypeDescriptor::s_hourSecondIntervalTypeDesc, "UINT32@0 UINT32@4 UINT32@8 UINT32@12 UINT8@16 /20"},
        {&TypeDescriptor::s_daySecondIntervalTypeDesc, "UINT32@0 UINT32@4 UINT32@8 UINT32@12 UINT32@16 UINT8@20 /24"},
        {&TypeDescriptor::s_exactNumericTypeDesc, EXACT_NUMERIC_LAYOUT},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.second, Layout(*c.first));
        EXPECT_EQ(nullptr, c.first->GetDefaultValue());
        // Compares addresses, not contents: the exact numeric descriptor is the one entry that
        // must carry a validate function, and the others must have none.
        const bool isExactNumeric = (c.first == &TypeDescriptor::s_exactNumericTypeDesc);
        EXPECT_EQ(isExactNumeric, nullptr != c.first->GetValidateFunction()) << c.second;
    }
    EXPECT_EQ(&TDWExactNumericType::Validate, TypeDescriptor::s_exactNumericTypeDesc.GetValidateFunction());
    // Ties the literal 68 in the layout string to the real struct, so a change to the struct's
    // size is noticed here.
    EXPECT_EQ(sizeof(TDWExactNumericType), TypeDescriptor::s_exactNumericTypeDesc.GetTypeSize());
}

class TypeDescriptorForType : public ::testing::Test
{
protected:
    // The factory receives a pointer to m_utilities, which therefore has to be declared before it:
    // members are built in declaration order and destroyed in reverse.
    TypeDescriptorForType() : m_factory(&m_utilities, ENC_UTF8, ENC_UTF16_LE) {}

    AutoPtr<SqlTypeMetadata> Metadata(std::int16_t in_sqlType, bool in_isUnsigned = false)
    {
        return m_factory.CreateNewSqlTypeMetadata(in_sqlType, in_isUnsigned);
    }

    SqlDataTypeUtilities m_utilities;
    SqlTypeMetadataFactory m_factory;
};

TEST_F(TypeDescriptorForType, EachStandardTypeGetsItsLayout)
{
    const std::string twoWords = "UINT32@0 UINT32@4 UINT8@8 /12";
    const std::string single = "UINT32@0 UINT8@4 /8";
    // The unsigned flag picks the variant for the integer types. SQL_FLOAT shares the eight-byte
    // DOUBLE layout with SQL_DOUBLE, while SQL_REAL gets the four-byte FLOAT. SQL_INTERVAL_SECOND
    // is the one single-unit interval with two words instead of one.
    struct Case
    {
        std::int16_t m_sqlType;
        bool m_unsigned;
        std::string m_layout;
    } cases[] = {
        {SQL_BIT, false, "UINT8@0 /1"}, {SQL_TINYINT, true, "UINT8@0 /1"}, {SQL_TINYINT, false, "INT8@0 /1"},
        {SQL_SMALLINT, false, "INT16@0 /2"}, {SQL_SMALLINT, true, "UINT16@0 /2"},
        {SQL_INTEGER, false, "INT32@0 /4"}, {SQL_INTEGER, true, "UINT32@0 /4"},
        {SQL_BIGINT, false, "INT64@0 /8"}, {SQL_BIGINT, true, "UINT64@0 /8"},
        {SQL_REAL, false, "FLOAT@0 /4"}, {SQL_FLOAT, false, "DOUBLE@0 /8"}, {SQL_DOUBLE, false, "DOUBLE@0 /8"},
        {SQL_NUMERIC, false, EXACT_NUMERIC_LAYOUT}, {SQL_DECIMAL, false, EXACT_NUMERIC_LAYOUT},
        {SQL_TYPE_DATE, false, "INT16@0 UINT16@2 UINT16@4 /6"},
        {SQL_TYPE_TIME, false, "UINT16@0 UINT16@2 UINT16@4 UINT32@8 /12"},
        {SQL_TYPE_TIMESTAMP, false, "INT16@0 UINT16@2 UINT16@4 UINT16@6 UINT16@8 UINT16@10 UINT32@12 /16"},
        {SQL_GUID, false, "UINT32@0 UINT16@4 UINT16@6 FIXED_BYTES@8(8) UINT8@16 /20"},
        {SQL_INTERVAL_YEAR, false, single}, {SQL_INTERVAL_MONTH, false, single}, {SQL_INTERVAL_DAY, false, single},
        {SQL_INTERVAL_HOUR, false, single}, {SQL_INTERVAL_MINUTE, false, single},
        {SQL_INTERVAL_SECOND, false, twoWords}, {SQL_INTERVAL_YEAR_TO_MONTH, false, twoWords},
        {SQL_INTERVAL_DAY_TO_HOUR, false, twoWords}, {SQL_INTERVAL_HOUR_TO_MINUTE, false, twoWords},
        {SQL_INTERVAL_DAY_TO_MINUTE, false, "UINT32@0 UINT32@4 UINT32@8 UINT8@12 /16"},
        {SQL_INTERVAL_MINUTE_TO_SECOND, false, "UINT32@0 UINT32@4 UINT32@8 UINT8@12 /16"},
        {SQL_INTERVAL_HOUR_TO_SECOND, false, "UINT32@0 UINT32@4 UINT32@8 UINT32@12 UINT8@16 /20"},
        {SQL_INTERVAL_DAY_TO_SECOND, false, "UINT32@0 UINT32@4 UINT32@8 UINT32@12 UINT32@16 UINT8@20 /24"},
    };
    for (const Case& c : cases)
    {
        // The metadata object is a temporary that lives until the end of this statement, long
        // enough for the descriptor to be looked up and printed.
        EXPECT_EQ(c.m_layout, Layout(TypeDescriptor::GetDescriptorForStandardType(*Metadata(c.m_sqlType, c.m_unsigned))))
            << c.m_sqlType << (c.m_unsigned ? " unsigned" : "");
    }

    // Character and binary types: one variable field of the octet length, at most 2^32 - 1.
    const std::int16_t variable[] = {SQL_CHAR, SQL_VARCHAR, SQL_LONGVARCHAR, SQL_WCHAR, SQL_WVARCHAR,
        SQL_WLONGVARCHAR, SQL_BINARY, SQL_VARBINARY, SQL_LONGVARBINARY};
    for (std::int16_t sqlType : variable)
    {
        AutoPtr<SqlTypeMetadata> metadata = Metadata(sqlType);
        // The stored octet length, not one computed from the length.
        metadata->SetCharOctetLengthMode(0);
        metadata->SetBinaryOctetLengthMode(0);
        metadata->SetOctetLength(300);
        EXPECT_EQ("VAR_BYTES@0(300) /0", Layout(TypeDescriptor::GetDescriptorForStandardType(*metadata))) << sqlType;
        // Too large for 32 bits, so the field size must stop at 4294967295; plain truncation would
        // give 705032704.
        metadata->SetOctetLength(5000000000ull);
        EXPECT_EQ("VAR_BYTES@0(4294967295) /0", Layout(TypeDescriptor::GetDescriptorForStandardType(*metadata)))
            << sqlType;
    }
}

TEST_F(TypeDescriptorForType, NonStandardAndInvalidTypesAreRefused)
{
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_INTEGER);
    metadata->SetUserDataType(1);
    const std::string nonStandard = "Orvex::TypeDescriptor::GetDescriptorForStandardType(): Non-standard type given.";
    EXPECT_EQ(nonStandard, ErrorText([&] { TypeDescriptor::GetDescriptorForStandardType(*metadata); }));
    // Cleared again so that the next refusal can come from the data type version alone.
    metadata->SetUserDataType(0);
    metadata->SetDataTypeVersion(2);
    EXPECT_EQ(nonStandard, ErrorText([&] { TypeDescriptor::GetDescriptorForStandardType(*metadata); }));

    // With both markers back to their standard values, the call gets past the non-standard check
    // and reaches the choice by TDW type.
    metadata->SetDataTypeVersion(1);
    metadata->SetTDWType(TDW_SQL_NOTYPE);
    LoggingTest::RecordingLogger logger(LOG_ERROR);
    {
        // The sink covers this one call, so the record count checked below cannot include messages
        // from the other failing calls.
        LoggingTest::ScopedSink sink(logger);
        EXPECT_EQ("Orvex::TypeDescriptor::GetDescriptorForStandardType(): Invalid TDWType.",
            ErrorText([&] { TypeDescriptor::GetDescriptorForStandardType(*metadata); }));
    }
    ASSERT_EQ(1u, logger.m_records.size());
    // SetTDWType() leaves the SQL type alone, so the message still names type 4, which is
    // SQL_INTEGER. The 79 is the numeric value of TDW_SQL_NOTYPE and follows the enum if that is
    // renumbered.
    EXPECT_EQ("LogError Orvex::Tolvar::TypeDescriptor::GetDescriptorForStandardType Invalid TDWType 79 (SQL type is: 4)",
        logger.m_records[0]);

    metadata->SetTDWType(TDW_C_SLONG);
    EXPECT_EQ("Orvex::TypeDescriptor::GetDescriptorForStandardType(): Invalid TDWType.",
        ErrorText([&] { TypeDescriptor::GetDescriptorForStandardType(*metadata); }));
}

} // namespace
