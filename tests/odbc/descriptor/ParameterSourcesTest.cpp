// The parameter sources: which kind refuses what, and the values they hand the data store.
#include "DescriptorTestSupport.h"

#include "Descriptor/AutoPopulateParamSource.h"
#include "Descriptor/ExecuteParamSource.h"
#include "Descriptor/PushParamSource.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <gtest/gtest.h>

using namespace DescTest;

namespace {

ImplParamDescriptorRecord& Record(Descriptors& io_d, std::uint16_t in_n, SQLSMALLINT in_sqlType, SQLSMALLINT in_direction)
{
    ImplParamDescriptorRecord& record = *io_d.m_ipd->FindOrCreateRecord(in_n);
    record.SetField(SQL_DESC_CONCISE_TYPE, &in_sqlType, 0);
    record.SetField(SQL_DESC_PARAMETER_TYPE, &in_direction, 0);
    return record;
}

std::string Key(const ErrorException& in_error)
{
    return in_error.GetMessageKeyOrText().GetAsUTF8();
}

} // namespace

TEST(ParameterSources, InputOutputParameterHasTwoSources)
{
    Descriptors d;
    ImplParamDescriptorRecord& record = Record(d, 1, SQL_INTEGER, SQL_PARAM_INPUT_OUTPUT);
    ExecuteParamSource input(record, true, false);
    ExecuteParamSource output(record, false, true);
    try
    {
        input.GetSqlDataForOutput();
        ADD_FAILURE() << "the input source holds no output";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("WriteToInputParam", Key(e));
    }
    EXPECT_FALSE(output.WasSqlDataForOutputRequested());
    EXPECT_NE(nullptr, output.GetSqlDataForOutput());
    EXPECT_TRUE(output.WasSqlDataForOutputRequested());
    try
    {
        output.GetInputSqlData();
        ADD_FAILURE() << "the output source has no input";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("CannotReadFromOutputParam", Key(e));
    }

    // A NULL input value: a null pointer and the caller's length untouched.
    std::uint32_t length = 77;
    EXPECT_TRUE(input.IsNull());
    EXPECT_EQ(nullptr, input.GetInputData(length));
    EXPECT_EQ(77u, length);
    input.SetPushed(true);
    EXPECT_THROW(input.GetInputData(length), ErrorException);
    EXPECT_THROW(input.SetLength(4), ErrorException) << "a value-carrying source refuses setters";
}

TEST(ParameterSources, DescribingSourceSetsTheRecord)
{
    Descriptors d;
    ImplParamDescriptorRecord& record = Record(d, 1, SQL_WVARCHAR, SQL_PARAM_INPUT);
    AutoPopulateParamSource source(record);
    record.GetMetadata()->SetEncoding(ENC_UTF16_LE);
    record.GetMetadata()->SetCharOctetLengthMode(0);
    source.SetLength(10);
    EXPECT_EQ(20, record.GetMetadata()->GetOctetLength());

    source.SetParameterType(Orvex::DSI::PARAMETER_TYPE_RETURN_VALUE);
    EXPECT_EQ(SQL_PARAM_OUTPUT, record.GetParameterType());
    EXPECT_THROW(source.SetParameterType(Orvex::DSI::PARAMETER_TYPE_UNKNOWN), ErrorException);
    source.SetNullable(static_cast<Orvex::DSI::DSINullable>(7));
    EXPECT_EQ(SQL_NULLABLE_UNKNOWN, record.GetNullable());
    std::int16_t three = 3;
    record.SetField(SQL_DESC_NULLABLE, &three, 0);
    try
    {
        source.IsNullable();
        ADD_FAILURE() << "3 is no nullability";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("DescFieldNotRecg", Key(e));
    }
    try
    {
        source.IsNull();
        ADD_FAILURE() << "no values while describing";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("CannotQueryParmSrcDuringPopulate", Key(e));
    }
    EXPECT_THROW(source.IsPushedValue(), ErrorException);

    PushParamSource push(record);
    push.SetInputDefault(true);
    try
    {
        push.GetInputSqlData();
        ADD_FAILURE() << "a default value has no data";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("CannotReadFromDefaultParam", Key(e));
    }
}
