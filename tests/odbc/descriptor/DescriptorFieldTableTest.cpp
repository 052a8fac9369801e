// Every descriptor field on every descriptor kind, read and set through the ODBC descriptor
// functions, against the field table: supported read-write, read-only, or not supported.
#include "DescriptorTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace DescTest;

namespace {

// Compares the ODBC descriptor calls with a table of who may read and set which field, then tests
// the rules behind them: matching types, record numbers, the header and the type-code helpers. For
// each table row and descriptor kind, the kind selects its access column and picks its descriptor
// from the fixture, and ValidValue supplies what to set. The get and the set run on separate fresh
// fixtures with record 1 bound, so one field cannot disturb the next. Later tests work on their
// own fixtures, or directly on records and headers.
enum Access
{
    // Both the get and the set must succeed.
    RW,
    // The get succeeds, while the set is refused with the read-only state of the kind.
    RO,
    // Get and set are both refused. The state is HY091, except that an IRD answers a set with its
    // own HY016.
    NO
};

struct FieldRow
{
    // Written as a plain number where the row does not use a header name for the field.
    SQLSMALLINT m_id;
    // One column serves both the ARD and the APD, so a field that differed between the two could
    // not be expressed here.
    Access m_app;
    Access m_ipd;
    Access m_ird;
};

// The field table: application descriptors, IPD, IRD.
const FieldRow s_fields[] = {
    {SQL_DESC_CONCISE_TYPE, RW, RW, RO},
    {SQL_COLUMN_LENGTH, NO, NO, RO},
    {SQL_COLUMN_PRECISION, NO, NO, RO},
    {SQL_COLUMN_SCALE, NO, NO, RO},
    {SQL_DESC_DISPLAY_SIZE, NO, NO, RO},
    {SQL_DESC_UNSIGNED, NO, RO, RO},
    {SQL_DESC_FIXED_PREC_SCALE, NO, RO, RO},
    {SQL_DESC_UPDATABLE, NO, NO, RO},
    {SQL_DESC_AUTO_UNIQUE_VALUE, NO, NO, RO},
    {SQL_DESC_CASE_SENSITIVE, NO, RO, RO},
    {SQL_DESC_SEARCHABLE, NO, NO, RO},
    {SQL_DESC_TYPE_NAME, NO, RO, RO},
    {SQL_DESC_TABLE_NAME, NO, NO, RO},
    {SQL_DESC_SCHEMA_NAME, NO, NO, RO},
    {SQL_DESC_CATALOG_NAME, NO, NO, RO},
    {SQL_DESC_LABEL, NO, NO, RO},
    {SQL_DESC_ARRAY_SIZE, RW, NO, NO},
    {SQL_DESC_ARRAY_STATUS_PTR, RW, RW, RW},
    {SQL_DESC_BASE_COLUMN_NAME, NO, NO, RO},
    {SQL_DESC_BASE_TABLE_NAME, NO, NO, RO},
    {SQL_DESC_BIND_OFFSET_PTR, RW, NO, NO},
    {SQL_DESC_BIND_TYPE, RW, NO, NO},
    {SQL_DESC_DATETIME_INTERVAL_PRECISION, RW, RW, RO},
    {SQL_DESC_LITERAL_PREFIX, NO, NO, RO},
    {SQL_DESC_LITERAL_SUFFIX, NO, NO, RO},
    {SQL_DESC_LOCAL_TYPE_NAME, NO, RO, RO},
    {SQL_DESC_MAXIMUM_SCALE, NO, NO, NO},
    {SQL_DESC_MINIMUM_SCALE, NO, NO, NO},
    {SQL_DESC_NUM_PREC_RADIX, RO, RO, RO},
    {SQL_DESC_PARAMETER_TYPE, NO, RW, NO},
    {SQL_DESC_ROWS_PROCESSED_PTR, NO, RW, RW},
    {35 /* SQL_DESC_ROWVER */, NO, NO, NO},
    {36 /* SQL_DESC_MIME_TYPE */, NO, NO, NO},
    {SQL_DESC_COUNT, RW, RW, RO},
    {SQL_DESC_TYPE, RW, RW, RO},
    {SQL_DESC_LENGTH, RW, RW, RO},
    {SQL_DESC_OCTET_LENGTH_PTR, RW, NO, NO},
    {SQL_DESC_PRECISION, RW, RW, RO},
    {SQL_DESC_SCALE, RW, RW, RO},
    {SQL_DESC_DATETIME_INTERVAL_CODE, RW, RW, RO},
    {SQL_DESC_NULLABLE, NO, RO, RO},
    {SQL_DESC_INDICATOR_PTR, RW, NO, NO},
    {SQL_DESC_DATA_PTR, RW, NO, NO},
    {SQL_DESC_NAME, NO, RW, RO},
    {SQL_DESC_UNNAMED, NO, RW, RO},
    {SQL_DESC_OCTET_LENGTH, RW, RW, RO},
    {1015, NO, NO, NO},
    {1016, NO, NO, NO},
    {1017, NO, NO, NO},
    {1018, NO, NO, NO},
    {1019, NO, NO, NO},
    {1020, NO, NO, NO},
    {1026, NO, NO, NO},
    {1027, NO, NO, NO},
    {1028, NO, NO, NO},
    {SQL_DESC_ALLOC_TYPE, RO, RO, RO},
    {16385, NO, NO, RO},
    {16386, RW, RO, RO},
    {16387, NO, RO, RO},
};

// Ends in 0 because the table test passes SQL_NTS as the length.
SQLWCHAR s_name[] = {'P', '1', 0};
// Its address serves for all pointer fields.
char s_buffer[64];

// A value the field accepts, as the application passes it to SQLSetDescField.
SQLPOINTER ValidValue(SQLSMALLINT in_field)
{
    // Integers are passed in the pointer argument itself; only the name and the pointer fields
    // pass a real address.
    switch (in_field)
    {
        case SQL_DESC_CONCISE_TYPE:
        case SQL_DESC_TYPE: return reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(SQL_INTEGER));
        case SQL_DESC_COUNT:
        case SQL_DESC_PARAMETER_TYPE:
        case SQL_DESC_UNNAMED:
        // 1 has to be valid for all four fields: it is one record, SQL_PARAM_INPUT, SQL_UNNAMED
        // and an array of one row.
        case SQL_DESC_ARRAY_SIZE: return reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(1));
        case SQL_DESC_LENGTH: return reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(10));
        case SQL_DESC_OCTET_LENGTH: return reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(4));
        case SQL_DESC_NUM_PREC_RADIX: return reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(10));
        case SQL_DESC_NAME: return s_name;
        case SQL_DESC_ARRAY_STATUS_PTR:
        case SQL_DESC_BIND_OFFSET_PTR:
        case SQL_DESC_ROWS_PROCESSED_PTR:
        case SQL_DESC_OCTET_LENGTH_PTR:
        case SQL_DESC_INDICATOR_PTR:
        case SQL_DESC_DATA_PTR: return s_buffer;
        // Null doubles as the integer 0, which the writable fields not listed above accept, such
        // as precision, scale and bind type. For fields that refuse the set, the value makes no
        // difference.
        default: return nullptr;
    }
}

struct Kind
{
    const char* m_name;
    // A pointer to member that names the column of the table for this kind, so that one loop can
    // serve all four.
    Access FieldRow::*m_access;
    // A function and not a stored descriptor, because a new fixture is built for each check.
    Descriptor* (*m_pick)(Descriptors&);
    // An IRD refuses changes with HY016; the other kinds report a read-only field as HY091, the
    // same state as for an unsupported one.
    const char* m_readOnlyState;
};

const Kind s_kinds[] = {
    {"ARD", &FieldRow::m_app, [](Descriptors& d) -> Descriptor* { return d.m_ard.get(); }, "HY091"},
    {"APD", &FieldRow::m_app, [](Descriptors& d) -> Descriptor* { return d.m_apd.get(); }, "HY091"},
    {"IPD", &FieldRow::m_ipd, [](Descriptors& d) -> Descriptor* { return d.m_ipd.get(); }, "HY091"},
    {"IRD", &FieldRow::m_ird, [](Descriptors& d) -> Descriptor* { return d.m_ird.get(); }, "HY016"},
};

// One bound record 1 on every kind.
void BindRecordOne(Descriptors& io_d)
{
    // Static, because the descriptors keep the addresses after this function has returned.
    static SQLINTEGER value = 0;
    static SQLLEN indicator = 0;
    io_d.m_ard->SqlBindCol(1, SQL_C_LONG, 4, &value, &indicator, &indicator);
    io_d.m_apd->SqlBindCol(1, SQL_C_LONG, 4, &value, &indicator, &indicator);
    // A failed assertion leaves only this helper, not the test that called it; the IRD would then
    // stay without columns.
    ASSERT_EQ(SQL_SUCCESS, io_d.m_ipd->SQLSetDescFieldW(1, SQL_DESC_CONCISE_TYPE,
        reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(SQL_INTEGER)), 0));
    io_d.PopulateIrd({SQL_VARCHAR});
}

} // namespace

// A new field or a changed access is tested by editing its table row; the loop itself has no list
// of fields, apart from one exception on the IPD.
TEST(DescriptorFieldTable, EveryFieldOnEveryKind)
{
    for (const FieldRow& row : s_fields)
    {
        for (const Kind& kind : s_kinds)
        {
            // Reads the access of this row in the column the kind points to.
            Access access = row.*kind.m_access;
            SCOPED_TRACE(std::string(kind.m_name) + " field " + std::to_string(row.m_id));
            {
                // The get has a fixture of its own, so it sees the bound record before anything
                // was set.
                Descriptors d;
                BindRecordOne(d);
                Descriptor& desc = *kind.m_pick(d);
                // One buffer for all fields, numbers, pointers and strings alike, large enough
                // that no string is cut, since a cut one would give SQL_SUCCESS_WITH_INFO and fail
                // the check.
                unsigned char out[512] = {0};
                SQLINTEGER length = 0;
                // Record 1 is passed for header fields too, so these must accept a record number
                // other than 0.
                SQLRETURN rc = desc.SQLGetDescFieldW(1, row.m_id, out, sizeof(out), &length);
                if (NO == access)
                {
                    EXPECT_EQ(SQL_ERROR, rc) << "get";
                    EXPECT_EQ("HY091", FirstState(desc)) << "get";
                }
                else
                {
                    EXPECT_EQ(SQL_SUCCESS, rc) << "get " << FirstState(desc);
                }
            }
            {
                Descriptors d;
                BindRecordOne(d);
                Descriptor& desc = *kind.m_pick(d);
                // SQL_NTS matters for the name, which has no other length given.
                SQLRETURN rc = desc.SQLSetDescFieldW(1, row.m_id, ValidValue(row.m_id), SQL_NTS);
                // The IPD takes SQL_DESC_DATA_PTR only to run the consistency check.
                bool ipdDataPtr = (std::string("IPD") == kind.m_name) && (SQL_DESC_DATA_PTR == row.m_id);
                // The table says that the IPD does not support the data pointer, and reading it
                // does fail; setting it succeeds all the same.
                if ((RW == access) || ipdDataPtr)
                {
                    EXPECT_EQ(SQL_SUCCESS, rc) << "set " << FirstState(desc);
                }
                else
                {
                    EXPECT_EQ(SQL_ERROR, rc) << "set";
                    // An IRD gives its read-only state even for fields it does not support. On the
                    // other kinds both branches yield HY091.
                    EXPECT_EQ((RO == access || std::string("IRD") == kind.m_name) ? kind.m_readOnlyState : "HY091",
                        FirstState(desc)) << "set";
                }
            }
        }
    }
}

// A set value reads back the same through SQLGetDescField.
TEST(DescriptorFieldTable, SetValuesReadBack)
{
    // One fixture for all cases, which is possible because no case depends on a field that another
    // one sets.
    Descriptors d;
    BindRecordOne(d);
    struct Case
    {
        Descriptor* m_desc;
        SQLSMALLINT m_field;
        SQLLEN m_value;
        // The number of bytes the get must report; it also decides how the value is decoded below.
        int m_width;
    };
    const Case cases[] = {
        {d.m_ard.get(), SQL_DESC_ARRAY_SIZE, 7, sizeof(SQLULEN)},
        {d.m_ard.get(), SQL_DESC_BIND_TYPE, 24, 4},
        {d.m_ard.get(), SQL_DESC_PRECISION, 5, 2},
        {d.m_ard.get(), SQL_DESC_OCTET_LENGTH, 11, sizeof(SQLLEN)},
        {d.m_ipd.get(), SQL_DESC_PARAMETER_TYPE, SQL_PARAM_OUTPUT, 2},
        {d.m_ipd.get(), SQL_DESC_SCALE, 3, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_field);
        ASSERT_EQ(SQL_SUCCESS, c.m_desc->SQLSetDescFieldW(1, c.m_field, reinterpret_cast<SQLPOINTER>(c.m_value), 0));
        // Wide enough for all the cases. A narrower field fills just the first bytes.
        SQLLEN out = 0;
        SQLINTEGER length = 0;
        ASSERT_EQ(SQL_SUCCESS, c.m_desc->SQLGetDescFieldW(1, c.m_field, &out, sizeof(out), &length));
        EXPECT_EQ(c.m_width, length);
        // Reads the first bytes with the reported width. Taking the whole SQLLEN for a 2-byte
        // field would give the wrong number on a big-endian machine.
        SQLLEN value = (2 == length) ? static_cast<SQLLEN>(*reinterpret_cast<SQLSMALLINT*>(&out))
            : (4 == length)          ? static_cast<SQLLEN>(*reinterpret_cast<SQLUINTEGER*>(&out))
                                     : out;
        EXPECT_EQ(c.m_value, value);
    }
}

// The consistency rules of the type fields: HY021 where the type, subcode or concise type do
// not fit, HY104 for an impossible precision, on every kind that takes types.
TEST(DescriptorConsistency, TypeFieldsAndSubcodes)
{
    struct Case
    {
        const char* m_name;
        // Field and value pairs, applied to record 1 in this order; the subcode has to come before
        // the type that needs it.
        std::vector<std::pair<SQLSMALLINT, SQLLEN>> m_sets;
        // Compared with the last set alone; the results of earlier ones are overwritten.
        SQLRETURN m_lastResult;
        const char* m_state;
        // This and the next field are compared when the last set succeeds, so failing cases leave
        // them at 0.
        SQLSMALLINT m_conciseAfter;
        SQLSMALLINT m_typeAfter;
    };
    // The same kind of subcode number is read according to the type that follows it: 3 with
    // SQL_DATETIME makes a timestamp, and 13 with SQL_INTERVAL makes minute to second.
    const Case cases[] = {
        {"datetime type without subcode", {{SQL_DESC_TYPE, SQL_DATETIME}}, SQL_ERROR, "HY021", 0, 0},
        {"interval type without subcode", {{SQL_DESC_TYPE, SQL_INTERVAL}}, SQL_ERROR, "HY021", 0, 0},
        {"subcode then datetime type", {{SQL_DESC_DATETIME_INTERVAL_CODE, 3}, {SQL_DESC_TYPE, SQL_DATETIME}},
            SQL_SUCCESS, "", SQL_TYPE_TIMESTAMP, SQL_DATETIME},
        {"subcode then interval type", {{SQL_DESC_DATETIME_INTERVAL_CODE, 13}, {SQL_DESC_TYPE, SQL_INTERVAL}},
            SQL_SUCCESS, "", SQL_INTERVAL_MINUTE_TO_SECOND, SQL_INTERVAL},
        {"concise datetime sets verbose type", {{SQL_DESC_CONCISE_TYPE, SQL_TYPE_DATE}}, SQL_SUCCESS, "",
            SQL_TYPE_DATE, SQL_DATETIME},
        {"unknown concise type", {{SQL_DESC_CONCISE_TYPE, 12345}}, SQL_ERROR, "HY021", 0, 0},
        {"unknown verbose type", {{SQL_DESC_TYPE, 12345}}, SQL_ERROR, "HY021", 0, 0},
    };
    for (const Case& c : cases)
    {
        // 0 runs the case on an ARD and 1 on an IPD, since both take types and must follow the
        // same rules.
        for (int kind = 0; kind < 2; ++kind)
        {
            SCOPED_TRACE(std::string(c.m_name) + (kind ? " IPD" : " ARD"));
            Descriptors d;
            // The casts give both branches the common base type that the conditional operator
            // needs.
            Descriptor& desc = kind ? static_cast<Descriptor&>(*d.m_ipd) : static_cast<Descriptor&>(*d.m_ard);
            SQLRETURN rc = SQL_SUCCESS;
            for (const auto& set : c.m_sets)
            {
                rc = desc.SQLSetDescFieldW(1, set.first, reinterpret_cast<SQLPOINTER>(set.second), 0);
            }
            EXPECT_EQ(c.m_lastResult, rc);
            // An empty state is expected on success, so a stray diagnostic record fails the case
            // too.
            EXPECT_EQ(c.m_state, FirstState(desc));
            if (SQL_SUCCESS == rc)
            {
                SQLSMALLINT concise = 0;
                SQLSMALLINT type = 0;
                EXPECT_EQ(SQL_SUCCESS, desc.SQLGetDescFieldW(1, SQL_DESC_CONCISE_TYPE, &concise, 0, nullptr));
                EXPECT_EQ(SQL_SUCCESS, desc.SQLGetDescFieldW(1, SQL_DESC_TYPE, &type, 0, nullptr));
                EXPECT_EQ(c.m_conciseAfter, concise);
                EXPECT_EQ(c.m_typeAfter, type);
            }
        }
    }
}

// SQLSetDescRec with type 9 and subtype 3 makes a timestamp record; an impossible NUMERIC
// precision refuses the data pointer with HY104 and keeps the old one.
TEST(DescriptorConsistency, SetDescRecAndDataPointerCheck)
{
    Descriptors d;
    char buffer[16];
    SQLLEN indicator = 0;
    // Creates record 2 while record 1 has not been set, which is why the count is 2 below.
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLSetDescRec(2, SQL_DATETIME, 3, 16, 0, 0, buffer, &indicator, &indicator));
    SQLSMALLINT concise = 0;
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLGetDescFieldW(2, SQL_DESC_CONCISE_TYPE, &concise, 0, nullptr));
    EXPECT_EQ(SQL_C_TYPE_TIMESTAMP, concise);
    SQLSMALLINT count = 0;
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLGetDescFieldW(0, SQL_DESC_COUNT, &count, 0, nullptr));
    EXPECT_EQ(2, count);

    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLSetDescFieldW(1, SQL_DESC_CONCISE_TYPE,
        reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(SQL_C_NUMERIC)), 0));
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLSetDescFieldW(1, SQL_DESC_DATA_PTR, buffer, 0));
    // An impossible precision is accepted at this point. The consistency check waits until the
    // data pointer is set, but the change already unbinds the record.
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLSetDescFieldW(1, SQL_DESC_PRECISION,
        reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(-1)), 0));
    // One byte further than the earlier pointer, so that the two could be told apart if either
    // were still stored.
    EXPECT_EQ(SQL_ERROR, d.m_ard->SQLSetDescFieldW(1, SQL_DESC_DATA_PTR, buffer + 1, 0));
    EXPECT_EQ("HY104", FirstState(*d.m_ard));
    SQLPOINTER data = nullptr;
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLGetDescFieldW(1, SQL_DESC_DATA_PTR, &data, 0, nullptr));
    EXPECT_EQ(nullptr, data) << "a type change unbinds, the refused pointer is not stored";
}

// Header and record-number rules of the descriptor functions.
TEST(DescriptorFunctions, RecordNumbersHeaderAndNoData)
{
    Descriptors d;
    // The record number is checked even though the count is a header field, to which it does not
    // apply.
    EXPECT_EQ(SQL_ERROR, d.m_ard->SQLSetDescFieldW(-1, SQL_DESC_COUNT, nullptr, 0));
    EXPECT_EQ("07009", FirstState(*d.m_ard));
    // Exactly one record: a refusal must not be reported twice.
    EXPECT_EQ(1, d.m_ard->GetDiagManager().GetNumberOfRecords());

    SQLUINTEGER bindType = 99;
    SQLINTEGER length = 0;
    // A null value pointer is allowed and still gives the length, so a caller can ask for the size
    // first.
    EXPECT_EQ(SQL_SUCCESS, d.m_ard->SQLGetDescFieldW(0, SQL_DESC_BIND_TYPE, nullptr, 0, &length));
    EXPECT_EQ(4, length);
    // The variable starts at 99, so the 0 checked next must come from the call.
    EXPECT_EQ(SQL_SUCCESS, d.m_ard->SQLGetDescFieldW(0, SQL_DESC_BIND_TYPE, &bindType, 0, &length));
    EXPECT_EQ(0u, bindType);
    EXPECT_EQ(0, d.m_ard->GetDiagManager().GetNumberOfRecords()) << "each call starts without records";

    // A fresh ARD: count 0, array size 1, a bookmark record; a fresh APD has none.
    SQLSMALLINT count = -1;
    SQLULEN arraySize = 0;
    EXPECT_EQ(SQL_SUCCESS, d.m_ard->SQLGetDescFieldW(0, SQL_DESC_COUNT, &count, 0, nullptr));
    EXPECT_EQ(0, count);
    EXPECT_EQ(SQL_SUCCESS, d.m_ard->SQLGetDescFieldW(0, SQL_DESC_ARRAY_SIZE, &arraySize, 0, nullptr));
    EXPECT_EQ(1u, arraySize);
    SQLSMALLINT type = 0;
    // Record 0 is the bookmark record: reading its type works on the ARD and gives 07009 on the
    // APD.
    EXPECT_EQ(SQL_SUCCESS, d.m_ard->SQLGetDescFieldW(0, SQL_DESC_TYPE, &type, 0, nullptr));
    EXPECT_EQ(SQL_ERROR, d.m_apd->SQLGetDescFieldW(0, SQL_DESC_TYPE, &type, 0, nullptr));
    EXPECT_EQ("07009", FirstState(*d.m_apd));

    // Column 3 alone: count 3, record 2 reads the default record, record 4 is no data.
    SQLINTEGER value = 0;
    d.m_ard->SqlBindCol(3, SQL_C_LONG, 4, &value, nullptr, nullptr);
    EXPECT_EQ(SQL_SUCCESS, d.m_ard->SQLGetDescFieldW(0, SQL_DESC_COUNT, &count, 0, nullptr));
    EXPECT_EQ(3, count);
    EXPECT_EQ(SQL_SUCCESS, d.m_ard->SQLGetDescFieldW(2, SQL_DESC_TYPE, &type, 0, nullptr));
    // Record 2 was not bound but lies below the count of 3, so it answers with defaults and is no
    // error.
    EXPECT_EQ(SQL_C_DEFAULT, type);
    EXPECT_EQ(SQL_NO_DATA, d.m_ard->SQLGetDescFieldW(4, SQL_DESC_TYPE, &type, 0, nullptr));
    // SQL_NO_DATA is no error either, so it must leave no diagnostic record.
    EXPECT_EQ(0, d.m_ard->GetDiagManager().GetNumberOfRecords());
    // The outputs that are not wanted may be null, also when there is no record to describe.
    EXPECT_EQ(SQL_NO_DATA, d.m_ard->SQLGetDescRecW(4, nullptr, 0, nullptr, &type, nullptr, nullptr, nullptr, nullptr, nullptr));

    // The IPD reports a record beyond its table as 07009, not as no data.
    EXPECT_EQ(SQL_ERROR, d.m_ipd->SQLGetDescFieldW(7, SQL_DESC_TYPE, &type, 0, nullptr));
    EXPECT_EQ("07009", FirstState(*d.m_ipd));
    // The application can mark a parameter as unnamed, as the field table test does, but not as
    // named; that value is refused with HY092.
    EXPECT_EQ(SQL_ERROR, d.m_ipd->SQLSetDescFieldW(1, SQL_DESC_UNNAMED, reinterpret_cast<SQLPOINTER>(SQL_NAMED), 0));
    EXPECT_EQ("HY092", FirstState(*d.m_ipd));
}

// The header record itself: lengths, the count rule and the allocation type.
TEST(DescriptorHeaderTest, FieldsAndRefusals)
{
    // Used without a descriptor around it, so refusals arrive as exceptions and not as return
    // codes.
    DescriptorHeader header;
    SQLINTEGER length = 0;
    // With a null value pointer the header reports the size alone: 2 bytes for the count.
    header.GetField(SQL_DESC_COUNT, nullptr, &length);
    EXPECT_EQ(2, length);
    header.GetField(SQL_DESC_ARRAY_SIZE, nullptr, &length);
    EXPECT_EQ(static_cast<SQLINTEGER>(sizeof(SQLULEN)), length);

    std::int16_t count = -1;
    try
    {
        // At this level the value is passed by address, unlike in SQLSetDescField, where an
        // integer travels in the pointer itself.
        header.SetField(SQL_DESC_COUNT, &count);
        ADD_FAILURE() << "a negative count is refused";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(DIAG_INVALID_DSCPTR_INDEX, e.GetStateKey());
    }
    // A refused value must leave the stored count as it was.
    EXPECT_EQ(0, header.m_count);
    count = 0;
    // 0 is the lowest count accepted, so the refusal above starts at -1.
    header.SetField(SQL_DESC_COUNT, &count);
    std::int16_t allocType = SQL_DESC_ALLOC_USER;
    // The allocation type cannot be set even to a valid value; the header keeps
    // SQL_DESC_ALLOC_AUTO.
    EXPECT_THROW(header.SetField(SQL_DESC_ALLOC_TYPE, &allocType), ErrorException);
    EXPECT_EQ(SQL_DESC_ALLOC_AUTO, header.m_allocType);
}

// The type-code helpers, including the ODBC 2 codes.
TEST(DescriptorHelperTest, TypeCodes)
{
    EXPECT_EQ(2, DescriptorHelper::GetIntervalCodeFromConciseType(SQL_TIME));
    // In the ODBC headers SQL_TIME and SQL_INTERVAL are the same number, 10. As a concise type it
    // has to be taken as the old time code, hence datetime and not interval.
    EXPECT_EQ(SQL_DATETIME, DescriptorHelper::GetDescTypeFromConciseType(SQL_TIME));
    EXPECT_EQ(SQL_INTERVAL, DescriptorHelper::GetDescTypeFromConciseType(SQL_INTERVAL_DAY));
    // A type outside the datetime and interval groups is its own verbose type.
    EXPECT_EQ(SQL_INTEGER, DescriptorHelper::GetDescTypeFromConciseType(SQL_INTEGER));
    // The translation works in both directions: ODBC 2 gets the old code, later versions get the
    // new one, and a code that already fits comes back unchanged.
    EXPECT_EQ(SQL_TIMESTAMP, DescriptorHelper::AdaptConciseTypeWithOdbcVersion(SQL_TYPE_TIMESTAMP, SQL_OV_ODBC2));
    EXPECT_EQ(SQL_TYPE_TIMESTAMP, DescriptorHelper::AdaptConciseTypeWithOdbcVersion(SQL_TIMESTAMP, SQL_OV_ODBC3_80));
    EXPECT_EQ(SQL_TYPE_TIMESTAMP, DescriptorHelper::AdaptConciseTypeWithOdbcVersion(SQL_TYPE_TIMESTAMP, SQL_OV_ODBC3));
    // An unknown version is refused even for a type that needs no translation.
    EXPECT_THROW(DescriptorHelper::AdaptConciseTypeWithOdbcVersion(SQL_INTEGER, 4), ErrorException);
    EXPECT_EQ(SQL_INTERVAL_MINUTE_TO_SECOND, DescriptorHelper::GetConciseTypeForIntervalSubcode(13));
    // 13 is the last interval subcode, so 14 is the first one past the end. Datetime subcodes
    // start at 1, which makes 0 invalid below.
    EXPECT_THROW(DescriptorHelper::GetConciseTypeForIntervalSubcode(14), ErrorException);
    EXPECT_THROW(DescriptorHelper::GetConciseTypeForDatetimeSubcode(0), ErrorException);
    // Without the connection's type utilities this field counts as custom; with them, as checked
    // next, it resolves to a 32-bit unsigned number.
    EXPECT_EQ(DESC_FIELD_CUSTOM, DescriptorHelper::GetStandardFieldType(SQL_DESC_MAXIMUM_SCALE));
    Descriptors d;
    EXPECT_EQ(DESC_FIELD_UINT32,
        DescriptorHelper::GetFieldType(SQL_DESC_MAXIMUM_SCALE, d.m_connection.GetSqlDataTypeUtilities()));
    EXPECT_TRUE(DescriptorHelper::IsStringField(SQL_DESC_NAME));
    EXPECT_FALSE(DescriptorHelper::IsStringField(SQL_DESC_COUNT));
}

// The record-level rules below the descriptor functions: the radix values, and a consistency
// check that runs again only after a type-associated change.
TEST(DescriptorConsistency, RecordRadixAndCheckOnlyAfterChange)
{
    Descriptors d;
    SQLINTEGER value = 0;
    d.m_ard->SqlBindCol(1, SQL_C_LONG, 4, &value, nullptr, nullptr);
    // The descriptor owns the record, so the pointer is good only while the record exists.
    AppDescriptorRecord* record = d.m_ard->GetRecord(1);
    // The three radix values that are accepted; 8 below stands for the rest.
    for (std::int32_t radix : {0, 2, 10})
    {
        EXPECT_NO_THROW(record->SetField(nullptr, SQL_DESC_NUM_PREC_RADIX, &radix, 0));
    }
    std::int32_t eight = 8;
    EXPECT_THROW(record->SetField(nullptr, SQL_DESC_NUM_PREC_RADIX, &eight, 0), ErrorException);
    std::int32_t radix = 0;
    record->GetField(nullptr, SQL_DESC_NUM_PREC_RADIX, &radix, 0, nullptr, false);
    // The last value accepted in the loop was 10, and the refused 8 must not have replaced it.
    EXPECT_EQ(10, radix);

    // Setting the data pointer runs the consistency check and marks the record as checked.
    record->SetField(nullptr, SQL_DESC_DATA_PTR, &value, 0);
    EXPECT_TRUE(record->IsConsistencyChecked());
    // Taken from the record, so that setting it again is no change whatever the default precision
    // is.
    std::int16_t precision = record->GetSqlCData().GetMetadata()->GetPrecision();
    record->SetField(nullptr, SQL_DESC_PRECISION, &precision, 0);
    EXPECT_TRUE(record->IsConsistencyChecked()) << "the same precision is no change";
    ++precision;
    record->SetField(nullptr, SQL_DESC_PRECISION, &precision, 0);
    // A real change of the precision clears the mark, and it stays cleared until the data pointer
    // is set again.
    EXPECT_FALSE(record->IsConsistencyChecked());
    record->SetField(nullptr, SQL_DESC_DATA_PTR, &value, 0);
    EXPECT_TRUE(record->IsConsistencyChecked());
    EXPECT_EQ(static_cast<void*>(&value), record->GetDataPtr());
}
