// Hands out the converter for one pair of value types: SQL to application (C), application to
// SQL, or SQL to SQL. A driver supplies its own converters for chosen pairs through the hooks,
// which are asked first; every other pair comes from the factory's three tables, filled once at
// construction (ConverterTables.h).
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLCONVERTERFACTORY_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLCONVERTERFACTORY_H

#include <cstdint>

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConverterTables.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Orvex { namespace Support {

class DataSource;
class IConversionFlagsSource;
class IWarningListener;
class SqlCData;
class SqlData;
class SqlDataFactory;
class SqlTypeMetadata;
class TypeConversionInfo;
class TypeMetadata;

class SqlConverterFactory
{
public:
    // The three tables filled by the standard fillers; no type-conversion info, no flags source.
    SqlConverterFactory();
    SqlConverterFactory(const SqlConverterFactory&) = delete;
    SqlConverterFactory& operator=(const SqlConverterFactory&) = delete;
    virtual ~SqlConverterFactory();

    // A data source that presents the values of in_source (of the source type) in the target
    // type, converting piecewise where it can. The row counter and the listener must outlive it;
    // the caller advances the counter whenever in_source moves to another value.
    virtual AutoPtr<DataSource> CreateConvertingDataSource(
        DataSource& in_source,
        const std::uint64_t& in_rowCounter,
        const SqlTypeMetadata& in_sourceMetadata,
        const SqlTypeMetadata& in_targetMetadata,
        SqlDataFactory& in_dataFactory,
        IWarningListener& in_warningListener);

    // Whether a driver-defined C type code converts to or from a SQL type; the base answers
    // false. Asked by the type-conversion info's convertibility checks, never by the factory.
    virtual bool CanConvertCustomCTypeToSql(std::int16_t in_cType, TDWType in_sqlType);
    virtual bool CanConvertSqlToCustomCType(TDWType in_sqlType, std::int16_t in_cType);

    // The driver's own converter for the pair, or null; the base returns null.
    virtual AutoPtr<ISqlToCConverter> CreateNewCustomSqlToCConverter(
        SqlData& in_source,
        SqlCData& in_target,
        IWarningListener* in_warningListener);
    virtual AutoPtr<ICToSqlConverter> CreateNewCustomCToSqlConverter(
        SqlCData& in_source,
        SqlData& in_target,
        IWarningListener* in_warningListener);
    virtual AutoPtr<ISqlToSqlConverter> CreateNewCustomSqlToSqlConverter(
        SqlData& in_source,
        SqlData& in_target,
        IWarningListener* in_warningListener);

    // The choice of CreateConvertingDataSource without the pass-through.
    AutoPtr<DataSource> CreateGenericConvertingDataSource(
        DataSource& in_source,
        const std::uint64_t& in_rowCounter,
        const SqlTypeMetadata& in_sourceMetadata,
        const SqlTypeMetadata& in_targetMetadata,
        SqlDataFactory& in_dataFactory,
        IWarningListener& in_warningListener);

    // Not owned; replaces an earlier one. A null pointer goes back to the process-wide default.
    void AssociateTypeConversionInfo(const TypeConversionInfo& in_info) { m_typeConversionInfo = &in_info; }
    void AssociateTypeConversionInfo(const TypeConversionInfo* in_info) { m_typeConversionInfo = in_info; }
    // The associated info, else the process-wide default TypeConversionInfo::s_instance.
    const TypeConversionInfo& GetTypeConversionInfo() const;

    // Not owned; every converter created from then on gets it. A null pointer removes it.
    void AssociateConversionFlagsSource(IConversionFlagsSource& in_source) { m_conversionFlagsSource = &in_source; }
    void AssociateConversionFlagsSource(IConversionFlagsSource* in_source) { m_conversionFlagsSource = in_source; }
    IConversionFlagsSource* GetConversionFlagsSource() const { return m_conversionFlagsSource; }

    // The converter of the pair, owned by the caller: the hook's when it gives one, else the
    // table's. The listener must not be null; a C DEFAULT type is resolved to the default C type
    // of the SQL side for choosing the cell. InvalidTypeConversionException
    // "DataConvAlgorithmNotSupported" for a pair without a converter.
    AutoPtr<ISqlToCConverter> CreateNewSqlToCConverter(
        SqlData& in_source,
        SqlCData& in_target,
        IWarningListener* in_warningListener);
    AutoPtr<ICToSqlConverter> CreateNewCToSqlConverter(
        SqlCData& in_source,
        SqlData& in_target,
        IWarningListener* in_warningListener);
    AutoPtr<ISqlToSqlConverter> CreateNewSqlToSqlConverter(
        SqlData& in_source,
        SqlData& in_target,
        IWarningListener* in_warningListener);

    // InvalidTypeConversionException "DataConvAlgorithmNotSupported" with the two type names.
    [[noreturn]] void ThrowUnsupportedConversionException(const TypeMetadata& in_source, const TypeMetadata& in_target)
        const;

    // The tables, read-only: [source type value][target type value], null for an unsupported pair.
    const SqlToCConverterTable& GetSqlToCTable() const { return m_sqlToCTable; }
    const SqlToSqlConverterTable& GetSqlToSqlTable() const { return m_sqlToSqlTable; }
    const CToSqlConverterTable& GetCToSqlTable() const { return m_cToSqlTable; }

    // True when any of the three tables holds a builder for the pair; false outside 0 to 80.
    bool CanConvert(TDWType in_source, TDWType in_target) const;

protected:
    // The fillers of the three tables, for a factory built over other cells.
    struct TableFillers
    {
        void (*sqlToC)(IConversionFlagsSource*, SqlToCConverterTable&);
        void (*sqlToSql)(IConversionFlagsSource*, SqlToSqlConverterTable&);
        void (*cToSql)(IConversionFlagsSource*, CToSqlConverterTable&);
    };

    explicit SqlConverterFactory(const TableFillers& in_fillers);

private:
    SqlToCConverterTable m_sqlToCTable;
    SqlToSqlConverterTable m_sqlToSqlTable;
    CToSqlConverterTable m_cToSqlTable;
    const TypeConversionInfo* m_typeConversionInfo;
    IConversionFlagsSource* m_conversionFlagsSource;
};

}} // namespace Orvex::Support

#endif
