#include "Support/UtilityFactory.h"

#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/orvex_wstring.h"

#include <gtest/gtest.h>

using namespace Orvex::Support;

namespace {

// Restores the process-wide encodings that the test changes.
struct EncodingsGuard
{
    ~EncodingsGuard() { Impl::ResetProcessEncodings(); }
};

class CustomFactory : public UtilityFactory
{
public:
    AutoPtr<SqlTypeMetadataFactory> CreateSqlTypeMetadataFactory(EncodingType in_char, EncodingType in_wchar) override
    {
        m_asked = true;
        return UtilityFactory::CreateSqlTypeMetadataFactory(in_char, in_wchar);
    }
    using UtilityFactory::CreateSqlTypeMetadataFactory;

    bool m_asked = false;
};

} // namespace

TEST(UtilityFactoryCreate, MakesEveryObjectWithTheDatabaseEncodings)
{
    EncodingsGuard guard;
    orvex_wstring::SetDatabaseCharEncoding(ENC_LATIN1);
    orvex_wstring::SetDatabaseWCharEncoding(ENC_UTF16_BE);

    CustomFactory factory;
    AutoPtr<SqlTypeMetadataFactory> metadataFactory = factory.CreateSqlTypeMetadataFactory();
    ASSERT_TRUE(metadataFactory);
    EXPECT_TRUE(factory.m_asked);
    EXPECT_EQ(ENC_LATIN1, metadataFactory->GetSqlCharEncoding());
    EXPECT_EQ(ENC_UTF16_BE, metadataFactory->GetSqlWCharEncoding());
    EXPECT_EQ(nullptr, metadataFactory->GetSqlDataTypeUtilities());
    EXPECT_EQ(nullptr, metadataFactory->GetConversionFlagsSource());

    AutoPtr<SqlConverterFactory> converterFactory = factory.CreateSqlConverterFactory();
    ASSERT_TRUE(converterFactory);
    EXPECT_EQ(nullptr, converterFactory->GetConversionFlagsSource());
    EXPECT_EQ(&TypeConversionInfo::s_instance, &converterFactory->GetTypeConversionInfo());
    EXPECT_TRUE(factory.CreateSqlDataFactory());
    EXPECT_TRUE(factory.CreateSqlDataTypeUtilities());
    EXPECT_TRUE(factory.CreateSqlCDataTypeUtilities());
    AutoPtr<SqlCTypeMetadataFactory> cFactory = factory.CreateSqlCTypeMetadataFactory();
    ASSERT_TRUE(cFactory);
    EXPECT_EQ(nullptr, cFactory->GetSqlCDataTypeUtilities());
    EXPECT_EQ(nullptr, factory.GetAssociatedConnection());
}
