// Binding parameters: a re-bind that fails leaves the earlier binding of that parameter whole,
// a first bind that fails leaves no record behind.
#include "StatementTestSupport.h"

#include "Descriptor/AppDescriptor.h"
#include "Descriptor/AppDescriptorRecord.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Descriptor/ImplParamDescriptorRecord.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

namespace StatementTest {
namespace {

// Binds parameter 1 correctly, repeats the bind with one invalid argument, and then reads the
// descriptor records to see that nothing of the first bind was overwritten. The application side
// is read through the current APD and the SQL side through the IPD, since one SQLBindParameter
// call fills both. Parameter 2 gets the same invalid call with no earlier bind, so there neither
// descriptor may hold a record.
class ParameterBinding : public StatementFixture
{
};

TEST_F(ParameterBinding, FailedRebindKeepsTheEarlierBinding)
{
    struct Case
    {
        const char* m_name;
        SQLSMALLINT m_direction;
        SQLSMALLINT m_cType;
        SQLSMALLINT m_sqlType;
        SQLULEN m_columnSize;
        SQLSMALLINT m_digits;
        const char* m_state;
    };
    const Case cases[] = {
        {"unknown direction after the types changed", 99, SQL_C_CHAR, SQL_VARCHAR, 40, 0, "HY105"},
        {"unknown direction on a decimal", 99, SQL_C_DOUBLE, SQL_DECIMAL, 20, 4, "HY105"},
        {"unknown C type", SQL_PARAM_INPUT, 9999, SQL_VARCHAR, 40, 0, "HY003"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        Orvex::ODBC::Statement& stmt = AllocStatement();
        SQLINTEGER value = 7;
        SQLLEN indicator = 0;
        // The good bind differs from the failing rows in C type, SQL type, size, digits and
        // pointers, so a partly applied re-bind shows up in at least one check below.
        ASSERT_EQ(SQL_SUCCESS, stmt.SQLBindParameter(1, SQL_PARAM_INPUT_OUTPUT, SQL_C_SLONG, SQL_NUMERIC, 12, 3,
                                   &value, 0, &indicator));

        char text[48] = "x";
        SQLLEN textLength = SQL_NTS;
        EXPECT_EQ(SQL_ERROR, stmt.SQLBindParameter(1, c.m_direction, c.m_cType, c.m_sqlType, c.m_columnSize,
                                 c.m_digits, text, sizeof(text), &textLength));
        EXPECT_EQ(c.m_state, FirstState(stmt.GetDiagManager()));

        Orvex::ODBC::AppDescriptorRecord* apd = stmt.GetCurrentAPD()->GetRecord(1);
        Orvex::ODBC::ImplParamDescriptorRecord* ipd = stmt.GetIPD()->GetRecord(1);
        ASSERT_NE(nullptr, apd);
        ASSERT_NE(nullptr, ipd);
        EXPECT_EQ(SQL_C_SLONG, apd->GetConciseType());
        EXPECT_EQ(static_cast<SQLPOINTER>(&value), apd->GetDataPtr());
        EXPECT_EQ(&indicator, apd->GetIndicatorPtr());
        // SQLBindParameter takes a single length/indicator pointer, which lands in two descriptor
        // fields; both must still be &indicator, not &textLength.
        EXPECT_EQ(&indicator, apd->GetOctetLengthPtr());
        EXPECT_EQ(SQL_NUMERIC, ipd->GetMetadata()->GetSqlType());
        EXPECT_EQ(SQL_PARAM_INPUT_OUTPUT, ipd->GetParameterType());
        // For SQL_NUMERIC the column size 12 becomes the precision and the digits 3 the scale.
        EXPECT_EQ(12, ipd->GetMetadata()->GetPrecision());
        EXPECT_EQ(3, ipd->GetMetadata()->GetScale());
        EXPECT_EQ(1, stmt.GetIPD()->GetCount());

        EXPECT_EQ(SQL_ERROR, stmt.SQLBindParameter(2, c.m_direction, c.m_cType, c.m_sqlType, c.m_columnSize,
                                 c.m_digits, text, sizeof(text), &textLength));
        EXPECT_FALSE(stmt.GetCurrentAPD()->HasRecord(2));
        EXPECT_FALSE(stmt.GetIPD()->HasRecord(2));
        // Frees the statement while value and indicator, whose addresses it holds, are still in
        // scope.
        EXPECT_EQ(SQL_SUCCESS, FreeStatement(stmt));
    }
}

} // namespace
} // namespace StatementTest
