/*
 * Keeps the verbose type, the datetime or interval subcode and the concise type of a descriptor
 * record in step, and checks that they fit together. The concise type itself belongs to the
 * derived record, which supplies SetConciseType and IsLegalGeneralType; SetType turns a verbose
 * type into a concise one and hands it over. CheckConsistency remembers a passed check in
 * m_isConsistencyChecked, so whoever changes a field has to call OnConsistencyPotentiallyViolated
 * for the next check to run.
 */
#include "Descriptor/DescriptorRecord.h"

#include "DSI/IConnection.h"
#include "Descriptor/DescriptorHelper.h"
#include "Support/BadPrecisionException.h"
#include "Support/BadScaleException.h"
#include "Support/BadTypeMetadataException.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/TypeMetadata.h"

#include <sqlext.h>

using namespace Orvex::ODBC;
using namespace Orvex::Support;

namespace {

[[noreturn]] void ThrowInconsistent(const char* in_key)
{
    throw ErrorException(DIAG_INCONSISTENT_DSCPTR_INFO, ODBC_ERROR, in_key);
}

} // namespace

// The connection is dereferenced here, so it must not be null. Its two type utilities are
// borrowed: the record keeps plain pointers and its destructor frees none of them.
DescriptorRecord::DescriptorRecord(DSI::IConnection* in_connection, std::int16_t in_type, std::int16_t in_intervalCode) :
    m_type(in_type),
    m_intervalCode(in_intervalCode),
    m_connection(in_connection),
    m_sqlTypeUtilities(in_connection->GetSqlDataTypeUtilities()),
    m_cTypeUtilities(in_connection->GetSqlCDataTypeUtilities()),
    m_isConsistencyChecked(false)
{
}

DescriptorRecord::~DescriptorRecord()
{
}

bool DescriptorRecord::IsLegalType(std::int16_t in_type, std::int16_t in_conciseType) const
{
    // The verbose types SQL_DATETIME and SQL_INTERVAL can also pass through the concise type:
    // SQL_DATETIME with a datetime concise type is legal, with an interval one it fails this part
    // of the test.
    return IsLegalGeneralType(in_type) ||
        m_cTypeUtilities->IsSupportedCustomType(in_type) ||
        m_sqlTypeUtilities->IsSupportedCustomType(in_type) ||
        ((SQL_DATETIME == in_type) && m_sqlTypeUtilities->IsDatetimeType(in_conciseType)) ||
        ((SQL_INTERVAL == in_type) && m_sqlTypeUtilities->IsIntervalType(in_conciseType));
}

bool DescriptorRecord::IsLegalConciseType(std::int16_t in_conciseType) const
{
    return IsLegalGeneralType(in_conciseType) ||
        m_sqlTypeUtilities->IsDatetimeType(in_conciseType) ||
        m_sqlTypeUtilities->IsIntervalType(in_conciseType) ||
        m_cTypeUtilities->IsSupportedCustomType(in_conciseType) ||
        m_sqlTypeUtilities->IsSupportedCustomType(in_conciseType);
}

void DescriptorRecord::SetTypeAndIntervalCode(std::int16_t in_conciseType)
{
    m_type = DescriptorHelper::GetDescTypeFromConciseType(in_conciseType);
    m_intervalCode = DescriptorHelper::GetIntervalCodeFromConciseType(in_conciseType);
}

bool DescriptorRecord::SetType(std::int16_t in_type)
{
    if (SQL_DATETIME == in_type)
    {
        // The subcode must already be in the record, because the verbose type alone does not tell
        // a date from a timestamp. With SQL_CODE_DATE stored, SQL_DATETIME leads to the concise
        // type for a date.
        if (!DescriptorHelper::IsDatetimeCode(m_intervalCode))
        {
            ThrowInconsistent("InvalidDatetimeCodeIdent");
        }
        return SetConciseType(DescriptorHelper::GetConciseTypeForDatetimeSubcode(m_intervalCode));
    }
    if (SQL_INTERVAL == in_type)
    {
        if (!DescriptorHelper::IsIntervalCode(m_intervalCode))
        {
            ThrowInconsistent("InvalidIntervalCode");
        }
        return SetConciseType(DescriptorHelper::GetConciseTypeForIntervalSubcode(m_intervalCode));
    }
    if (IsLegalGeneralType(in_type))
    {
        // Stored before the virtual call, so the derived SetConciseType already sees the new
        // verbose type.
        m_type = in_type;
        return SetConciseType(in_type);
    }
    ThrowInconsistent("IllegalDescType");
}

void DescriptorRecord::CheckConsistency(std::int16_t in_conciseType, TypeMetadata* in_metadata)
{
    // A failed check throws before the flag is set at the end, so the same record is tested again
    // on the next call.
    if (m_isConsistencyChecked)
    {
        return;
    }
    if (!IsLegalType(m_type, in_conciseType))
    {
        ThrowInconsistent("IllegalDescType");
    }
    if (!IsLegalConciseType(in_conciseType))
    {
        ThrowInconsistent("IllegalDescConciseType");
    }
    if ((SQL_DATETIME == m_type) && !DescriptorHelper::IsDatetimeCode(m_intervalCode))
    {
        ThrowInconsistent("InvalidDatetimeCodeIdent");
    }
    if ((SQL_INTERVAL == m_type) && !DescriptorHelper::IsIntervalCode(m_intervalCode))
    {
        ThrowInconsistent("InvalidIntervalCode");
    }
    // Null metadata skips the scale and precision checks; the type rules above still apply.
    if (nullptr != in_metadata)
    {
        try
        {
            in_metadata->CheckValidity();
        }
        catch (const BadScaleException& e)
        {
            throw ErrorException(DIAG_INVALID_PRECISION_OR_SCALE, e.GetLocalizableDiagnostic());
        }
        catch (const BadPrecisionException& e)
        {
            throw ErrorException(DIAG_INVALID_PRECISION_OR_SCALE, e.GetLocalizableDiagnostic());
        }
        catch (const BadTypeMetadataException& e)
        {
            throw ErrorException(DIAG_INCONSISTENT_DSCPTR_INFO, e.GetLocalizableDiagnostic());
        }
    }
    m_isConsistencyChecked = true;
}
