// Turns one bound input value (lengths, indicator, buffer) into its SQL value through a
// C-to-SQL converter kept per parameter.
#ifndef ORVEX_ODBC_PARAMVALUECONVERTER_H
#define ORVEX_ODBC_PARAMVALUECONVERTER_H

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <vector>

namespace Orvex {
namespace Support {
class ICToSqlConverter;
class IWarningListener;
class SqlCData;
class SqlConverterFactory;
class SqlData;
class TypeConversionInfo;
} // namespace Support

namespace ODBC {

class DataParamSource;
class DescriptorContext;

class ParamValueConverter
{
public:
    explicit ParamValueConverter(DescriptorContext& in_context);
    // Takes the converters over; the source keeps an empty list.
    ParamValueConverter(ParamValueConverter& io_other);
    ParamValueConverter& operator=(const ParamValueConverter&) = delete;
    ~ParamValueConverter();

    // True when the value was handled (converted, NULL or default); false for
    // data-at-execution.
    bool ConvertInputParamValue(
        SQLLEN* in_octetLengthPtr,
        SQLLEN* in_indicatorPtr,
        Support::SqlCData& io_cData,
        std::int32_t in_setNumber,
        std::uint16_t in_paramNumber,
        DataParamSource& io_source);

    // The length of character or binary data, or SQL_NTS; HY090 for a bad length.
    static SQLLEN GetLengthOfSourceData(
        const void* in_data,
        const SQLLEN* in_octetLengthPtr,
        std::int32_t in_setNumber,
        std::uint16_t in_paramNumber);

    [[noreturn]] static void ThrowInvalidUseOfNullPointerException(std::int32_t in_setNumber, std::uint16_t in_paramNumber);

    Support::ICToSqlConverter* GetConverter(std::uint16_t in_paramNumber, Support::SqlCData& in_cData, Support::SqlData& in_sqlData);

    void Reset();
    // How many converters the factory built (each once per parameter).
    std::uint32_t GetConvertersCreated() const { return m_convertersCreated; }
    // Whether the last ConvertInputParamValue posted a warning for its value.
    bool PostedWarning() const { return m_postedWarning; }

private:
    void GetSourceTypeAndLength(Support::SqlCData& io_cData, Support::SqlData& in_sqlData,
        SQLLEN* in_octetLengthPtr, std::int32_t in_setNumber, std::uint16_t in_paramNumber);
    void AllocateTargetBuffer(Support::SqlCData& in_cData, Support::SqlData& io_sqlData);
    std::int16_t GetEffectiveCType(const Support::SqlCData& in_cData, const Support::SqlData& in_sqlData) const;

    std::vector<Support::ICToSqlConverter*> m_converters;
    Support::IWarningListener* m_listener;
    Support::SqlConverterFactory* m_factory;
    Support::TypeConversionInfo* m_typeInfo;
    std::uint32_t m_convertersCreated;
    bool m_postedWarning;
};

} // namespace ODBC
} // namespace Orvex

#endif
