// The type-pair convertibility checks over a converter factory whose table holds a few pairs.
#include "OutputTestSupport.h"

#include "Support/SupportException.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexOutputTest;

struct Case
{
    const char* m_name;
    std::int16_t m_sqlType;
    std::int16_t m_cType;
    bool m_sqlToC;
    bool m_cToSql;
};

TEST(OutputConvertibility, PairsFollowTheFactoryTableAndTheFixedRules)
{
    OutputStore store;
    Orvex::Support::TypeConversionInfo& info = *store.m_connection.GetTypeConversionInfo();
    const Case cases[] = {
        {"table pair", SQL_INTEGER, SQL_C_SLONG, true, false},
        {"no table pair", SQL_INTEGER, SQL_C_TYPE_DATE, false, false},
        {"character pair of the table", SQL_VARCHAR, SQL_C_CHAR, true, false},
        {"default C type", SQL_INTEGER, SQL_C_DEFAULT, true, true},
        {"SQL code outside the map", 1000, SQL_C_SLONG, true, true},
        {"driver-defined C type, base hooks", SQL_INTEGER, 0x4000, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_sqlToC, info.CanConvertSqlToC(c.m_sqlType, c.m_cType)) << c.m_name;
        EXPECT_EQ(c.m_cToSql, info.CanConvertCToSql(c.m_cType, c.m_sqlType)) << c.m_name;
    }
}

TEST(OutputConvertibility, CodesWithoutATypeRaise)
{
    OutputStore store;
    Orvex::Support::TypeConversionInfo& info = *store.m_connection.GetTypeConversionInfo();
    // 15 lies inside the SQL code map but names no type; 99 is no SQL type of a parameter.
    EXPECT_THROW(info.CanConvertSqlToC(15, SQL_C_CHAR), Orvex::Support::SupportException);
    EXPECT_THROW(info.CanConvertCToSql(SQL_C_CHAR, 15), Orvex::Support::SupportException);
    EXPECT_THROW(info.CanConvertCToSql(SQL_C_CHAR, SQL_C_DEFAULT), Orvex::Support::SupportException);
    EXPECT_THROW(info.CanConvertSqlToC(SQL_INTEGER, 50), Orvex::Support::SupportException);
    try
    {
        info.CanConvertSqlToC(15, SQL_C_CHAR);
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        ASSERT_TRUE(e.HasMessageParams());
        EXPECT_EQ("15", e.GetMessageParams().at(1).GetAsUTF8());
    }
}

} // namespace
