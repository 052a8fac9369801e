/*
 * Makes a statement's cursor on demand, closes it, and keeps the data store statement told of the
 * rowset size. CursorForRowset drives the first half: it calls InitializeCursor when no cursor
 * exists, then SetRowsetSize when the requested size differs from m_lastRowsetSize. The result
 * under the cursor comes from the subclass through GetCurrentResult. The virtual defaults describe
 * a manager with no further result and no parameters.
 */
#include "QueryManager/QueryManager.h"

#include "Attributes/StatementAttributes.h"
#include "Cursor/ForwardOnlyCursor.h"
#include "DataProcessing/OutputDataSettings.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/ImplRowDescriptor.h"
#include "Exceptions/ODBCInternalException.h"
#include "Include/DiagManager.h"
#include "Statement/Statement.h"

#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIStmtPropertyKey.h"
#include "DSI/IDriver.h"
#include "DSI/IStatement.h"

#include "Support/AttributeData.h"
#include "Support/OrvexAbort.h"

namespace Orvex {
namespace ODBC {

using Support::orvex_wstring;

QueryManager::QueryManager(Statement& in_statement) : m_statement(in_statement), m_lastRowsetSize(1)
{
    // Starting from the size the data store statement already holds spares a SetProperty call when
    // the first fetch uses that same size; 1 stays when the property is absent.
    Support::AttributeData* value = m_statement.GetDSIStatement()->GetProperty(DSI::DSI_STMT_ROWSET_SIZE);
    if (nullptr != value)
    {
        m_lastRowsetSize = static_cast<std::uint32_t>(OutputDataSettings::ToInteger(*value));
    }
}

QueryManager::~QueryManager() {}

void QueryManager::NotifyDoneWithResults() {}

bool QueryManager::MoveToNextResult()
{
    return false;
}

std::uint16_t QueryManager::GetNumParams()
{
    return 0;
}

// Requires that no cursor exists; CloseCursor must come before a second call. Throws when there is
// no current result.
void QueryManager::InitializeCursor()
{
    if (!m_cursor.IsNull())
    {
        ORVEX_THROW_ASSERTION("%s", "!m_cursor");
    }
    DSI::IResult* result = GetCurrentResult();
    if (nullptr == result)
    {
        throw ODBCInternalException(orvex_wstring("NoMoreDataToFetch"));
    }
    StatementAttributes* attributes = m_statement.GetAttributes();
    const Support::AttributeData* cursorType = attributes->GetAttribute(SQL_ATTR_CURSOR_TYPE);
    // A missing attribute counts as forward-only.
    if ((nullptr != cursorType) && (SQL_CURSOR_FORWARD_ONLY != OutputDataSettings::ToInteger(*cursorType)))
    {
        throw ODBCInternalException(orvex_wstring("InvalidCursorType"));
    }
    // 1 stands when there is no driver or no such property, which makes the cursor's last argument
    // false; any other value, such as 0, makes it true.
    std::uint16_t anyOrder = 1;
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    if (nullptr != driver)
    {
        Support::AttributeData* value = driver->GetProperty(DSI::DSI_DRIVER_RETRIEVE_DATA_ANY_ORDER);
        if (nullptr != value)
        {
            anyOrder = static_cast<std::uint16_t>(OutputDataSettings::ToInteger(*value));
        }
    }
    const Support::AttributeData* bookmarks = attributes->GetAttribute(SQL_ATTR_USE_BOOKMARKS);
    const bool bookmarksEnabled = (nullptr != bookmarks) && (SQL_UB_VARIABLE == OutputDataSettings::ToInteger(*bookmarks));
    m_cursor.Attach(
        new ForwardOnlyCursor(m_statement, result, &m_statement.GetDiagManager(), bookmarksEnabled, 1 != anyOrder));
}

void QueryManager::SetRowsetSize(SQLULEN in_rowsetSize)
{
    DSI::IStatement* dsiStatement = m_statement.GetDSIStatement();
    Support::AutoPtr<Support::AttributeData> value(
        Support::AttributeData::MakeNewUIntNativeAttributeData(static_cast<Support::AttributeData::UIntNative>(in_rowsetSize)));
    // The data store may supply its own value to use instead; the AutoPtr holds whichever one is
    // used until Detach gives it up to SetProperty.
    Support::AttributeData* similar = dsiStatement->GetNewSimilarValue(DSI::DSI_STMT_ROWSET_SIZE, value.Get());
    if (nullptr != similar)
    {
        value.Attach(similar);
    }
    dsiStatement->SetProperty(DSI::DSI_STMT_ROWSET_SIZE, value.Detach());
    // Recorded last, so if SetProperty throws, the old size stays and the next fetch tries again.
    m_lastRowsetSize = static_cast<std::uint32_t>(in_rowsetSize);
}

// Also usable without a cursor: the IRD is reset either way.
void QueryManager::CloseCursor()
{
    m_statement.GetIRD()->Reset();
    m_cursor = nullptr;
}

std::int64_t QueryManager::GetCursorRow()
{
    if (m_cursor.IsNull())
    {
        ORVEX_THROW_ASSERTION("%s", "m_cursor");
    }
    return m_cursor->GetCurrentRow();
}

bool QueryManager::IsCursorOnValidRow() const
{
    return !m_cursor.IsNull() && (Cursor::IN_RESULT_SET == m_cursor->GetLocation());
}

} // namespace ODBC
} // namespace Orvex
