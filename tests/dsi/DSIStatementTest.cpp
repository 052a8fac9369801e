/*
 * Checks how a statement stores its properties, limits the values they may take and finds a
 * similar value for one out of range. The tests use a statement made by the connection and test
 * statements built with or without the default properties. A helper then joins the separate calls
 * into the sequence used for setting an attribute: map the key, ask whether the value is
 * supported, look for a substitute, store. Property values are heap objects: storing one hands it
 * to the statement, while a similar value or a cloned map belongs to the caller.
 */
#include "DSIConnectionTestSupport.h"

#include "DSI/DSIStmtProperties.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <string>

using namespace ConnTest;

namespace {

typedef AttributeData::UIntNative UIntNative;

// The caller gets an owning raw pointer, which must go straight to SetProperty or into an AutoPtr.
AttributeData* Native(UIntNative in_value)
{
    return AttributeData::MakeNewUIntNativeAttributeData(in_value);
}

// Passes when the call throws an ErrorException from the DSI component with this state, this key
// and exactly one parameter. An exception of another type is not caught here and fails the test
// itself.
void ExpectError(const std::function<void()>& in_call, DiagState in_state, const std::string& in_key,
    const std::string& in_parameter)
{
    try
    {
        in_call();
        // This records the failure without leaving the function, so a call that returns normally
        // is reported and the test goes on.
        ADD_FAILURE() << "expected " << in_key;
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(in_state, e.GetStateKey());
        EXPECT_EQ(DSI_ERROR, e.GetComponentId());
        EXPECT_EQ(in_key, e.GetMessageKeyOrText().GetAsUTF8());
        // A fatal check, since the next line reads element 0. It leaves just this helper, not the
        // test that called it.
        ASSERT_EQ(1u, e.GetMessageParams().size());
        EXPECT_EQ(in_parameter, e.GetMessageParams()[0].GetAsUTF8());
    }
}

// What the ODBC layer does with SQLSetStmtAttr of a mapped attribute, for the cases where the
// attribute may be substituted: the value is stored as asked, stored as the similar value with the
// warning 01S02 ("OptAttrValChangedWarn"), or refused with HY024 ("InvalidAttrVal").
enum class Outcome
{
    STORED,
    SUBSTITUTED,
    REFUSED
};

Outcome SetStmtAttr(IStatement& io_statement, long in_attribute, UIntNative in_value)
{
    DSIStmtPropertyKey key = DSI_STMT_ALL;
    // The mapping fills the key in, and the calls below depend on it; the helper is meant for
    // mapped attributes.
    EXPECT_TRUE(DSIStmtProperties::MapStmtAttrKeyToDSIStmtPropKey(in_attribute, key));
    AutoPtr<AttributeData> value(Native(in_value));
    Outcome outcome = Outcome::STORED;
    // A supported value skips this block and is stored as it was given.
    if (!io_statement.IsValueSupported(key, value.Get()))
    {
        AutoPtr<AttributeData> similar(io_statement.GetNewSimilarValue(key, value.Get()));
        if (!similar)
        {
            // Returning before SetProperty leaves the old value of the property in force.
            return Outcome::REFUSED;
        }
        // From here on the substitute takes the place of the value asked for, so one SetProperty
        // call serves both outcomes.
        value = std::move(similar);
        outcome = Outcome::SUBSTITUTED;
    }
    // Detach gives up ownership. Without it the AutoPtr would delete the value that the statement
    // now holds.
    io_statement.SetProperty(key, value.Detach());
    return outcome;
}

} // namespace

TEST(DSIStatementProperties, DefaultsAndMissingKeys)
{
    DataStore store;
    AutoPtr<IStatement> statement = store.m_connection.CreateStatement();
    // A created statement takes its log and message source from the driver behind the connection;
    // the same objects are expected, not copies.
    EXPECT_EQ(&store.m_connection, statement->GetParentConnection());
    EXPECT_EQ(store.m_driver.GetDriverLog(), statement->GetLog());
    EXPECT_EQ(store.m_driver.GetMessageSource().Get(), statement->GetMessageSource().Get());
    EXPECT_EQ(1u, statement->GetProperty(DSI_STMT_ROWSET_SIZE)->GetUIntNativeValue());
    EXPECT_EQ(4294967295u, statement->GetProperty(DSI_STMT_MAX_LENGTH_MAX_LIMIT)->GetUIntNativeValue());
    EXPECT_EQ(0u, statement->GetProperty(DSI_STMT_ROWSET_SIZE_MAX_LIMIT)->GetUIntNativeValue());

    DSIStmtPropertyValueMap copies;
    // The map starts with an entry for one of the keys, to show that cloning replaces it: the 99
    // becomes the default 0, and the map ends with 15 entries.
    copies[DSI_STMT_MAX_ROWS] = Native(99);
    statement->ClonePropertyMap(copies);
    EXPECT_EQ(15u, copies.size());
    EXPECT_EQ(0u, copies[DSI_STMT_MAX_ROWS]->GetUIntNativeValue());
    for (auto& entry : copies)
    {
        // The map holds plain pointers to copies made for the caller, so they have to be deleted
        // by hand.
        delete entry.second;
    }

    // Passing false builds the statement without default properties, so a lookup fails until the
    // property has been set.
    TestStatement bare(&store.m_connection, false);
    ExpectError([&] { bare.GetProperty(DSI_STMT_MAX_ROWS); }, DIAG_GENERAL_ERROR, "DSIStmtPropNotFound", "2");
    bare.SetProperty(DSI_STMT_MAX_ROWS, Native(5));
    // Setting the same key again replaces the value, so the 6 is read back.
    bare.SetProperty(DSI_STMT_MAX_ROWS, Native(6));
    EXPECT_EQ(6u, bare.GetProperty(DSI_STMT_MAX_ROWS)->GetUIntNativeValue());

    EXPECT_FALSE(bare.IsCustomProperty(3));
    ExpectError([&] { bare.GetCustomProperty(3); }, DIAG_INVALID_ATTR_OPT_IDENT, "CustomPropNotFound", "3");
    ExpectError([&] { bare.GetCustomPropertyType(3); }, DIAG_INVALID_ATTR_OPT_IDENT, "CustomPropNotFound", "3");
    // Setting an unknown custom property reports a general error, whereas reading one reports an
    // invalid attribute identifier; the message key is the same.
    ExpectError([&] { bare.SetCustomProperty(1227, Native(1)); }, DIAG_GENERAL_ERROR, "CustomPropNotFound", "1227");
}

TEST(DSIStatementLimits, SupportedValuesAndSimilarValues)
{
    DataStore store;
    TestStatement statement(&store.m_connection, true);

    // The defaults accept any 32-bit value of the limited properties.
    for (DSIStmtPropertyKey key : {DSI_STMT_MAX_LENGTH, DSI_STMT_MAX_ROWS, DSI_STMT_QUERY_TIMEOUT, DSI_STMT_ROWSET_SIZE})
    {
        for (UIntNative value : {UIntNative(0), UIntNative(1), UIntNative(4294967295u)})
        {
            AutoPtr<AttributeData> v(Native(value));
            EXPECT_TRUE(statement.IsValueSupported(key, v.Get())) << key << " " << value;
        }
    }

    // A value outside the limits is moved to the nearer one: with 1 to 100, 500 becomes 100 and 0
    // becomes 1. When both limits are equal, as with 5 and 5, the values 4 and 6 are refused
    // without a substitute.
    struct Case
    {
        DSIStmtPropertyKey m_key;
        UIntNative m_max;
        UIntNative m_min;
        UIntNative m_value;
        bool m_supported;
        long long m_similar; // -1: none
    } cases[] = {
        {DSI_STMT_ROWSET_SIZE, 100, 1, 500, false, 100},
        {DSI_STMT_ROWSET_SIZE, 100, 1, 0, false, 1},
        {DSI_STMT_ROWSET_SIZE, 100, 1, 50, true, -1},
        {DSI_STMT_ROWSET_SIZE, 100, 1, 100, true, -1},
        {DSI_STMT_MAX_ROWS, 5, 5, 5, true, -1},
        {DSI_STMT_MAX_ROWS, 5, 5, 6, false, -1},
        {DSI_STMT_MAX_ROWS, 5, 5, 4, false, -1},
        // A maximum of 0 is no maximum, whatever the minimum.
        {DSI_STMT_QUERY_TIMEOUT, 0, 10, 4294967295u, true, -1},
        {DSI_STMT_QUERY_TIMEOUT, 0, 10, 3, false, 10},
        {DSI_STMT_QUERY_TIMEOUT, 0, 0, 3, true, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_key << " [" << c.m_min << ", " << c.m_max << "] " << c.m_value);
        DSIStmtPropertyLimitKeys limits;
        ASSERT_TRUE(DSIStmtProperties::MapDSIStmtPropKeyToDSIStmtPropLimitations(c.m_key, limits));
        // All rows use the same statement, so both limits are set each time; otherwise those of an
        // earlier row would still apply. The first key of the pair is the maximum, the second the
        // minimum.
        statement.SetProperty(limits.first, Native(c.m_max));
        statement.SetProperty(limits.second, Native(c.m_min));
        AutoPtr<AttributeData> value(Native(c.m_value));
        EXPECT_EQ(c.m_supported, statement.IsValueSupported(c.m_key, value.Get()));
        // Also asked for supported values, which must give no substitute.
        AutoPtr<AttributeData> similar(statement.GetNewSimilarValue(c.m_key, value.Get()));
        if (c.m_similar < 0)
        {
            EXPECT_FALSE(similar);
        }
        else
        {
            ASSERT_TRUE(similar);
            EXPECT_EQ(ATTR_UINT_NATIVE, similar->GetType());
            EXPECT_EQ(static_cast<UIntNative>(c.m_similar), similar->GetUIntNativeValue());
            // A copy, not the stored limit.
            EXPECT_NE(similar.Get(), statement.GetProperty(limits.first));
            // The caller deletes the similar value, so returning the stored limit itself would
            // leave the statement with a dangling pointer.
            EXPECT_NE(similar.Get(), statement.GetProperty(limits.second));
        }
        // Both calls just read the value they are given and do not adjust it in place.
        EXPECT_EQ(c.m_value, value->GetUIntNativeValue());
    }

    // Only 0 and 1 for the switches, which have no similar values.
    for (DSIStmtPropertyKey key : {DSI_STMT_RETRIEVE_DATA, DSI_STMT_NOSCAN})
    {
        AutoPtr<AttributeData> on(Native(1));
        AutoPtr<AttributeData> two(Native(2));
        EXPECT_TRUE(statement.IsValueSupported(key, on.Get()));
        EXPECT_FALSE(statement.IsValueSupported(key, two.Get()));
        // No substitute for an unsupported switch value is what makes SetStmtAttr answer REFUSED.
        EXPECT_EQ(nullptr, statement.GetNewSimilarValue(key, two.Get()));
    }

    // Keys without limits.
    AutoPtr<AttributeData> cursorTypes(AttributeData::MakeNewUInt16AttributeData(1));
    ExpectError([&] { statement.IsValueSupported(DSI_STMT_ADVANCED_CURSOR_TYPES, cursorTypes.Get()); },
        DIAG_GENERAL_ERROR, "DSIStmtPropLimitNotFound", "4");
    AutoPtr<AttributeData> limitValue(Native(1));
    ExpectError([&] { statement.IsValueSupported(DSI_STMT_MAX_ROWS_MAX_LIMIT, limitValue.Get()); },
        DIAG_GENERAL_ERROR, "DSIStmtPropLimitNotFound", "102");
    // For the same keys that make IsValueSupported throw, asking for a similar value quietly
    // returns null.
    EXPECT_EQ(nullptr, statement.GetNewSimilarValue(DSI_STMT_ADVANCED_CURSOR_TYPES, cursorTypes.Get()));
    EXPECT_EQ(nullptr, statement.GetNewSimilarValue(DSI_STMT_MAX_ROWS_MAX_LIMIT, limitValue.Get()));

    // Values are read as unsigned native numbers only.
    AutoPtr<AttributeData> text(AttributeData::MakeNewWStringAttributeData(orvex_wstring(L"5")));
    EXPECT_THROW(statement.IsValueSupported(DSI_STMT_MAX_ROWS, text.Get()), ErrorException);
    EXPECT_THROW(statement.GetNewSimilarValue(DSI_STMT_MAX_ROWS, text.Get()), ErrorException);
    AutoPtr<AttributeData> u32(AttributeData::MakeNewUInt32AttributeData(7));
    EXPECT_FALSE(statement.IsValueSupported(DSI_STMT_MAX_ROWS, u32.Get()));
}

// The ODBC layer's use of the limits: a data store that caps SQL_ATTR_MAX_ROWS at 100.
TEST(DSIStatementLimits, AttributeSubstitutionAndRefusal)
{
    DataStore store;
    TestStatement statement(&store.m_connection, true);
    // Just the maximum is changed; the minimum keeps its default of 0, so 0 to 100 is accepted.
    statement.SetProperty(DSI_STMT_MAX_ROWS_MAX_LIMIT, Native(100));

    // 500 is above the cap, so 100 is stored in its place. The 40 that follows is within the
    // limits and is stored as it is.
    EXPECT_EQ(Outcome::SUBSTITUTED, SetStmtAttr(statement, 1 /* SQL_ATTR_MAX_ROWS */, 500));
    EXPECT_EQ(100u, statement.GetProperty(DSI_STMT_MAX_ROWS)->GetUIntNativeValue());
    EXPECT_EQ(Outcome::STORED, SetStmtAttr(statement, 1, 40));
    EXPECT_EQ(40u, statement.GetProperty(DSI_STMT_MAX_ROWS)->GetUIntNativeValue());
    EXPECT_EQ(Outcome::REFUSED, SetStmtAttr(statement, 11 /* SQL_ATTR_RETRIEVE_DATA */, 2));
    // The refused 2 never reached the statement, so the default of 1 is still there.
    EXPECT_EQ(1u, statement.GetProperty(DSI_STMT_RETRIEVE_DATA)->GetUIntNativeValue());
    EXPECT_EQ(Outcome::REFUSED, SetStmtAttr(statement, 2 /* SQL_ATTR_NOSCAN */, 7));
    // The default maximum for the timeout is 0, which means no maximum, so 30 is stored unchanged.
    EXPECT_EQ(Outcome::STORED, SetStmtAttr(statement, 0 /* SQL_ATTR_QUERY_TIMEOUT */, 30));
    EXPECT_EQ(30u, statement.GetProperty(DSI_STMT_QUERY_TIMEOUT)->GetUIntNativeValue());
}
