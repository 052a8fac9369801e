// An ODBC translation library: a library exporting SQLDriverToDataSource and
// SQLDataSourceToDriver, loaded for as long as this object lives.
#ifndef ORVEX_SUPPORT_SQLTRANSLATION_H
#define ORVEX_SUPPORT_SQLTRANSLATION_H

#include <sqltypes.h>

#include "Support/AutoPtr.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class SharedLibrary;

class SqlTranslation
{
public:
    // The signature shared by both translation functions.
    typedef BOOL (SQL_API *TranslateFunction)(
        UDWORD in_option,
        SWORD in_sqlType,
        PTR in_valueIn,
        SDWORD in_valueInLength,
        PTR out_valueOut,
        SDWORD in_valueOutMax,
        SDWORD* out_valueOutLength,
        UCHAR* out_errorMessage,
        SWORD in_errorMessageMax,
        SWORD* out_errorMessageLength);

    // Loads the library and both functions; on any failure nothing stays loaded.
    explicit SqlTranslation(const orvex_wstring& in_libraryPath);
    ~SqlTranslation();

    SqlTranslation(const SqlTranslation&) = delete;
    SqlTranslation& operator=(const SqlTranslation&) = delete;

    // A library that cannot be loaded or lacks a function raises IM009 with the underlying
    // diagnostic; running out of memory passes through.
    static AutoPtr<SqlTranslation> MakeNewSqlTranslationFromPath(const orvex_wstring& in_libraryPath);

    TranslateFunction GetDriverToDataSource() const { return m_driverToDataSource; }
    TranslateFunction GetDataSourceToDriver() const { return m_dataSourceToDriver; }

private:
    AutoPtr<SharedLibrary> m_library;
    TranslateFunction m_driverToDataSource;
    TranslateFunction m_dataSourceToDriver;
};

}}

#endif
