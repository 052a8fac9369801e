// Runs one C-to-SQL functor on a SQL holder the way the single-value converter does: the maximum
// target size, the holder sized to it, the call, the produced length read back.
#ifndef ORVEX_TESTS_CTOSQLFUNCTORTESTSUPPORT_H
#define ORVEX_TESTS_CTOSQLFUNCTORTESTSUPPORT_H

#include <string>

#include <sql.h>
#include <sqlext.h>

#include "Support/Platform.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctor.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"

#include "CToSqlParserTestSupport.h"
#include "ConversionTestSupport.h"

namespace CToSqlFunctorTest
{
    struct Outcome
    {
        std::string outcome;
        // The produced length as the converter stores it.
        std::int32_t length = 0;
        // The first length bytes of the target.
        std::string bytes;
    };

    class Fixture : public ConversionTest::ConversionFixture
    {
    protected:
        void SetUp() override
        {
            ConversionTest::ConversionFixture::SetUp();
            Orvex::Support::Platform::InitializePlatform(false, Orvex::Support::Platform::ODBC);
        }
        void TearDown() override
        {
            Orvex::Support::Platform::UninitializePlatform();
            ConversionTest::ConversionFixture::TearDown();
        }

        // A C description: narrow text in UTF-8, wide text in UTF-16LE unless given.
        Orvex::Support::AutoPtr<Orvex::Support::SqlCTypeMetadata> MakeC(std::int16_t in_cType,
            Orvex::Support::EncodingType in_encoding = Orvex::Support::ENC_INVALID)
        {
            using namespace Orvex::Support;
            AutoPtr<SqlCTypeMetadata> meta = m_cMetadataFactory.CreateNewSqlCTypeMetadata(in_cType);
            if (ENC_INVALID != in_encoding)
            {
                meta->SetEncoding(in_encoding);
            }
            else if (SQL_C_WCHAR == in_cType)
            {
                meta->SetEncoding(ENC_UTF16_LE);
            }
            else if (SQL_C_CHAR == in_cType)
            {
                meta->SetEncoding(ENC_UTF8);
            }
            return meta;
        }

        // Builds the functor from the two descriptions and converts the source bytes into a
        // new holder of the SQL description.
        template <class F>
        Outcome Run(F& io_functor, const std::string& in_source, ConversionTest::SqlValue& io_target)
        {
            using namespace Orvex::Support;
            const std::int32_t sourceLength = static_cast<std::int32_t>(in_source.size());
            const std::int32_t maximum = CToSqlMaxTargetSize(io_functor, sourceLength);
            io_target.data->SetLength(static_cast<std::uint32_t>(maximum));
            std::int32_t length = maximum;
            CToSqlParserTest::Recorder recorder;
            CToSqlCallFunctor(io_functor, in_source.data(), sourceLength, io_target.data->GetBuffer(), length,
                recorder);
            Outcome outcome;
            outcome.outcome = recorder.Last();
            outcome.length = CToSqlNormalizeLength(length);
            const std::int32_t shown = (outcome.length < maximum) ? outcome.length : maximum;
            outcome.bytes.assign(reinterpret_cast<const char*>(io_target.data->GetBuffer()),
                static_cast<std::size_t>(shown));
            return outcome;
        }

        template <class F>
        Outcome Run(const std::string& in_source, ConversionTest::SqlValue& io_target,
            const Orvex::Support::SqlCTypeMetadata& in_c, Orvex::Support::IConversionFlagsSource* in_flags = nullptr)
        {
            F functor(in_c, *io_target.metadata, in_flags);
            return Run(functor, in_source, io_target);
        }
    };
}

#endif
