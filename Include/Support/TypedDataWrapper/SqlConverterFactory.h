// The factory of the converters between SQL and C values. Only its associations are here so far:
// the converter tables come with the conversion engine.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLCONVERTERFACTORY_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLCONVERTERFACTORY_H

namespace Orvex { namespace Support {

class IConversionFlagsSource;
class TypeConversionInfo;

class SqlConverterFactory
{
public:
    SqlConverterFactory() : m_flagsSource(nullptr), m_typeConversionInfo(nullptr) {}
    SqlConverterFactory(const SqlConverterFactory&) = delete;
    SqlConverterFactory& operator=(const SqlConverterFactory&) = delete;
    virtual ~SqlConverterFactory() {}

    // Not owned: the driver or a connection.
    void AssociateConversionFlagsSource(IConversionFlagsSource* in_source) { m_flagsSource = in_source; }
    IConversionFlagsSource* GetConversionFlagsSource() const { return m_flagsSource; }

    // Not owned; used from then on.
    void AssociateTypeConversionInfo(TypeConversionInfo* in_info) { m_typeConversionInfo = in_info; }
    TypeConversionInfo* GetTypeConversionInfo() const { return m_typeConversionInfo; }

private:
    IConversionFlagsSource* m_flagsSource;
    TypeConversionInfo* m_typeConversionInfo;
};

}} // namespace Orvex::Support

#endif
