// The frame of the fuzz targets of the SQL-to-SQL text readers: the converter of a cell from the
// factory's table, a narrow source holder with the input's bytes (or wide ones, the same bytes read
// as UTF-16LE or UTF-32BE code units), and a target holder of the cell's type.
#ifndef ORVEX_TESTS_FUZZ_SQLTOSQLFUZZ_H
#define ORVEX_TESTS_FUZZ_SQLTOSQLFUZZ_H

#include <cstdint>
#include <cstring>
#include <string>

#include <sqlext.h>

#include "Support/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/orvex_wstring.h"

namespace SqlToSqlFuzz
{
    using namespace Orvex::Support;

    struct Holder
    {
        AutoPtr<SqlTypeMetadata> metadata;
        AutoPtr<SqlData> data;
    };

    class Frame
    {
    public:
        static Frame& Get()
        {
            static Frame frame;
            return frame;
        }

        // A holder of the SQL type code with the precision, scale, leading precision (-1 keeps the
        // default) and encoding.
        Holder Make(std::int16_t in_sqlType, bool in_isUnsigned, std::int16_t in_precision = -1,
            std::int16_t in_scale = -1, std::int32_t in_leading = -1, EncodingType in_encoding = ENC_INVALID)
        {
            Holder holder;
            holder.metadata = m_metadataFactory.CreateNewSqlTypeMetadata(in_sqlType, in_isUnsigned);
            SqlTypeMetadata& meta = *holder.metadata;
            if (meta.IsAnyCharacterType() || meta.IsBinaryType())
            {
                meta.SetLength(64);
                meta.SetColumnSize(64);
                meta.SetOctetLength(260);
            }
            if (in_precision >= 0)
            {
                meta.SetPrecision(in_precision);
            }
            if (in_scale >= 0)
            {
                meta.SetScale(in_scale);
            }
            if (in_leading >= 0)
            {
                meta.SetIntervalPrecision(in_leading);
            }
            if (ENC_INVALID != in_encoding)
            {
                meta.SetEncoding(in_encoding);
            }
            holder.data = m_dataFactory.CreateNewSqlData(meta);
            return holder;
        }

        // Text holders of the input: narrow, UTF-16LE and UTF-32BE.
        void Sources(const std::string& in_bytes, Holder (&out_sources)[3])
        {
            out_sources[0] = Make(SQL_VARCHAR, false);
            out_sources[1] = Make(SQL_WVARCHAR, false);
            out_sources[2] = Make(SQL_WLONGVARCHAR, false, -1, -1, -1, ENC_UTF32_BE);
            for (Holder& source : out_sources)
            {
                source.data->SetLength(static_cast<std::uint32_t>(in_bytes.size()));
                if (!in_bytes.empty())
                {
                    std::memcpy(source.data->GetBuffer(), in_bytes.data(), in_bytes.size());
                }
            }
        }

        // The cell's converter run once; the result is null or its state.
        AutoPtr<ConversionResult> Run(Holder& in_source, Holder& io_target)
        {
            const SqlToSqlBuilderFunc builder =
                m_converters.GetSqlToSqlTable()[in_source.metadata->GetTDWType()][io_target.metadata->GetTDWType()];
            if (nullptr == builder)
            {
                __builtin_trap();
            }
            AutoPtr<ISqlToSqlConverter> converter = builder(*in_source.metadata, *io_target.metadata, nullptr);
            return converter->Convert(*in_source.data, *io_target.data);
        }

    private:
        Frame() : m_metadataFactory(ENC_UTF8, ENC_UTF16_LE)
        {
            // The message parameters of a refused text are wide strings; re-encoders and wide
            // readers use the platform's converters.
            orvex_wstring::InitializeAppCharEncoding();
            Platform::InitializePlatform(false, Platform::ODBC);
            SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(new SqlDataTypeUtilities());
        }

        SqlTypeMetadataFactory m_metadataFactory;
        SqlDataFactory m_dataFactory;
        SqlConverterFactory m_converters;
    };

    inline bool Is(const ConversionResult* in_result, TypeConversionState in_state)
    {
        return (nullptr != in_result) && (in_state == in_result->GetConversionState());
    }

    // No result, or only a warning: the value is written.
    inline bool IsWritten(const ConversionResult* in_result)
    {
        return (nullptr == in_result) || Is(in_result, CONV_FRACTIONAL_TRUNCATION) || Is(in_result, CONV_STRING_TRUNCATION);
    }
}

#endif
