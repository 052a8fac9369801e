// Runs C-to-SQL conversions through the converters of the C-to-SQL table for the tests.
#ifndef ORVEX_TESTS_CTOSQLTESTSUPPORT_H
#define ORVEX_TESTS_CTOSQLTESTSUPPORT_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Support/Platform.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/IConversionFlagsSource.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include "SqlToCTestSupport.h"

namespace CToSqlTest
{
    using namespace Orvex::Support;
    using SqlToCTest::B;
    using SqlToCTest::Hex;

    // Marks a precision or scale the test leaves alone: MakeTarget and Describe skip the setter
    // when they see it. It is the lowest 16-bit value, so 0 and small negative scales stay usable
    // as real settings.
    constexpr std::int16_t KEEP = -32768;

    // The application value: its C type, its bytes and what its description says.
    struct Source
    {
        TDWType cType;
        std::string bytes;
        bool isNull = false;
        std::int16_t precision = KEEP;
        std::int16_t scale = KEEP;
        // A negative value means not given; 0 is passed on as a real leading precision.
        std::int32_t leading = -1;
        EncodingType encoding = ENC_INVALID;
        // The buffer length of a type without a fixed size; -1: the byte count.
        SQLLEN octetLength = -1;
    };

    // The SQL type and what its description says.
    struct Target
    {
        TDWType sqlType;
        // Applied to character and binary types only; for other types MakeTarget ignores it.
        std::uint64_t length = 0;
        std::int16_t precision = KEEP;
        std::int16_t scale = KEEP;
        std::int32_t leading = -1;
        EncodingType encoding = ENC_INVALID;
    };

    // What one conversion left behind, copied out so that it can be checked after the holder is
    // gone. When built is false the other fields keep their defaults, because ConvertInto returns
    // before Read.
    struct Outcome
    {
        // False when the table has no builder for the pair, and also when the builder returns an
        // empty pointer.
        bool built = false;
        // The bytes of the target's value (its length of them) after the call.
        std::string value;
        // Read from the target even when it is null, while value stays empty then.
        std::uint32_t length = 0;
        std::uint32_t converted = 0;
        bool isNull = false;
        // The SQLSTATE and key of the returned result; empty for none.
        std::string state;
        // Both texts are "?" when a result came back but its Check posted nothing, which keeps
        // that case apart from no result at all.
        std::string key;
    };

    // Answers every flag from its own switches.
    class FixedFlagsSource : public IConversionFlagsSource
    {
    public:
        bool m_keepLeadingZero = false;
        bool m_truncateZero = false;
        bool m_padLeadingField = false;
        bool m_keepTimestampZeroFraction = false;
        bool m_keepTimeZeroFraction = false;

        bool ShouldNumericToStringKeepLeadingZero() override { return m_keepLeadingZero; }
        bool ShouldNumericToStringTruncateZero() override { return m_truncateZero; }
        bool IsPaddingIntervalLeadingField() override { return m_padLeadingField; }
        bool IsKeepTimestampZeroFraction() override { return m_keepTimestampZeroFraction; }
        bool IsKeepTimeZeroFraction() override { return m_keepTimeZeroFraction; }
    };

    // Gives each test a running platform and a fixed driver manager encoding, and turns a Source
    // and a Target into an Outcome. Convert makes the holder through MakeTarget, then ConvertInto
    // describes the source, builds the converter, runs it and lets Read collect the result.
    class CToSqlFixture : public ConversionTest::ConversionFixture
    {
    protected:
        void SetUp() override
        {
            ConversionTest::ConversionFixture::SetUp();
            // The transcoding converters take their stream converters from the platform.
            Platform::InitializePlatform(false, Platform::ODBC);
            // The encoding is static and outlives the test, so the old value is kept for TearDown
            // to put back. Without that, the setting would leak into later tests of the same
            // process.
            m_savedDriverManagerEncoding = orvex_wstring::s_driverManagerEncoding;
            orvex_wstring::s_driverManagerEncoding = ENC_UTF16_LE;
        }
        void TearDown() override
        {
            // Undoes SetUp in reverse order: the encoding, then the platform, then the base
            // fixture.
            orvex_wstring::s_driverManagerEncoding = m_savedDriverManagerEncoding;
            Platform::UninitializePlatform();
            ConversionTest::ConversionFixture::TearDown();
        }

        // A SQL description and holder of the type (nullptr metadata when none can be made).
        ConversionTest::SqlValue MakeTarget(const Target& in_target)
        {
            bool isUnsigned = false;
            // The metadata factory takes a type code and a signedness instead of a TDWType, so
            // both are looked up first.
            const std::int16_t code = SqlToCTest::SqlCodeOf(in_target.sqlType, isUnsigned);
            ConversionTest::SqlValue value;
            value.metadata = m_sqlMetadataFactory.CreateNewSqlTypeMetadata(code, isUnsigned);
            SqlTypeMetadata& meta = *value.metadata;
            // EXPECT and not ASSERT, since gtest's fatal macros need a function that returns void.
            // A mismatch is reported and the function goes on.
            EXPECT_EQ(in_target.sqlType, meta.GetTDWType()) << "SQL type " << in_target.sqlType;
            if (meta.IsAnyCharacterType() || meta.IsBinaryType())
            {
                // The length serves as column size too. A length of 10 gives an octet length of 4
                // * 10 + 4 = 44.
                meta.SetLength(in_target.length);
                meta.SetColumnSize(in_target.length);
                // The holder's first buffer: enough for the column in any encoding.
                meta.SetOctetLength(4 * in_target.length + 4);
            }
            // From here on a setter runs only for a value the test gave, so the factory's own
            // defaults stay in force otherwise.
            if (KEEP != in_target.precision)
            {
                meta.SetPrecision(in_target.precision);
            }
            if (KEEP != in_target.scale)
            {
                meta.SetScale(in_target.scale);
            }
            if (in_target.leading >= 0)
            {
                meta.SetIntervalPrecision(in_target.leading);
            }
            if (ENC_INVALID != in_target.encoding)
            {
                meta.SetEncoding(in_target.encoding);
            }
            // The holder is made from the description, so every setting above has to be in place
            // first.
            value.data = m_dataFactory.CreateNewSqlData(meta);
            if (meta.IsAnyCharacterType() || meta.IsBinaryType())
            {
                // As the parameter path does: the holder has storage before a conversion.
                value.data->SetLength(1);
            }
            return value;
        }

        // Fills the C description as the source says; the buffer is the source's bytes.
        void Describe(SqlCData& io_data, const Source& in_source)
        {
            SqlCTypeMetadata& meta = *io_data.GetMetadata();
            // The type goes in first, because the same metadata is asked below whether it has a
            // fixed length.
            meta.SetTDWType(in_source.cType);
            if (KEEP != in_source.precision)
            {
                meta.SetPrecision(in_source.precision);
            }
            if (KEEP != in_source.scale)
            {
                meta.SetScale(in_source.scale);
            }
            if (in_source.leading >= 0)
            {
                meta.SetIntervalPrecision(in_source.leading);
            }
            if (ENC_INVALID != in_source.encoding)
            {
                meta.SetEncoding(in_source.encoding);
            }
            // Fixed-size types keep their own octet length. For the others, 6 source bytes with
            // octetLength -1 give 6, and with octetLength 4 they give 4, while ConvertInto still
            // passes 6 as the source length.
            if (!meta.IsFixedLength())
            {
                meta.SetOctetLength(
                    (in_source.octetLength >= 0) ? in_source.octetLength : static_cast<SQLLEN>(in_source.bytes.size()));
            }
        }

        // The converter of the table's cell for the pair, built from the two descriptions.
        AutoPtr<ICToSqlConverter> Build(SqlCData& in_source, SqlData& in_target, IConversionFlagsSource* in_flags)
        {
            const TDWType c = in_source.GetMetadata()->GetTDWType();
            const TDWType sql = in_target.GetMetadata()->GetTDWType();
            // The C type picks the row and the SQL type the column. Both come from the metadata,
            // so the descriptions must be filled before this call.
            const CToSqlBuilderFunc builder = m_factory.GetCToSqlTable()[c][sql];
            if (nullptr == builder)
            {
                // An empty pointer tells ConvertInto that the pair has no converter; it is not
                // reported as a test failure here.
                return AutoPtr<ICToSqlConverter>();
            }
            return builder(*in_source.GetMetadata(), *in_target.GetMetadata(), in_flags);
        }

        // Converts the source into a new holder of the target type.
        Outcome Convert(const Source& in_source, const Target& in_target, IConversionFlagsSource* in_flags = nullptr)
        {
            // The holder lives only for this call, so a test that wants to inspect or reuse it
            // makes its own and calls ConvertInto.
            ConversionTest::SqlValue target = MakeTarget(in_target);
            return ConvertInto(in_source, target, in_flags);
        }

        // Converts into a holder the caller owns, so several values can go through the same one in
        // turn. Source, buffer and converter are new on each call; only the target carries state
        // over.
        Outcome ConvertInto(const Source& in_source, ConversionTest::SqlValue& io_target,
            IConversionFlagsSource* in_flags = nullptr)
        {
            Outcome outcome;
            SqlCData source(m_cMetadataFactory, SqlToCTest::CCodeOf(in_source.cType));
            Describe(source, in_source);
            std::vector<unsigned char> buffer(in_source.bytes.begin(), in_source.bytes.end());
            // One extra byte keeps data() from being null for an empty source. It must be added
            // before the pointer is taken, since push_back can move the storage, and it is not
            // counted in the source length below.
            buffer.push_back(0);
            source.SetBuffer(buffer.data());
            source.SetSourceLength(static_cast<SQLLEN>(in_source.bytes.size()));
            source.SetNull(in_source.isNull);
            // Comes after Describe, as the builder is handed the finished metadata of both sides.
            AutoPtr<ICToSqlConverter> converter = Build(source, *io_target.data, in_flags);
            outcome.built = nullptr != converter.Get();
            if (!outcome.built)
            {
                return outcome;
            }
            AutoPtr<ConversionResult> result = converter->Convert(source, *io_target.data);
            Read(*io_target.data, result, outcome);
            return outcome;
        }

        // Copies the target's state and, if there is a result, the last post it makes.
        void Read(SqlData& in_target, AutoPtr<ConversionResult>& in_result, Outcome& io_outcome)
        {
            io_outcome.isNull = in_target.IsNull();
            io_outcome.length = in_target.GetLength();
            io_outcome.converted = in_target.GetConvertedLength();
            const unsigned char* bytes = in_target.GetBuffer();
            if ((nullptr != bytes) && !io_outcome.isNull)
            {
                // Copied by length, so zero bytes inside the value, as in UTF-16 text, are kept.
                io_outcome.value.assign(reinterpret_cast<const char*>(bytes), io_outcome.length);
            }
            if (nullptr != in_result.Get())
            {
                // The listener is shared by all conversions of a test; without clearing it, an
                // earlier post could be taken for this one's.
                m_listener.m_posts.clear();
                in_result->Check(m_listener, 1, 1, false);
                io_outcome.state = m_listener.m_posts.empty() ? "?" : m_listener.m_posts.back().sqlState;
                io_outcome.key = m_listener.m_posts.empty() ? "?" : m_listener.m_posts.back().keyOrText;
            }
        }

        SqlConverterFactory m_factory;
        EncodingType m_savedDriverManagerEncoding = ENC_UTF16_LE;
    };
}

#endif
