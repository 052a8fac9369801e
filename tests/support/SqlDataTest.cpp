/*
 * Exercises the typed value holders that a SqlDataFactory builds from SqlTypeMetadata. Table rows
 * or single descriptions are turned into metadata by the fixture, the factory turns metadata into
 * a holder, and the checks then read the holder's buffer, length, capacity and null flag. Holders
 * refer back to their metadata, so a description has to live as long as the holder made from it.
 * The later tests cover pass-through wrappers, which follow a fixed cycle: bind a target with
 * SetWrappedSqlData, write through the wrapper, then call Finalize to release the target.
 */
#include "Support/InvalidOperationException.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlFixedLengthType.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlVarLengthAttachedType.h"
#include "Support/TypedDataWrapper/SqlVarLengthOwnedType.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Support/TypedDataWrapper/WrapperSqlData.h"

#include "StringsTestSupport.h"
#include "TypedDataTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace Orvex::Support;
using TypedDataTest::Raises;

namespace
{
    // One fixed-size SQL type: the inputs that describe it, then the TDW type, byte length and
    // initial bytes expected from it.
    struct FixedRow
    {
        std::int16_t code;
        // Needed beside the code because signed and unsigned integers share one: -6 gives
        // TDW_SQL_STINYINT when this is false and TDW_SQL_UTINYINT when it is true.
        bool isUnsigned;
        TDWType type;
        // The length the holder reports. It may exceed image.size(), since the comparison stops at
        // the end of the image; an INTERVAL_YEAR row has length 8 but compares 5 bytes.
        std::uint32_t length;
        // Bytes that hold fields (the rest is padding), and their default values.
        std::vector<std::uint8_t> image;
    };

    // Parentheses matter in the vector construction: with braces the two numbers would be taken as
    // a list of two bytes instead of a count and a value.
    std::vector<std::uint8_t> Zeros(std::size_t in_count)
    {
        return std::vector<std::uint8_t>(in_count, 0);
    }

    // 1900-01-01 in the ODBC date layout (little-endian 16-bit fields).
    const std::vector<std::uint8_t> DATE_1900 = {0x6C, 0x07, 1, 0, 1, 0};

    // Builds 66 bytes for a type of length 68: 62 zeros, two padding bytes at offsets 62 and 63,
    // the sign at 64 and the valid flag at 65. The last two bytes of the value are therefore not
    // compared. A zero still carries sign +1, so this image is not all zeros.
    std::vector<std::uint8_t> ExactZero()
    {
        std::vector<std::uint8_t> image = Zeros(62);   // exponent, 14 words, word count
        image.push_back(0);                              // padding, not compared
        image.push_back(0);
        image.push_back(1);                              // sign +1
        image.push_back(0);                              // valid
        return image;
    }

    // Must stay below DATE_1900, because globals in one source file are initialised in order and
    // the date row copies that vector. Dates and timestamps start at 1900-01-01, not at zero: the
    // bytes 0x6C, 0x07 read as 0x076C, which is 1900.
    const std::vector<FixedRow> s_fixed = {
        {-6, false, TDW_SQL_STINYINT, 1, Zeros(1)},
        {-6, true, TDW_SQL_UTINYINT, 1, Zeros(1)},
        {-7, false, TDW_SQL_BIT, 1, Zeros(1)},
        {5, false, TDW_SQL_SSMALLINT, 2, Zeros(2)},
        {5, true, TDW_SQL_USMALLINT, 2, Zeros(2)},
        {4, false, TDW_SQL_SINTEGER, 4, Zeros(4)},
        {4, true, TDW_SQL_UINTEGER, 4, Zeros(4)},
        {-5, false, TDW_SQL_SBIGINT, 8, Zeros(8)},
        {-5, true, TDW_SQL_UBIGINT, 8, Zeros(8)},
        {7, false, TDW_SQL_REAL, 4, Zeros(4)},
        {6, false, TDW_SQL_FLOAT, 8, Zeros(8)},
        {8, false, TDW_SQL_DOUBLE, 8, Zeros(8)},
        {2, false, TDW_SQL_NUMERIC, 68, ExactZero()},
        {3, false, TDW_SQL_DECIMAL, 68, ExactZero()},
        {91, false, TDW_SQL_TYPE_DATE, 6, DATE_1900},
        {92, false, TDW_SQL_TYPE_TIME, 12, Zeros(6)},
        {93, false, TDW_SQL_TYPE_TIMESTAMP, 16, {0x6C, 0x07, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {101, false, TDW_SQL_INTERVAL_YEAR, 8, Zeros(5)},
        {102, false, TDW_SQL_INTERVAL_MONTH, 8, Zeros(5)},
        {103, false, TDW_SQL_INTERVAL_DAY, 8, Zeros(5)},
        {104, false, TDW_SQL_INTERVAL_HOUR, 8, Zeros(5)},
        {105, false, TDW_SQL_INTERVAL_MINUTE, 8, Zeros(5)},
        {106, false, TDW_SQL_INTERVAL_SECOND, 12, Zeros(9)},
        {107, false, TDW_SQL_INTERVAL_YEAR_TO_MONTH, 12, Zeros(9)},
        {108, false, TDW_SQL_INTERVAL_DAY_TO_HOUR, 12, Zeros(9)},
        {109, false, TDW_SQL_INTERVAL_DAY_TO_MINUTE, 16, Zeros(13)},
        {110, false, TDW_SQL_INTERVAL_DAY_TO_SECOND, 24, Zeros(21)},
        {111, false, TDW_SQL_INTERVAL_HOUR_TO_MINUTE, 12, Zeros(9)},
        {112, false, TDW_SQL_INTERVAL_HOUR_TO_SECOND, 20, Zeros(17)},
        {113, false, TDW_SQL_INTERVAL_MINUTE_TO_SECOND, 16, Zeros(13)},
        {-11, false, TDW_SQL_GUID, 20, Zeros(17)},
    };

    // Shared setup for the tests. The member order counts: m_metadataFactory is given the address
    // of m_utils, so m_utils is declared first and is destroyed after it.
    class SqlDataTest : public ::testing::Test
    {
    protected:
        SqlDataTest() : m_metadataFactory(&m_utils, ENC_UTF8, ENC_UTF16_LE) {}

        // The caller owns the returned description and must keep it alive while a holder made from
        // it is in use. The defaults give a signed type with an owned buffer.
        AutoPtr<SqlTypeMetadata> Describe(
            std::int16_t in_code,
            TDWBufferOwnership in_ownership = TDW_BUFFER_OWNED,
            bool in_isUnsigned = false)
        {
            return m_metadataFactory.CreateNewSqlTypeMetadata(in_code, in_isUnsigned, in_ownership);
        }

        // An owned VARCHAR holder whose initial capacity is min(in_length, 256).
        AutoPtr<SqlVarLengthOwnedType> Owned(std::uint64_t in_length)
        {
            // The description is parked in the fixture so that it outlives the returned holder.
            // When the vector grows it relocates the AutoPtr objects, not the metadata they point
            // to, so references held by earlier holders stay valid.
            m_descriptions.push_back(Describe(12));
            // The length has to be set before the holder is constructed, because the constructor
            // derives the initial capacity from it.
            m_descriptions.back()->SetLength(in_length);
            return AutoPtr<SqlVarLengthOwnedType>(new SqlVarLengthOwnedType(*m_descriptions.back()));
        }

        // Writes a run of rising bytes that Holds can recognise later. The run wraps at 256: with
        // a first value of 9, index 247 gets 0. The buffer must have room for in_count bytes, as
        // nothing here checks it.
        static void Fill(SqlData& io_holder, std::uint32_t in_count, unsigned char in_first)
        {
            for (std::uint32_t i = 0; i < in_count; ++i)
            {
                io_holder.GetBuffer()[i] = static_cast<unsigned char>(in_first + i);
            }
        }

        static bool Holds(SqlData& in_holder, std::uint32_t in_count, unsigned char in_first)
        {
            for (std::uint32_t i = 0; i < in_count; ++i)
            {
                // The cast repeats the wrap done in Fill. Without it the sum would be compared as
                // a 32-bit number, and index 247 of a run starting at 9 would be compared with
                // 256, which no byte can equal.
                if (in_holder.GetBuffer()[i] != static_cast<unsigned char>(in_first + i))
                {
                    return false;
                }
            }
            return true;
        }

        SqlDataTypeUtilities m_utils;
        SqlTypeMetadataFactory m_metadataFactory;
        SqlDataFactory m_factory;
        std::vector<AutoPtr<SqlTypeMetadata>> m_descriptions;
    };

    // Supplies its own holder for SQL_GUID.
    class GuidAsIntegerFactory : public SqlDataFactory
    {
    public:
        // Keeps a reference, not a copy, so the metadata passed in must outlive the factory and
        // the holders it creates.
        explicit GuidAsIntegerFactory(const SqlTypeMetadata& in_metadata) : m_metadata(in_metadata) {}

        AutoPtr<SqlData> CreateNewCustomSqlData(const SqlTypeMetadata& in_metadata) override
        {
            if (TDW_SQL_GUID != in_metadata.GetTDWType())
            {
                // An empty pointer means that the factory has no holder of its own for this type.
                return AutoPtr<SqlData>();
            }
            // The holder is built on the stored metadata instead of the GUID description passed
            // in, so the result is an int of 4 bytes where the standard GUID holder has 20.
            return AutoPtr<SqlData>(new SqlFixedLengthType<int>(m_metadata));
        }

    private:
        const SqlTypeMetadata& m_metadata;
    };
}

// Runs each s_fixed row through the factory and checks that the value lives inside the holder
// object, that its size cannot be changed and that it starts with the expected bytes.
TEST_F(SqlDataTest, FixedHoldersKeepTheirValueInside)
{
    for (const FixedRow& row : s_fixed)
    {
        SCOPED_TRACE(row.code);
        SCOPED_TRACE(row.isUnsigned);
        AutoPtr<SqlTypeMetadata> md = Describe(row.code, TDW_BUFFER_OWNED, row.isUnsigned);
        ASSERT_EQ(row.type, md->GetTDWType());
        AutoPtr<SqlData> holder = m_factory.CreateNewSqlData(*md);
        EXPECT_EQ(md.Get(), holder->GetMetadata());
        EXPECT_EQ(row.length, holder->GetLength());
        EXPECT_FALSE(holder->IsNull());
        unsigned char* const buffer = holder->GetBuffer();
        // Inside the holder object, and fixed.
        const unsigned char* const start = reinterpret_cast<const unsigned char*>(holder.Get());
        // Strictly greater, because a polymorphic object has more than its value to store and the
        // value does not come first. The bound of 256 in the next check is a loose ceiling: the
        // largest value in the table has 68 bytes.
        EXPECT_GT(buffer, start);
        EXPECT_LT(buffer, start + 256);
        // A fixed holder accepts the call but ignores the number, so a request for 3 leaves both
        // the length and the buffer address as they were.
        holder->SetLength(3);
        EXPECT_EQ(row.length, holder->GetLength());
        EXPECT_EQ(buffer, holder->GetBuffer());
        for (std::size_t i = 0; i < row.image.size(); ++i)
        {
            // A length of 68 picks out the NUMERIC and DECIMAL rows, the two types with padding in
            // the middle of the value. Padding bytes have no defined content, so comparing them
            // could fail at random.
            if ((row.length == 68) && (i == 62 || i == 63))
            {
                continue;   // padding
            }
            EXPECT_EQ(row.image[i], buffer[i]) << "byte " << i;
        }
        // A fixed holder cannot point at outside memory, so attaching is an error even when the
        // address passed is its own buffer.
        EXPECT_TRUE(Raises<InvalidOperationException>(
            [&] { holder->AttachBuffer(buffer, 1); },
            "InvalidOperation",
            {"AttachBuffer", "TypedDataWrapper/SqlData", "*"}));
        holder->SetNull(true);
        EXPECT_TRUE(holder->IsNull());
    }
}

// GetValue and GetBuffer are two views of the same storage, which the last check proves by
// comparing addresses. A write through one is therefore seen through the other.
TEST_F(SqlDataTest, TypedAccessToFixedValues)
{
    AutoPtr<SqlTypeMetadata> md = Describe(93);
    SqlFixedLengthType<TDWTimestamp> stamp(*md);
    EXPECT_EQ(1900, stamp.GetValue().Year);
    EXPECT_EQ(1u, stamp.GetValue().Month);
    EXPECT_EQ(1u, stamp.GetValue().Day);
    EXPECT_EQ(0u, stamp.GetValue().Fraction);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&stamp.GetValue()), stamp.GetBuffer());
}

// Capacity and length are separate: shrinking changes the length alone, while growing past the
// capacity reallocates, keeps the old bytes and may reserve more than was asked for.
TEST_F(SqlDataTest, OwnedBufferGrowth)
{
    AutoPtr<SqlVarLengthOwnedType> holder = Owned(10);
    EXPECT_EQ(10u, holder->GetCapacity());
    EXPECT_EQ(10u, holder->GetLength());
    // The initial bytes are zero, not left over heap contents.
    EXPECT_EQ(std::string(10, '\0'), std::string(reinterpret_cast<char*>(holder->GetBuffer()), 10));
    Fill(*holder, 10, 1);
    // Going from 10 to 4 keeps the capacity at 10, so bytes 4 to 9 stay in the buffer although
    // they are now beyond the length.
    holder->SetLength(4);
    EXPECT_EQ(10u, holder->GetCapacity());
    EXPECT_EQ(4u, holder->GetLength());
    // One byte more than the capacity forces a reallocation. The new capacity is 15, half as much
    // again as the old 10.
    holder->SetLength(11);
    EXPECT_EQ(15u, holder->GetCapacity());
    EXPECT_EQ(11u, holder->GetLength());
    // All ten bytes are expected although the length was 4 just before the growth, so the copy has
    // to cover the old capacity and not merely the old length.
    EXPECT_TRUE(Holds(*holder, 10, 1));

    // capacity before, requested length, capacity after
    const std::vector<std::vector<std::uint32_t>> steps = {
        {0, 1, 1}, {256, 300, 384}, {10, 40, 50}, {256, 65535, 74733}, {256, 70000, 70000}, {256, 65536, 65536}};
    // The rows cover different growth cases. 256 to 300 gives 384, one and a half times the old
    // capacity. For 10 to 40 that factor would give only 15, and the result is 50, a quarter above
    // the request. A request of 65535 still gets spare room, while 65536 and 70000 are met
    // exactly.
    for (const std::vector<std::uint32_t>& step : steps)
    {
        SCOPED_TRACE(step[1]);
        AutoPtr<SqlVarLengthOwnedType> grown = Owned(step[0]);
        ASSERT_EQ(step[0], grown->GetCapacity());
        Fill(*grown, step[0], 7);
        grown->SetLength(step[1]);
        EXPECT_EQ(step[2], grown->GetCapacity());
        EXPECT_EQ(step[1], grown->GetLength());
        // The contents survive growth at every size.
        EXPECT_TRUE(Holds(*grown, step[0], 7));
    }
    // The declared length does not reserve memory beyond the ceiling: min(100000, 256) is 256.
    EXPECT_EQ(256u, Owned(100000)->GetCapacity());
}

// Checks ownership moving out of and into an owned holder. TakeBuffer hands the array to the
// caller and leaves the holder empty but usable; SetBuffer takes an array over without copying it.
TEST_F(SqlDataTest, OwnedBufferTakeAndReplace)
{
    AutoPtr<SqlVarLengthOwnedType> holder = Owned(20);
    Fill(*holder, 20, 3);
    AutoArrayPtr<unsigned char> taken = holder->TakeBuffer();
    EXPECT_EQ(20u, taken.GetLength());
    EXPECT_EQ(3, taken[0]);
    EXPECT_EQ(nullptr, holder->GetBuffer());
    EXPECT_EQ(0u, holder->GetLength());
    EXPECT_EQ(0u, holder->GetCapacity());
    // After the buffer is taken the capacity is 0, so this allocates afresh, with exactly 5 bytes.
    holder->SetLength(5);
    EXPECT_EQ(5u, holder->GetCapacity());

    AutoArrayPtr<unsigned char> replacement(8);
    // The address is saved before the move because replacement is empty afterwards. It lets the
    // test show that the holder uses this very array.
    unsigned char* const array = replacement.Get();
    // The requested length of 20 is cut to the 8 bytes the array really has, so the length cannot
    // exceed the capacity.
    holder->SetBuffer(std::move(replacement), 20);
    EXPECT_TRUE(replacement.IsNull());
    EXPECT_EQ(array, holder->GetBuffer());
    EXPECT_EQ(8u, holder->GetLength());
    // A length below the array size is kept as given, and the capacity still reports the full 16.
    holder->SetBuffer(AutoArrayPtr<unsigned char>(16), 3);
    EXPECT_EQ(3u, holder->GetLength());
    EXPECT_EQ(16u, holder->GetCapacity());

    EXPECT_TRUE(Raises<InvalidOperationException>(
        [&] { holder->AttachBuffer(array, 1); }, "InvalidOperation", {"AttachBuffer", "TypedDataWrapper/SqlData", "*"}));
}

// An attached holder borrows memory. It starts with no buffer and length 0, then refers to the
// caller's array without copying, so that array must stay alive while it is read through the
// holder.
TEST_F(SqlDataTest, AttachedBuffer)
{
    AutoPtr<SqlTypeMetadata> md = Describe(-3, TDW_BUFFER_ATTACHED);
    AutoPtr<SqlData> holder = m_factory.CreateNewSqlData(*md);
    // The ownership in the metadata selects the holder class: the same VARBINARY code with
    // TDW_BUFFER_OWNED would not give this type.
    ASSERT_NE(nullptr, dynamic_cast<SqlVarLengthAttachedType*>(holder.Get()));
    EXPECT_EQ(nullptr, holder->GetBuffer());
    EXPECT_EQ(0u, holder->GetLength());
    unsigned char bytes[4] = {1, 2, 3, 4};
    holder->AttachBuffer(bytes, 4);
    EXPECT_EQ(bytes, holder->GetBuffer());
    EXPECT_EQ(4u, holder->GetLength());
    // The length of borrowed memory comes in with AttachBuffer and cannot be changed by itself.
    // The failed call leaves the length at 4.
    EXPECT_TRUE(Raises<InvalidOperationException>(
        [&] { holder->SetLength(2); }, "InvalidOperation", {"SetLength", "TypedDataWrapper/SqlVarLengthAttachedType", "*"}));
    EXPECT_EQ(4u, holder->GetLength());
}

// Separates two kinds of failure. A mismatched ownership or an enum value the factory cannot
// handle trips an assertion, while the named types TDW_SQL_CUSTOM and TDW_SQL_NOTYPE raise a
// SupportException that carries the type name.
TEST_F(SqlDataTest, HolderShapeErrors)
{
    AutoPtr<SqlTypeMetadata> attached = Describe(12, TDW_BUFFER_ATTACHED);
    AutoPtr<SqlTypeMetadata> owned = Describe(12, TDW_BUFFER_OWNED);
    EXPECT_TRUE(FailsAssertion([&] { SqlVarLengthOwnedType holder(*attached); },
                               "TDW_BUFFER_OWNED == in_metadata.GetBufferOwnership()"));
    EXPECT_TRUE(FailsAssertion([&] { SqlVarLengthAttachedType holder(*owned); },
                               "TDW_BUFFER_ATTACHED == in_metadata.GetBufferOwnership()"));

    // This spoils the description, so it has to come after the check above that relies on it being
    // TDW_BUFFER_OWNED.
    owned->SetBufferOwnership(static_cast<TDWBufferOwnership>(5));
    EXPECT_TRUE(FailsAssertion([&] { m_factory.CreateNewSqlData(*owned); }, "Invalid enum value 5"));

    AutoPtr<SqlTypeMetadata> md = Describe(4);
    // The SQL code stays at 4 while the TDW type is overwritten, which shows that the factory
    // chooses by TDW type. TDW_C_CHAR is a real enumerator, with value 0, but it names no SQL type
    // and is rejected just like the undefined 81.
    md->SetTDWType(TDW_C_CHAR);
    EXPECT_TRUE(FailsAssertion([&] { m_factory.CreateNewSqlData(*md); }, "Invalid enum value 0"));
    md->SetTDWType(static_cast<TDWType>(81));
    EXPECT_TRUE(FailsAssertion([&] { m_factory.CreateNewSqlData(*md); }, "Invalid enum value 81"));
    md->SetTDWType(TDW_SQL_CUSTOM);
    EXPECT_TRUE(Raises<SupportException>(
        [&] { m_factory.CreateNewSqlData(*md); }, "SQLTDWTypeNotSupported", {"TDW_SQL_CUSTOM"}));
    md->SetTDWType(TDW_SQL_NOTYPE);
    EXPECT_TRUE(Raises<SupportException>(
        [&] { m_factory.CreateNewSqlData(*md); }, "SQLTDWTypeNotSupported", {"TDW_SQL_NOTYPE"}));
}

// A holder supplied by a derived factory wins over the standard one, and OverridesStandardType
// reports this per type: true for the GUID, false for the integer, and false for both factories'
// shared base behaviour.
TEST_F(SqlDataTest, DriverHolderComesFirst)
{
    AutoPtr<SqlTypeMetadata> guid = Describe(-11);
    AutoPtr<SqlTypeMetadata> integer = Describe(4);
    GuidAsIntegerFactory factory(*integer);
    AutoPtr<SqlData> holder = factory.CreateNewSqlData(*guid);
    EXPECT_EQ(4u, holder->GetLength());
    EXPECT_TRUE(factory.OverridesStandardType(*guid));
    EXPECT_FALSE(factory.OverridesStandardType(*integer));
    EXPECT_FALSE(m_factory.OverridesStandardType(*guid));

    // No pass-through for a type with a driver holder.
    AutoPtr<SqlData> wrapper;
    // Source and target are the same description here, yet no wrapper is made, since the standard
    // wrappers assume the standard holder for the type.
    EXPECT_EQ(nullptr, factory.CreateWrapperForStandardEquivalentTypes(*guid, *guid, wrapper));
}

namespace
{
    typedef WrapperSqlData<SqlFixedLengthType<TDWExactNumericType>, SqlFixedLengthType<TDWExactNumericType>> ExactWrapper;
    typedef WrapperSqlData<SqlFixedLengthType<double>, SqlFixedLengthType<double>> DoubleWrapper;
    typedef WrapperSqlData<SqlFixedLengthType<unsigned char>, SqlFixedLengthType<unsigned char>> ByteWrapper;
    typedef WrapperSqlData<SqlVarLengthOwnedType, SqlVarLengthOwnedType> VarWrapper;

    // One end of a conversion. The code, ownership and sign go into Describe; the precision, scale
    // and encoding are set on the resulting metadata afterwards.
    struct Side
    {
        std::int16_t code;
        std::int16_t precision;
        std::int16_t scale;
        EncodingType encoding;
        TDWBufferOwnership ownership;
        bool isUnsigned;
    };

    // A source and target pair with the wrapper kind expected for it, spelled as WrapperKind
    // returns it. An empty string means that no wrapper may be created.
    struct WrapperRow
    {
        const char* name;
        Side source;
        Side target;
        const char* expected;
    };

    const TDWBufferOwnership OWN = TDW_BUFFER_OWNED;
    const TDWBufferOwnership ATT = TDW_BUFFER_ATTACHED;

    // A wrapper is expected where the source bytes can serve as the target value unchanged.
    // DECIMAL(10,2) fits NUMERIC(12,2), but the reverse would narrow the precision and a different
    // scale would change the meaning. US-ASCII text is already correct UTF-8, but not the other
    // way round. Attached buffers get no wrapper on either side, and INTEGER to INTEGER shows that
    // equal types alone are not enough.
    const std::vector<WrapperRow> s_wrappers = {
        {"DECIMAL(10,2) to NUMERIC(12,2)", {3, 10, 2, ENC_UTF8, OWN, false}, {2, 12, 2, ENC_UTF8, OWN, false}, "exact"},
        {"NUMERIC(12,2) to DECIMAL(10,2)", {2, 12, 2, ENC_UTF8, OWN, false}, {3, 10, 2, ENC_UTF8, OWN, false}, ""},
        {"NUMERIC(10,2) to NUMERIC(10,3)", {2, 10, 2, ENC_UTF8, OWN, false}, {2, 10, 3, ENC_UTF8, OWN, false}, ""},
        {"NUMERIC to DOUBLE", {2, 10, 2, ENC_UTF8, OWN, false}, {8, 53, 0, ENC_UTF8, OWN, false}, ""},
        {"REAL to DOUBLE", {7, 24, 0, ENC_UTF8, OWN, false}, {8, 53, 0, ENC_UTF8, OWN, false}, ""},
        {"FLOAT to DOUBLE", {6, 53, 0, ENC_UTF8, OWN, false}, {8, 53, 0, ENC_UTF8, OWN, false}, "double"},
        {"DOUBLE to FLOAT", {8, 53, 0, ENC_UTF8, OWN, false}, {6, 53, 0, ENC_UTF8, OWN, false}, "double"},
        {"BIT to BIT", {-7, 1, 0, ENC_UTF8, OWN, false}, {-7, 1, 0, ENC_UTF8, OWN, false}, "byte"},
        {"unsigned TINYINT to BIT", {-6, 3, 0, ENC_UTF8, OWN, true}, {-7, 1, 0, ENC_UTF8, OWN, false}, ""},
        {"signed TINYINT to BIT", {-6, 3, 0, ENC_UTF8, OWN, false}, {-7, 1, 0, ENC_UTF8, OWN, false}, ""},
        {"VARCHAR US-ASCII to UTF-8", {12, 0, 0, ENC_US_ASCII, OWN, false}, {12, 0, 0, ENC_UTF8, OWN, false}, "var"},
        {"the same attached", {12, 0, 0, ENC_US_ASCII, ATT, false}, {12, 0, 0, ENC_UTF8, ATT, false}, ""},
        {"VARCHAR owned to attached", {12, 0, 0, ENC_UTF8, OWN, false}, {12, 0, 0, ENC_UTF8, ATT, false}, ""},
        {"VARCHAR UTF-8 to US-ASCII", {12, 0, 0, ENC_UTF8, OWN, false}, {12, 0, 0, ENC_US_ASCII, OWN, false}, ""},
        {"US-ASCII to UTF-16LE", {12, 0, 0, ENC_US_ASCII, OWN, false}, {-9, 0, 0, ENC_UTF16_LE, OWN, false}, ""},
        {"US-ASCII to ibm-5348", {1, 0, 0, ENC_US_ASCII, OWN, false}, {-1, 0, 0, ENC_IBM_5348, OWN, false}, "var"},
        {"cp1252 to ibm-5348", {12, 0, 0, ENC_CP1252, OWN, false}, {12, 0, 0, ENC_IBM_5348, OWN, false}, "var"},
        {"ibm-5348 to cp1252", {12, 0, 0, ENC_IBM_5348, OWN, false}, {1, 0, 0, ENC_CP1252, OWN, false}, "var"},
        {"Latin-1 to UTF-8", {12, 0, 0, ENC_LATIN1, OWN, false}, {12, 0, 0, ENC_UTF8, OWN, false}, ""},
        {"WVARCHAR to WCHAR", {-9, 0, 0, ENC_UTF16_LE, OWN, false}, {-8, 0, 0, ENC_UTF16_LE, OWN, false}, "var"},
        {"VARCHAR to VARBINARY", {12, 0, 0, ENC_UTF8, OWN, false}, {-3, 0, 0, ENC_UTF8, OWN, false}, ""},
        {"VARBINARY to LONGVARBINARY", {-3, 0, 0, ENC_UTF8, OWN, false}, {-4, 0, 0, ENC_UTF8, OWN, false}, "var"},
        {"BINARY attached", {-2, 0, 0, ENC_UTF8, ATT, false}, {-3, 0, 0, ENC_UTF8, ATT, false}, ""},
        {"INTEGER to INTEGER", {4, 10, 0, ENC_UTF8, OWN, false}, {4, 10, 0, ENC_UTF8, OWN, false}, ""},
    };

    // Names the concrete wrapper class. A plain holder gives "other", which no row expects, so a
    // wrapper pointer that was not cleared makes its row fail.
    std::string WrapperKind(SqlData* in_holder)
    {
        if (nullptr == in_holder) return "";
        if (nullptr != dynamic_cast<ExactWrapper*>(in_holder)) return "exact";
        if (nullptr != dynamic_cast<DoubleWrapper*>(in_holder)) return "double";
        if (nullptr != dynamic_cast<ByteWrapper*>(in_holder)) return "byte";
        if (nullptr != dynamic_cast<VarWrapper*>(in_holder)) return "var";
        return "other";
    }
}

TEST_F(SqlDataTest, WrapperChoice)
{
    for (const WrapperRow& row : s_wrappers)
    {
        SCOPED_TRACE(row.name);
        AutoPtr<SqlTypeMetadata> source = Describe(row.source.code, row.source.ownership, row.source.isUnsigned);
        AutoPtr<SqlTypeMetadata> target = Describe(row.target.code, row.target.ownership, row.target.isUnsigned);
        // Applies the remaining settings to both ends. Each pair joins a description with the
        // table entry it is filled from.
        for (const std::pair<SqlTypeMetadata*, const Side*>& side :
             {std::make_pair(source.Get(), &row.source), std::make_pair(target.Get(), &row.target)})
        {
            side.first->SetPrecision(side.second->precision);
            side.first->SetScale(side.second->scale);
            side.first->SetEncoding(side.second->encoding);
        }
        // Starts with an unrelated holder on purpose: when no wrapper applies, the factory has to
        // clear the pointer and not just leave it alone.
        AutoPtr<SqlData> wrapper(new SqlFixedLengthType<int>(*source));
        SqlDataFactory::WrappedSqlDataSetter* setter =
            m_factory.CreateWrapperForStandardEquivalentTypes(*source, *target, wrapper);
        EXPECT_EQ(row.expected, WrapperKind(wrapper.Get()));
        // The setter and the wrapper come together: either both are present or both are null.
        EXPECT_EQ(wrapper.IsNull(), nullptr == setter);
        if (setter)
        {
            // The wrapper describes itself as the source type, so code that writes source data can
            // use it like an ordinary source holder.
            EXPECT_EQ(source.Get(), wrapper->GetMetadata());
        }

        // A user data type on one side is enough to rule out a pass-through, even for rows that
        // had a wrapper a moment ago. The call also has to reset the wrapper left over from the
        // first attempt.
        source->SetUserDataType(1);
        EXPECT_EQ(nullptr, m_factory.CreateWrapperForStandardEquivalentTypes(*source, *target, wrapper));
        EXPECT_TRUE(wrapper.IsNull());
    }
}

// The fixed wrapper has its own storage. Data written to it reaches the target when Finalize runs,
// together with the null flag.
TEST_F(SqlDataTest, FixedWrapperHandsItsValueToTheTarget)
{
    AutoPtr<SqlTypeMetadata> source = Describe(6);
    AutoPtr<SqlTypeMetadata> target = Describe(8);
    AutoPtr<SqlData> targetHolder = m_factory.CreateNewSqlData(*target);
    AutoPtr<SqlData> wrapper;
    SqlDataFactory::WrappedSqlDataSetter* setter =
        m_factory.CreateWrapperForStandardEquivalentTypes(*source, *target, wrapper);
    ASSERT_NE(nullptr, setter);

    const double value = 2.5;
    // Binding comes first: Finalize needs a bound target to copy the value into.
    setter->SetWrappedSqlData(*targetHolder);
    std::memcpy(wrapper->GetBuffer(), &value, sizeof(value));
    setter->Finalize();
    double stored = 0;
    std::memcpy(&stored, targetHolder->GetBuffer(), sizeof(stored));
    EXPECT_EQ(2.5, stored);
    EXPECT_FALSE(targetHolder->IsNull());

    // A NULL leaves the target's value as it was.
    setter->SetWrappedSqlData(*targetHolder);
    const double other = 7.0;
    std::memcpy(wrapper->GetBuffer(), &other, sizeof(other));
    // With the flag set, Finalize passes on the NULL but not the 7.0 already written, so the
    // target still holds 2.5.
    wrapper->SetNull(true);
    setter->Finalize();
    std::memcpy(&stored, targetHolder->GetBuffer(), sizeof(stored));
    EXPECT_EQ(2.5, stored);
    EXPECT_TRUE(targetHolder->IsNull());

    // Only a holder of the wrapped shape can be bound.
    AutoPtr<SqlTypeMetadata> integer = Describe(4);
    AutoPtr<SqlData> wrongShape = m_factory.CreateNewSqlData(*integer);
    // The target must have the holder type the wrapper was made for. An integer holder does not
    // fit a wrapper for double values and is refused with an exception.
    EXPECT_THROW(setter->SetWrappedSqlData(*wrongShape), std::runtime_error);

    // The previous Finalize released its target and the refused holder was not bound, so there is
    // nothing to finalize and the assertion ends the process. The death test runs the statement in
    // a child process, which leaves the test itself running.
    EXPECT_DEATH(setter->Finalize(), "this->m_wrapped");
}

// Unlike the fixed wrapper, this one passes buffer calls straight to the target while bound, so
// data is written in place and needs no copy at the end.
TEST_F(SqlDataTest, VariableWrapperWritesIntoTheTarget)
{
    AutoPtr<SqlTypeMetadata> source = Describe(-1);
    AutoPtr<SqlTypeMetadata> target = Describe(12);
    // Both lengths are set before the holders are created because they determine the initial
    // capacity. With 16 bytes, the later request for 300 is sure to need growth.
    source->SetLength(16);
    target->SetLength(16);
    AutoPtr<SqlData> targetHolder = m_factory.CreateNewSqlData(*target);
    SqlVarLengthOwnedType& targetOwned = dynamic_cast<SqlVarLengthOwnedType&>(*targetHolder);
    AutoPtr<SqlData> wrapperHolder;
    SqlDataFactory::WrappedSqlDataSetter* setter =
        m_factory.CreateWrapperForStandardEquivalentTypes(*source, *target, wrapperHolder);
    ASSERT_NE(nullptr, setter);
    SqlVarLengthOwnedType& wrapper = dynamic_cast<SqlVarLengthOwnedType&>(*wrapperHolder);
    // Remembered so that the test can tell when the wrapper is back on its own buffer after
    // Finalize.
    unsigned char* const ownBuffer = wrapper.GetBuffer();

    // Without a bound target there is nothing to resize, so the call asserts and does not fall
    // back to the wrapper's own buffer.
    EXPECT_TRUE(FailsAssertion([&] { wrapper.SetLength(3); }, "this->m_wrapped"));

    setter->SetWrappedSqlData(*targetHolder);
    EXPECT_EQ(targetHolder->GetBuffer(), wrapper.GetBuffer());
    EXPECT_EQ(0u, wrapper.GetLength());

    // Growth happens in the target, which may move its buffer. The wrapper has to report the new
    // address, and a pointer fetched before this call must not be used again.
    wrapper.SetLength(300);
    EXPECT_EQ(300u, targetHolder->GetLength());
    EXPECT_EQ(300u, wrapper.GetLength());
    EXPECT_GE(targetOwned.GetCapacity(), 300u);
    EXPECT_EQ(targetHolder->GetBuffer(), wrapper.GetBuffer());
    Fill(wrapper, 300, 9);

    // The 300 bytes are already in the target, so a NULL cannot hold them back. Finalize sets the
    // flag and leaves contents and length as they are.
    wrapper.SetNull(true);
    setter->Finalize();
    EXPECT_TRUE(Holds(*targetHolder, 300, 9));
    EXPECT_EQ(300u, targetHolder->GetLength());
    EXPECT_TRUE(targetHolder->IsNull());
    EXPECT_EQ(ownBuffer, wrapper.GetBuffer());
    EXPECT_EQ(0u, wrapper.GetLength());

    // Replacing and taking go to the target as well.
    wrapper.SetNull(false);
    // The wrapper's null flag was cleared before this second binding, so the Finalize that ends it
    // marks the target as not null again.
    setter->SetWrappedSqlData(*targetHolder);
    AutoArrayPtr<unsigned char> replacement(4);
    unsigned char* const array = replacement.Get();
    wrapper.SetBuffer(std::move(replacement), 4);
    EXPECT_EQ(array, targetHolder->GetBuffer());
    EXPECT_EQ(array, wrapper.GetBuffer());
    EXPECT_EQ(4u, targetHolder->GetLength());
    // The array put in through the wrapper comes back out of the target at the same address, and
    // both then report no buffer.
    AutoArrayPtr<unsigned char> taken = wrapper.TakeBuffer();
    EXPECT_EQ(array, taken.Get());
    EXPECT_EQ(nullptr, targetHolder->GetBuffer());
    EXPECT_EQ(nullptr, wrapper.GetBuffer());
    // Finalize also works when the target has been left without a buffer: it passes on the cleared
    // null flag and returns the wrapper to its own buffer.
    setter->Finalize();
    EXPECT_FALSE(targetHolder->IsNull());
    EXPECT_EQ(ownBuffer, wrapper.GetBuffer());
}
