#include "Support/SqlTranslation.h"

#include <new>

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"
#include "Support/SharedLibrary.h"

namespace Orvex { namespace Support {

SqlTranslation::SqlTranslation(const orvex_wstring& in_libraryPath) :
    m_library(new SharedLibrary(in_libraryPath, nullptr)),
    m_driverToDataSource(reinterpret_cast<TranslateFunction>(m_library->GetSymbol("SQLDriverToDataSource", true))),
    m_dataSourceToDriver(reinterpret_cast<TranslateFunction>(m_library->GetSymbol("SQLDataSourceToDriver", true)))
{
}

SqlTranslation::~SqlTranslation()
{
}

AutoPtr<SqlTranslation> SqlTranslation::MakeNewSqlTranslationFromPath(const orvex_wstring& in_libraryPath)
{
    try
    {
        return AutoPtr<SqlTranslation>(new SqlTranslation(in_libraryPath));
    }
    catch (const std::bad_alloc&)
    {
        ORVEX_RETHROW;
    }
    catch (...)
    {
        ORVEX_THROW(ErrorException(DIAG_CANT_LOAD_TRANS_DLL, ErrorException::GetCurrentExceptionLocalizableDiagnostic(), -1, -1));
    }
}

}}
