/*
 * Gives an execution access to one parameter's value and guards its direction: a source is built
 * either for input or for output, and using it the other way throws. Input marked as pushed cannot
 * be read here either, so SetPushed has to come before the reads it is meant to block.
 */
#include "Descriptor/ExecuteParamSource.h"

#include "DSI/NoDataInputParamException.h"
#include "DSI/ReadFromOutputParamException.h"
#include "DSI/WriteToDefaultParamException.h"
#include "DSI/WriteToInputParamException.h"
#include "Descriptor/ImplParamDescriptorRecord.h"
#include "Support/ComponentId.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <sqlext.h>

using namespace Orvex::ODBC;
using namespace Orvex::Support;

ExecuteParamSource::ExecuteParamSource(ImplParamDescriptorRecord& in_record, bool in_hasInput, bool in_clone) :
    DataParamSource(in_record, in_clone),
    m_hasInput(in_hasInput),
    m_isPushed(false),
    m_outputRequested(false)
{
    // The value starts as null, so a source that nobody fills reads as null.
    m_sqlData->SetNull(true);
    // The input source of an input/output parameter leaves the binding-changed flag alone; other
    // sources clear it. ImplParamDescriptor::UpdateParameters reads that flag to decide whether to
    // call the executor.
    if (!((SQL_PARAM_INPUT_OUTPUT == in_record.GetParameterType()) && in_hasInput))
    {
        in_record.SetBindingChanged(false);
    }
}

ExecuteParamSource::~ExecuteParamSource()
{
}

SqlData* ExecuteParamSource::GetSqlDataForOutput()
{
    if (m_hasInput)
    {
        if (m_isInputDefault)
        {
            throw DSI::WriteToDefaultParamException(ODBC_ERROR, "WriteToDefaultParam");
        }
        throw DSI::WriteToInputParamException(ODBC_ERROR, "WriteToInputParam");
    }
    // Remembered so that WasSqlDataForOutputRequested can tell whether the output value was ever
    // asked for.
    m_outputRequested = true;
    return m_sqlData;
}

bool ExecuteParamSource::IsPushedValue()
{
    return m_isPushed;
}

const void* ExecuteParamSource::GetInputData(std::uint32_t& out_length)
{
    if (!m_hasInput)
    {
        throw DSI::ReadFromOutputParamException(ODBC_ERROR, "CannotReadFromOutputParam");
    }
    if (m_isPushed)
    {
        throw DSI::NoDataInputParamException(ODBC_ERROR, "CannotReadFromPushedParam");
    }
    // A null value is told by the null return alone; out_length is not written.
    if (m_sqlData->IsNull())
    {
        return nullptr;
    }
    out_length = m_sqlData->GetLength();
    return m_sqlData->GetBuffer();
}

SqlData* ExecuteParamSource::GetInputSqlData()
{
    if (!m_hasInput)
    {
        throw DSI::ReadFromOutputParamException(ODBC_ERROR, "CannotReadFromOutputParam");
    }
    if (m_isPushed)
    {
        throw DSI::NoDataInputParamException(ODBC_ERROR, "CannotReadFromPushedParam");
    }
    return m_sqlData;
}
