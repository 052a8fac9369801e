// Application descriptors (counts, unbinding, change counters, implicit and explicit
// descriptors), descriptor copies, and the IRD and IPD views.
#include "DescriptorTestSupport.h"

#include "DSI/IQueryExecutor.h"
#include "DSI/IParameterSource.h"
#include "Descriptor/ExecuteParamSource.h"
#include "Descriptor/IDescriptorListener.h"

#include "Support/EncodingInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <vector>

using namespace DescTest;

namespace {

// Checks ODBC application descriptors, the IRD and the IPD through their own methods and the SQL
// descriptor calls, comparing return codes, SQLSTATEs and stored state. Tests build their own
// Descriptors fixture, so bindings do not pass from one to the next; the static driver manager
// encoding is the exception, and the test that changes it puts it back. FakeStatement takes the
// statement's part as a listener of explicit descriptors. DescribingExecutor takes the data
// store's part: the IPD calls it during a populate or update pass, and it calls back to register
// or look up parameters.
SQLSMALLINT Count(Descriptor& in_desc)
{
    // No descriptor has -1 records, so a read that fails returns a value that cannot be mistaken
    // for the 0 of an empty descriptor.
    SQLSMALLINT count = -1;
    // EXPECT and not ASSERT: a fatal assertion returns void and does not compile in a function
    // with a return value.
    EXPECT_EQ(SQL_SUCCESS, in_desc.SQLGetDescFieldW(0, SQL_DESC_COUNT, &count, 0, nullptr));
    return count;
}

// A statement's view of its ARD: the explicit descriptor in use or its implicit one.
class FakeStatement : public IDescriptorListener
{
public:
    // Neither pointer is owned. The statement starts on its implicit descriptor without
    // registering, since implicit descriptors refuse listeners.
    explicit FakeStatement(AppDescriptor* in_implicit) : m_implicit(in_implicit), m_current(in_implicit) {}

    // Expects an explicit descriptor. Registration comes first: if it throws, as it does for an
    // implicit descriptor, m_current still names the one in use before.
    void Use(AppDescriptor* in_descriptor)
    {
        in_descriptor->RegisterListener(this);
        m_current = in_descriptor;
    }

    // Reached when an explicit descriptor is destroyed. The comparison ignores a notice about a
    // descriptor that this statement is not using.
    void DropDescriptor(Descriptor* in_descriptor) override
    {
        if (in_descriptor == m_current)
        {
            // Must come before the assignment below, which would otherwise send the call to the
            // implicit descriptor. It also means that a listener removes itself while the
            // descriptor is still giving notice, which the descriptor has to tolerate.
            m_current->UnregisterListener(this);
            m_current = m_implicit;
        }
    }

    // The fallback has to outlive this object, because it becomes current again when the explicit
    // descriptor goes.
    AppDescriptor* m_implicit;
    AppDescriptor* m_current;
};

} // namespace

// After a record is dropped the count is the highest record number still bound, not the number of
// bindings: of {1, 3}, dropping 3 gives 1, but dropping 1 leaves 3.
TEST(AppDescriptorRecords, UnbindingAndCount)
{
    struct Case
    {
        const char* m_name;
        std::vector<std::uint16_t> m_bound;
        // May name a column that was not bound; dropping 5 when only 1 is bound changes nothing.
        std::uint16_t m_unbind;
        SQLSMALLINT m_countAfter;
    };
    const Case cases[] = {
        {"highest of 1 and 3", {1, 3}, 3, 1},
        {"lowest of 1 and 3", {1, 3}, 1, 3},
        {"only record", {2}, 2, 0},
        {"not bound", {1}, 5, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        Descriptors d;
        SQLINTEGER value = 0;
        for (std::uint16_t column : c.m_bound)
        {
            // The columns can share one variable because nothing is fetched into it here.
            d.m_ard->SqlBindCol(column, SQL_C_LONG, 4, &value, nullptr, nullptr);
        }
        d.m_ard->DropRecord(c.m_unbind);
        EXPECT_EQ(c.m_countAfter, Count(*d.m_ard));
    }
}

// Unbinding the last column leaves the slots below it; a column bound into one of them counts,
// and unbinding every column then drops it (a fetch would otherwise still convert into it).
TEST(AppDescriptorRecords, ABindingBelowADroppedLastRecordCounts)
{
    Descriptors d;
    SQLINTEGER value = 0;
    d.m_ard->SqlBindCol(2, SQL_C_LONG, 4, &value, nullptr, nullptr);
    d.m_ard->DropRecord(2);
    // A precondition for the next step: the count has to be back at 0 so that binding column 1
    // must raise it again.
    ASSERT_EQ(0, Count(*d.m_ard));
    d.m_ard->SqlBindCol(1, SQL_C_TYPE_TIME, 6, &value, nullptr, nullptr);
    EXPECT_EQ(1, Count(*d.m_ard));
    // Setting the count to 0 is how ODBC unbinds all columns. The number travels in the pointer
    // argument itself, not behind it.
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLSetDescFieldW(0, SQL_DESC_COUNT, reinterpret_cast<SQLPOINTER>(0), 0));
    // Checked apart from the count, since a count of 0 alone would not show that the record is
    // gone.
    EXPECT_FALSE(d.m_ard->HasRecord(1));
    EXPECT_EQ(0, Count(*d.m_ard));
}

TEST(AppDescriptorRecords, LoweringTheCountUnbindsAndCountersOnlyGrow)
{
    Descriptors d;
    SQLINTEGER value = 0;
    for (std::uint16_t column = 1; column <= 3; ++column)
    {
        d.m_ard->SqlBindCol(column, SQL_C_LONG, 4, &value, nullptr, nullptr);
    }
    // Sampled after the three binds, so that any growth seen below comes from the change of the
    // count.
    std::uint64_t counter2 = d.m_ard->GetRecordChangeCounter(2);
    std::uint64_t counter1 = d.m_ard->GetRecordChangeCounter(1);
    std::uint64_t total = d.m_ard->GetChangeCounter();

    // Going from 3 to 1 drops records 2 and 3 and leaves record 1 alone, so the counters of record
    // 2 and of the whole descriptor grow while that of record 1 stands still.
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLSetDescFieldW(0, SQL_DESC_COUNT, reinterpret_cast<SQLPOINTER>(1), 0));
    EXPECT_FALSE(d.m_ard->HasRecord(2));
    EXPECT_FALSE(d.m_ard->HasRecord(3));
    // The counter can be read, and has grown, although record 2 no longer exists; someone who
    // remembered the old value can thus see that the binding went away.
    EXPECT_GT(d.m_ard->GetRecordChangeCounter(2), counter2);
    EXPECT_EQ(counter1, d.m_ard->GetRecordChangeCounter(1));
    EXPECT_GT(d.m_ard->GetChangeCounter(), total);
    // Raising the count brings no binding back. Afterwards the count is 3 while record 2 is still
    // absent, so code must ask HasRecord and not rely on the count.
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLSetDescFieldW(0, SQL_DESC_COUNT, reinterpret_cast<SQLPOINTER>(3), 0));
    EXPECT_FALSE(d.m_ard->HasRecord(2));
    EXPECT_EQ(3, Count(*d.m_ard));

    // The same octet length again moves nothing; another one, or another C type, moves both.
    total = d.m_ard->GetChangeCounter();
    counter1 = d.m_ard->GetRecordChangeCounter(1);
    // 4 is the length that SqlBindCol stored above, so this set is no change.
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLSetDescFieldW(1, SQL_DESC_OCTET_LENGTH, reinterpret_cast<SQLPOINTER>(4), 0));
    EXPECT_EQ(total, d.m_ard->GetChangeCounter());
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLSetDescFieldW(1, SQL_DESC_OCTET_LENGTH, reinterpret_cast<SQLPOINTER>(8), 0));
    EXPECT_GT(d.m_ard->GetChangeCounter(), total);
    EXPECT_GT(d.m_ard->GetRecordChangeCounter(1), counter1);
    total = d.m_ard->GetChangeCounter();
    // The cast to SQLLEN widens the type code to the size of a pointer before it is passed as one.
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLSetDescFieldW(1, SQL_DESC_CONCISE_TYPE,
        reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(SQL_C_DOUBLE)), 0));
    EXPECT_GT(d.m_ard->GetChangeCounter(), total);
    // A pointer field advances nothing.
    total = d.m_ard->GetChangeCounter();
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLSetDescFieldW(1, SQL_DESC_INDICATOR_PTR, &value, 0));
    EXPECT_EQ(total, d.m_ard->GetChangeCounter());

    // Both descriptors are alive and share one connection, so the identity has to belong to the
    // descriptor and not to the connection.
    ExplicitAppDescriptor other(nullptr, nullptr, d.m_connection);
    EXPECT_NE(d.m_ard->GetIdentity(), other.GetIdentity());
}

// Rows count from 1, so row 3 lies two steps past the first. Bound by column, data steps by the
// octet length and lengths step by sizeof(SQLLEN); bound by row, both step by the row size. The
// bind offset is added to both: 100 + 2 * 11 = 122 for the data of the last case.
TEST(AppDescriptorRecords, RowPositions)
{
    Descriptors d;
    struct Case
    {
        SQLSMALLINT m_cType;
        SQLLEN m_octetLength;
        // 0 binds by column; another value is the size of a row in bytes, as in the second case,
        // where 2 * 24 gives 48 for both offsets.
        SQLULEN m_bindType;
        SQLLEN m_bindOffset;
        SQLULEN m_row;
        SQLULEN m_dataOffset;
        SQLLEN m_lengthOffset;
    };
    // SQLLEN has 4 or 8 bytes depending on the platform, so the expected length offsets are
    // computed from its size.
    const SQLLEN L = static_cast<SQLLEN>(sizeof(SQLLEN));
    const Case cases[] = {
        {SQL_C_LONG, 4, 0, 0, 3, 8, 2 * L},
        {SQL_C_LONG, 4, 24, 0, 3, 48, 48},
        {SQL_C_CHAR, 10, 0, 0, 3, 20, 2 * L},
        {SQL_C_CHAR, 11, 0, 100, 3, 122, 100 + 2 * L},
    };
    // Smaller than most of the offsets computed below; the test compares offsets and does not read
    // at them.
    char buffer[8];
    for (const Case& c : cases)
    {
        d.m_apd->SqlBindCol(1, c.m_cType, c.m_octetLength, buffer, nullptr, nullptr);
        AppDescriptorRecord* record = d.m_apd->GetRecord(1);
        // Sets the position for one row; the two offsets read next are derived from these three
        // arguments and the octet length just bound.
        record->SetOffset(c.m_row, c.m_bindOffset, c.m_bindType);
        EXPECT_EQ(c.m_dataOffset, record->GetSqlCData().GetOffset());
        EXPECT_EQ(c.m_lengthOffset, record->GetLengthOffset());
    }
}

// Two statements share one explicit descriptor. Destroying it must send each back to its own
// implicit descriptor, not to a common one.
TEST(ExplicitDescriptors, FreeingFallsBackToImplicitDescriptors)
{
    Descriptors d;
    // A second implicit descriptor, so that the fallback of the second statement can be told from
    // that of the first.
    ImplicitAppDescriptor otherArd(nullptr, nullptr, true, d.m_context.m_lock, nullptr, d.m_connection);
    FakeStatement first(d.m_ard.get());
    FakeStatement second(&otherArd);
    EXPECT_THROW(d.m_ard->RegisterListener(&first), ErrorException) << "implicit descriptors keep no listeners";

    // Held by pointer so that the test can destroy it while both statements still use it.
    std::unique_ptr<ExplicitAppDescriptor> desc(new ExplicitAppDescriptor(nullptr, nullptr, d.m_connection));
    SQLSMALLINT allocType = 0;
    ASSERT_EQ(SQL_SUCCESS, desc->SQLGetDescFieldW(0, SQL_DESC_ALLOC_TYPE, &allocType, 0, nullptr));
    EXPECT_EQ(SQL_DESC_ALLOC_USER, allocType);
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLGetDescFieldW(0, SQL_DESC_ALLOC_TYPE, &allocType, 0, nullptr));
    EXPECT_EQ(SQL_DESC_ALLOC_AUTO, allocType);

    first.Use(desc.get());
    second.Use(desc.get());
    // The first statement is already registered through Use. A repeated registration must not
    // count twice: the total stays 2, not 3.
    desc->RegisterListener(&first);
    EXPECT_EQ(2u, desc->GetListenerCount());
    // Destruction calls DropDescriptor on both listeners, which unregister themselves during the
    // call.
    desc.reset();
    EXPECT_EQ(d.m_ard.get(), first.m_current);
    EXPECT_EQ(&otherArd, second.m_current);
}

// Copying a descriptor onto itself succeeds. An IRD is refused as a target with HY016, and as a
// source before it is populated with HY007.
TEST(CopyDescriptors, SameTargetIrdTargetAndUnpopulatedSource)
{
    Descriptors d;
    EXPECT_EQ(SQL_SUCCESS, d.m_ard->SQLCopyDesc(d.m_ard.get()));
    EXPECT_EQ(SQL_ERROR, d.m_ird->SQLCopyDesc(d.m_ard.get()));
    EXPECT_EQ("HY016", FirstState(*d.m_ird));
    EXPECT_EQ(SQL_ERROR, d.m_ard->SQLCopyDesc(d.m_ird.get()));
    // The error is found on the target, the descriptor the call was made on, although the source
    // caused it.
    EXPECT_EQ("HY007", FirstState(*d.m_ard));
}

// An IRD has no bind offset, bind type or data pointers to give. The target must therefore keep
// its own header values, while its records take the column types and come out unbound.
TEST(CopyDescriptors, IrdIntoArdCopiesCommonFieldsOnly)
{
    Descriptors d;
    d.PopulateIrd({SQL_INTEGER, SQL_DOUBLE});
    // An invented address that is compared but not dereferenced.
    SQLLEN* bindOffset = reinterpret_cast<SQLLEN*>(0x1000);
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLSetDescFieldW(0, SQL_DESC_BIND_OFFSET_PTR, bindOffset, 0));
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLSetDescFieldW(0, SQL_DESC_BIND_TYPE, reinterpret_cast<SQLPOINTER>(16), 0));
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLCopyDesc(d.m_ird.get())) << FirstState(*d.m_ard);
    EXPECT_EQ(2, Count(*d.m_ard));
    SQLSMALLINT concise = 0;
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLGetDescFieldW(2, SQL_DESC_CONCISE_TYPE, &concise, 0, nullptr));
    EXPECT_EQ(SQL_DOUBLE, concise);
    // Starts as a non-null value, so that the null read for the data pointer below shows that the
    // call wrote it.
    SQLPOINTER pointer = reinterpret_cast<SQLPOINTER>(1);
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLGetDescFieldW(0, SQL_DESC_BIND_OFFSET_PTR, &pointer, 0, nullptr));
    EXPECT_EQ(bindOffset, pointer);
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLGetDescFieldW(1, SQL_DESC_DATA_PTR, &pointer, 0, nullptr));
    EXPECT_EQ(nullptr, pointer);
    SQLUINTEGER bindType = 0;
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLGetDescFieldW(0, SQL_DESC_BIND_TYPE, &bindType, 0, nullptr));
    EXPECT_EQ(16u, bindType);
}

// The IRD of a statement without result columns copies as an empty descriptor: SQLCopyDesc succeeds
// (SQL_NO_DATA is none of its return codes) and the target's records are gone.
TEST(CopyDescriptors, IrdWithoutColumnsEmptiesTheTarget)
{
    Descriptors d;
    // A null column set means a statement without a result. That is a different state from an IRD
    // that was not populated at all, which is refused as a source with HY007.
    d.m_ird->PopulateRecords(nullptr);
    SQLINTEGER cell = 0;
    // Setting a field on record 1 creates the record, which gives the target something to lose.
    ASSERT_EQ(SQL_SUCCESS, d.m_ard->SQLSetDescFieldW(1, SQL_DESC_DATA_PTR, &cell, 0));
    ASSERT_EQ(SQL_SUCCESS, d.m_ipd->SQLSetDescFieldW(0, SQL_DESC_COUNT, reinterpret_cast<SQLPOINTER>(2), 0));
    ASSERT_EQ(1, Count(*d.m_ard));
    EXPECT_EQ(SQL_SUCCESS, d.m_ard->SQLCopyDesc(d.m_ird.get())) << FirstState(*d.m_ard);
    EXPECT_EQ(0, Count(*d.m_ard));
    EXPECT_EQ(SQL_SUCCESS, d.m_ipd->SQLCopyDesc(d.m_ird.get())) << FirstState(*d.m_ipd);
    EXPECT_EQ(0, Count(*d.m_ipd));
}

// The IRD passes through three states: not populated gives HY007, populated without columns gives
// SQL_NO_DATA, and with columns the fields can be read. The order of the steps matters, since each
// state follows from the one before.
TEST(ImplRowDescriptorTest, StatesAndRecordFields)
{
    Descriptors d;
    SQLSMALLINT count = 0;
    EXPECT_EQ(SQL_ERROR, d.m_ird->SQLGetDescFieldW(0, SQL_DESC_COUNT, &count, 0, nullptr));
    EXPECT_EQ("HY007", FirstState(*d.m_ird));
    d.m_ird->PopulateRecords(nullptr);
    EXPECT_EQ(SQL_NO_DATA, d.m_ird->SQLGetDescFieldW(0, SQL_DESC_COUNT, &count, 0, nullptr));

    d.PopulateIrd({SQL_TYPE_DATE, SQL_TYPE_TIMESTAMP, SQL_VARCHAR});
    EXPECT_EQ(3, Count(*d.m_ird));
    SQLSMALLINT value = 0;
    EXPECT_EQ(SQL_SUCCESS, d.m_ird->SQLGetDescFieldW(3, SQL_DESC_TYPE, &value, 0, nullptr));
    // Record 4 lies past the three columns, which is the end of the data and not an error.
    EXPECT_EQ(SQL_NO_DATA, d.m_ird->SQLGetDescFieldW(4, SQL_DESC_TYPE, &value, 0, nullptr));
    // Record 0 is the bookmark record. With bookmarks off it is a bad index, 07009; once they are
    // switched on in the context the same read fails with HY000 instead.
    EXPECT_EQ(SQL_ERROR, d.m_ird->SQLGetDescFieldW(0, SQL_DESC_TYPE, &value, 0, nullptr));
    EXPECT_EQ("07009", FirstState(*d.m_ird));
    d.m_context.m_useBookmarks = SQL_UB_VARIABLE;
    EXPECT_EQ(SQL_ERROR, d.m_ird->SQLGetDescFieldW(0, SQL_DESC_TYPE, &value, 0, nullptr));
    EXPECT_EQ("HY000", FirstState(*d.m_ird));

    struct Case
    {
        std::uint32_t m_version;
        SQLSMALLINT m_field;
        SQLSMALLINT m_expected;
    };
    const Case cases[] = {
        {SQL_OV_ODBC2, SQL_DESC_CONCISE_TYPE, SQL_DATE},
        {SQL_OV_ODBC3, SQL_DESC_CONCISE_TYPE, SQL_TYPE_DATE},
        {SQL_OV_ODBC2, SQL_DESC_TYPE, SQL_DATETIME},
        {SQL_OV_ODBC3, SQL_DESC_DATETIME_INTERVAL_CODE, SQL_CODE_DATE},
    };
    for (const Case& c : cases)
    {
        // The version changes in the context without populating the IRD again, so the type codes
        // must be translated when read: the same date column gives SQL_DATE under ODBC 2 and
        // SQL_TYPE_DATE under ODBC 3.
        d.m_context.m_odbcVersion = c.m_version;
        ASSERT_EQ(SQL_SUCCESS, d.m_ird->SQLGetDescFieldW(1, c.m_field, &value, 0, nullptr));
        EXPECT_EQ(c.m_expected, value) << c.m_field << " under " << c.m_version;
    }

    // Only the two header pointers can be set on an IRD.
    SQLULEN processed = 0;
    EXPECT_EQ(SQL_SUCCESS, d.m_ird->SQLSetDescFieldW(0, SQL_DESC_ROWS_PROCESSED_PTR, &processed, 0));
    EXPECT_EQ(SQL_ERROR, d.m_ird->SQLSetDescFieldW(0, SQL_DESC_COUNT, reinterpret_cast<SQLPOINTER>(1), 0));
    EXPECT_EQ("HY016", FirstState(*d.m_ird));

    // Name read in characters through SQLGetDescRec, in bytes through SQLGetDescField, cut with 01004.
    SQLWCHAR name[2];
    SQLSMALLINT nameLength = 0;
    // The buffer of 2 is given in characters, leaving room for one beside the terminator. The
    // length returned is that of the whole name, 2, and not of the part that fitted.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, d.m_ird->SQLGetDescRecW(1, name, 2, &nameLength, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr));
    EXPECT_EQ(2, nameLength);
    EXPECT_TRUE(HasState(d.m_ird->GetDiagManager(), "01004"));
    SQLINTEGER byteLength = 0;
    // The same name and buffer, now measured in bytes: 2 characters of 2 bytes make the 4 that is
    // reported.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, d.m_ird->SQLGetDescFieldW(1, SQL_DESC_NAME, name, sizeof(name), &byteLength));
    EXPECT_EQ(4, byteLength);
}

namespace {

// An executor that registers some of its parameters when asked to describe them.
class DescribingExecutor : public Orvex::DSI::IQueryExecutor
{
public:
    void CancelExecute() override {}
    void ClearCancel() override {}
    // Runs inside the IPD's populate pass. Numbers are handed on unchecked, so a bad one makes
    // RegisterParameter throw, and the exception passes through here to the caller of the pass.
    void PopulateParameters(Orvex::DSI::IParameterManager* in_manager) override
    {
        for (std::uint16_t n : m_register)
        {
            Orvex::DSI::IParameterSource* source = in_manager->RegisterParameter(n);
            source->SetSQLType(SQL_VARCHAR);
            source->SetLength(10);
            // ODBC has no separate code for a return value; the test reads this type back as
            // SQL_PARAM_OUTPUT.
            source->SetParameterType(Orvex::DSI::PARAMETER_TYPE_RETURN_VALUE);
            // 7 is none of the ODBC nullability values, and the test expects it to be read back as
            // SQL_NULLABLE_UNKNOWN.
            source->SetNullable(static_cast<Orvex::DSI::DSINullable>(7));
        }
    }
    void UpdateParameters(Orvex::DSI::IParameterModifier& in_modifier) override
    {
        ++m_updates;
        // With 3 parameters this asks for number 5, which does not exist; the lookup has to give
        // null and not throw.
        m_lastBeyond = in_modifier.GetParameter(static_cast<std::uint16_t>(m_numParams + 2));
    }
    void PushParamData(std::uint32_t, Orvex::DSI::IParameterSource*) override {}
    void FinalizePushedParamData() override {}
    void Execute(Orvex::Support::IWarningListener*, Orvex::DSI::IParameterSetIter*, Orvex::DSI::IParameterSetIter*,
        Orvex::DSI::IParameterSetStatusSet*) override
    {
    }
    std::uint16_t GetNumParams() override { return m_numParams; }

    std::uint16_t m_numParams = 3;
    // The numbers to register, in this order; left empty, the executor describes nothing.
    std::vector<std::uint16_t> m_register;
    // Counts the update passes that really reached the executor, which is how the test sees that
    // one was skipped.
    int m_updates = 0;
    // Starts non-null, so that a null found later proves that the lookup ran and found nothing.
    Orvex::DSI::IParameterSource* m_lastBeyond = reinterpret_cast<Orvex::DSI::IParameterSource*>(1);
};

} // namespace

// A populate pass has to describe all parameters or it throws, and an update pass reaches the
// executor only when there is something new to adjust.
TEST(ImplParamDescriptorTest, PopulateAndUpdatePasses)
{
    Descriptors d;
    DescribingExecutor executor;
    // Leaves out parameter 3 of 3, so the pass must end in an error that names it.
    executor.m_register = {1, 2};
    try
    {
        d.m_ipd->PopulateParameters(executor);
        ADD_FAILURE() << "parameter 3 was not described";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(orvex_wstring("NotAllParamsPopulated"), e.GetMessageKeyOrText());
        ASSERT_EQ(2u, e.GetMessageParams().size());
        EXPECT_EQ(orvex_wstring("3"), e.GetMessageParams()[0]);
    }
    // The callback state has to be reset when the pass throws as well, or registration would stay
    // open after the failure.
    EXPECT_EQ(ImplParamDescriptor::NOT_IN_POPULATE_OR_UPDATE_PARAMETERS, d.m_ipd->GetCallbackState());
    // Records registered before the failure are kept, which is why the test drops them before its
    // second attempt.
    EXPECT_TRUE(d.m_ipd->HasRecord(2));
    EXPECT_EQ(SQL_PARAM_OUTPUT, d.m_ipd->GetRecord(1)->GetParameterType());
    EXPECT_EQ(SQL_NULLABLE_UNKNOWN, d.m_ipd->GetRecord(1)->GetNullable());
    EXPECT_THROW(d.m_ipd->RegisterParameter(1), ErrorException) << "outside a pass";

    executor.m_register = {1, 2, 3};
    d.m_ipd->DropRecords();
    d.m_ipd->PopulateParameters(executor);
    EXPECT_EQ(3, d.m_ipd->GetCount());

    // Parameters described by the application: the data store may adjust them before an
    // execution, but only when a binding changed since the execution sources took the records.
    Descriptors app;
    for (std::uint16_t n = 1; n <= 3; ++n)
    {
        ASSERT_EQ(SQL_SUCCESS, app.m_ipd->SQLSetDescFieldW(n, SQL_DESC_CONCISE_TYPE,
            reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(SQL_INTEGER)), 0));
    }
    // Nothing has taken the new records yet, so they count as changed and the executor is asked.
    app.m_ipd->UpdateParameters(executor, 3);
    EXPECT_EQ(1, executor.m_updates);
    for (std::uint16_t n = 1; n <= 3; ++n)
    {
        // Making the source is what marks the record as taken. The caller owns the returned
        // object, and it is not needed here, so it is deleted at once.
        delete app.m_ipd->MakeNewExecuteParamSource(n, true);
    }
    // All three records have been taken and none has changed since, so the count of updates stays
    // at 1.
    app.m_ipd->UpdateParameters(executor, 3);
    EXPECT_EQ(1, executor.m_updates);
    SQLSMALLINT scale = 2;
    // A change to one record of the three is enough to bring the executor back.
    ASSERT_EQ(SQL_SUCCESS, app.m_ipd->SQLSetDescFieldW(2, SQL_DESC_SCALE, reinterpret_cast<SQLPOINTER>(scale), 0));
    app.m_ipd->UpdateParameters(executor, 3);
    EXPECT_EQ(2, executor.m_updates);
    EXPECT_EQ(nullptr, executor.m_lastBeyond);
}

TEST(ImplParamDescriptorTest, RegistrationNumbersAndSetDescRec)
{
    // The numbers just outside the valid range of 1 to 3, one on each side.
    const std::vector<std::uint16_t> badNumbers[] = {{0}, {4}};
    for (const std::vector<std::uint16_t>& numbers : badNumbers)
    {
        Descriptors d;
        DescribingExecutor executor;
        executor.m_register = numbers;
        try
        {
            d.m_ipd->PopulateParameters(executor);
            ADD_FAILURE() << "parameter " << numbers[0] << " of 3 is refused";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(orvex_wstring("InvalidParamRegistIndex"), e.GetMessageKeyOrText());
        }
        // A refusal raised inside the executor's callback must also close the pass.
        EXPECT_EQ(ImplParamDescriptor::NOT_IN_POPULATE_OR_UPDATE_PARAMETERS, d.m_ipd->GetCallbackState());
    }

    Descriptors d;
    // Type SQL_INTERVAL with subcode 3 is combined into the concise type SQL_INTERVAL_DAY. Setting
    // record 2 first also makes the count 2 without touching record 1.
    ASSERT_EQ(SQL_SUCCESS, d.m_ipd->SQLSetDescRec(2, SQL_INTERVAL, 3, 0, 0, 0, nullptr, nullptr, nullptr))
        << FirstState(*d.m_ipd);
    SQLSMALLINT concise = 0;
    ASSERT_EQ(SQL_SUCCESS, d.m_ipd->SQLGetDescFieldW(2, SQL_DESC_CONCISE_TYPE, &concise, 0, nullptr));
    EXPECT_EQ(SQL_INTERVAL_DAY, concise);
    EXPECT_EQ(2, d.m_ipd->GetCount());
    // Read-only on the IPD through SQLSetDescField; the data store still sets it.
    EXPECT_EQ(SQL_ERROR, d.m_ipd->SQLSetDescFieldW(2, SQL_DESC_NULLABLE, reinterpret_cast<SQLPOINTER>(SQL_NO_NULLS), 0));
    EXPECT_EQ("HY091", FirstState(*d.m_ipd));
    // Stream parameter types are refused under every version.
    EXPECT_EQ(SQL_ERROR, d.m_ipd->SQLSetDescFieldW(2, SQL_DESC_PARAMETER_TYPE, reinterpret_cast<SQLPOINTER>(8), 0));
    EXPECT_EQ("HY105", FirstState(*d.m_ipd));
    // A DOUBLE parameter keeps its precision; a DECIMAL one takes a new one.
    ASSERT_EQ(SQL_SUCCESS, d.m_ipd->SQLSetDescFieldW(1, SQL_DESC_CONCISE_TYPE,
        reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(SQL_DOUBLE)), 0));
    // Read from the record, so that the check does not depend on the default precision of a
    // DOUBLE.
    SQLSMALLINT before = 0;
    ASSERT_EQ(SQL_SUCCESS, d.m_ipd->SQLGetDescFieldW(1, SQL_DESC_PRECISION, &before, 0, nullptr));
    // The call reports success although the value is not taken, so the return code alone does not
    // tell whether it had an effect.
    ASSERT_EQ(SQL_SUCCESS, d.m_ipd->SQLSetDescFieldW(1, SQL_DESC_PRECISION, reinterpret_cast<SQLPOINTER>(5), 0));
    SQLSMALLINT after = 0;
    ASSERT_EQ(SQL_SUCCESS, d.m_ipd->SQLGetDescFieldW(1, SQL_DESC_PRECISION, &after, 0, nullptr));
    EXPECT_EQ(before, after);
    ASSERT_EQ(SQL_SUCCESS, d.m_ipd->SQLSetDescFieldW(1, SQL_DESC_CONCISE_TYPE,
        reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(SQL_DECIMAL)), 0));
    ASSERT_EQ(SQL_SUCCESS, d.m_ipd->SQLSetDescFieldW(1, SQL_DESC_PRECISION, reinterpret_cast<SQLPOINTER>(5), 0));
    ASSERT_EQ(SQL_SUCCESS, d.m_ipd->SQLGetDescFieldW(1, SQL_DESC_PRECISION, &after, 0, nullptr));
    EXPECT_EQ(5, after);
}

// Octet lengths of the IRD: a binary column reports its byte length, a narrow character column
// its length in the bytes of the application's narrow encoding, a wide one its length in the
// driver manager's SQLWCHAR units (2 bytes under UTF-16, 4 under UTF-32).
TEST(ImplRowDescriptorTest, OctetLengths)
{
    Descriptors d;
    d.PopulateIrd({SQL_VARBINARY, SQL_VARCHAR, SQL_INTEGER, SQL_WVARCHAR});
    const Orvex::DSI::IColumns& columns = *d.m_ird->GetColumns();
    // Columns count from 0 and descriptor records from 1: column 0 here is record 1 below.
    columns.GetColumn(0)->GetMetadata()->SetLength(10);
    columns.GetColumn(0)->GetMetadata()->SetBinaryOctetLengthMode(1);
    columns.GetColumn(1)->GetMetadata()->SetLength(10);
    columns.GetColumn(3)->GetMetadata()->SetLength(10);
    AttributeData* encoding = d.m_connection.GetProperty(Orvex::DSI::DSI_CONN_APP_CHAR_ENCODING);
    ASSERT_NE(nullptr, encoding);
    // Taken from the connection's encoding so that the test holds for any of them; at most 4 bytes
    // a code point would make a length of 10 report 40.
    const SQLLEN narrowBytes = EncodingInfo::GetMaxBytesInCodePoint(static_cast<EncodingType>(encoding->GetInt16Value()));

    SQLLEN octets = 0;
    ASSERT_EQ(SQL_SUCCESS, d.m_ird->SQLGetDescFieldW(1, SQL_DESC_OCTET_LENGTH, &octets, 0, nullptr));
    EXPECT_EQ(10, octets);
    ASSERT_EQ(SQL_SUCCESS, d.m_ird->SQLGetDescFieldW(2, SQL_DESC_OCTET_LENGTH, &octets, 0, nullptr));
    EXPECT_EQ(10 * narrowBytes, octets);
    ASSERT_EQ(SQL_SUCCESS, d.m_ird->SQLGetDescFieldW(3, SQL_DESC_OCTET_LENGTH, &octets, 0, nullptr));
    EXPECT_EQ(4, octets);
    // The encoding is static and shared by the whole process, so it is saved here and put back
    // after the loop.
    const EncodingType manager = orvex_wstring::s_driverManagerEncoding;
    for (const auto& [encoding, bytes] : {std::pair<EncodingType, SQLLEN>(ENC_UTF16_LE, 20),
             std::pair<EncodingType, SQLLEN>(ENC_UTF32_LE, 40)})
    {
        orvex_wstring::s_driverManagerEncoding = encoding;
        octets = 0;
        // EXPECT and not ASSERT: a fatal failure would leave the test before the shared encoding
        // is restored.
        EXPECT_EQ(SQL_SUCCESS, d.m_ird->SQLGetDescFieldW(4, SQL_DESC_OCTET_LENGTH, &octets, 0, nullptr));
        EXPECT_EQ(bytes, octets) << EncodingInfo::GetEncodingName(encoding);
    }
    orvex_wstring::s_driverManagerEncoding = manager;

    // 2 to the power of 32, one more than 32 bits can hold. The octet length then reads
    // SQL_NO_TOTAL and the length reads 0, not a truncated number.
    columns.GetColumn(1)->GetMetadata()->SetLength(0x100000000ull);
    SQLULEN length = 1;
    ASSERT_EQ(SQL_SUCCESS, d.m_ird->SQLGetDescFieldW(2, SQL_DESC_OCTET_LENGTH, &octets, 0, nullptr));
    EXPECT_EQ(SQL_NO_TOTAL, octets);
    ASSERT_EQ(SQL_SUCCESS, d.m_ird->SQLGetDescFieldW(2, SQL_DESC_LENGTH, &length, 0, nullptr));
    EXPECT_EQ(0u, length);
}

// Copies in opposite directions on two threads finish: both locks are taken in one order.
TEST(CopyDescriptors, OppositeCopiesDoNotDeadlock)
{
    Descriptors d;
    ExplicitAppDescriptor a(nullptr, nullptr, d.m_connection);
    ExplicitAppDescriptor b(nullptr, nullptr, d.m_connection);
    SQLINTEGER value = 0;
    // Each side has a different column bound, so copies in both directions have records to move.
    a.SqlBindCol(1, SQL_C_LONG, 4, &value, nullptr, nullptr);
    b.SqlBindCol(2, SQL_C_LONG, 4, &value, nullptr, nullptr);
    // Returns a result in place of asserting, so that the checks are made on the test's own
    // thread. Many rounds make it likely that the two copies overlap.
    auto copyMany = [](Descriptor* in_target, Descriptor* in_source) {
        for (int i = 0; i < 2000; ++i)
        {
            if (SQL_SUCCESS != in_target->SQLCopyDesc(in_source))
            {
                return false;
            }
        }
        return true;
    };
    // The async policy forces a thread for each copy. A deferred task would start only when asked
    // for its result, and the timed wait below would not report it as ready.
    std::future<bool> forward = std::async(std::launch::async, copyMany, &a, &b);
    std::future<bool> backward = std::async(std::launch::async, copyMany, &b, &a);
    if ((std::future_status::ready != forward.wait_for(std::chrono::seconds(60))) ||
        (std::future_status::ready != backward.wait_for(std::chrono::seconds(60))))
    {
        ADD_FAILURE() << "the copies wait on each other";
        // Futures from std::async wait for their task when destroyed, so returning after a
        // deadlock would hang the test; this ends the process without running destructors.
        std::_Exit(1);
    }
    EXPECT_TRUE(forward.get());
    EXPECT_TRUE(backward.get());
}
