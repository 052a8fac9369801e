/*
 * Serves a pushed parameter value as input only: both input getters read m_sqlData and refuse a
 * default parameter, while the output and pushed-status queries throw BadStateException whatever
 * the state.
 */
#include "Descriptor/PushParamSource.h"

#include "DSI/BadStateException.h"
#include "DSI/NoDataInputParamException.h"
#include "Descriptor/ImplParamDescriptorRecord.h"
#include "Support/ComponentId.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Orvex::ODBC;
using namespace Orvex::Support;

PushParamSource::PushParamSource(ImplParamDescriptorRecord& in_record) :
    DataParamSource(in_record, false)
{
    // Building a source also changes the record: its binding-changed flag is cleared.
    in_record.SetBindingChanged(false);
}

PushParamSource::~PushParamSource()
{
}

SqlData* PushParamSource::GetSqlDataForOutput()
{
    throw DSI::BadStateException(ODBC_ERROR, "CannotSetParmSrcAttrDuringPushData");
}

bool PushParamSource::IsPushedValue()
{
    throw DSI::BadStateException(ODBC_ERROR, "PushValueStatusUnknown");
}

const void* PushParamSource::GetInputData(std::uint32_t& out_length)
{
    if (m_isInputDefault)
    {
        throw DSI::NoDataInputParamException(ODBC_ERROR, "CannotReadFromDefaultParam");
    }
    // A null value returns before out_length is written, so the length means something only beside
    // a non-null pointer.
    if (m_sqlData->IsNull())
    {
        return nullptr;
    }
    out_length = m_sqlData->GetLength();
    return m_sqlData->GetBuffer();
}

SqlData* PushParamSource::GetInputSqlData()
{
    if (m_isInputDefault)
    {
        throw DSI::NoDataInputParamException(ODBC_ERROR, "CannotReadFromDefaultParam");
    }
    // Unlike GetInputData, null values are not singled out here.
    return m_sqlData;
}
