#include "Descriptor/DataParamSource.h"

#include "DSI/BadStateException.h"
#include "DSI/IConnection.h"
#include "Descriptor/ImplParamDescriptorRecord.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

using namespace Orvex::ODBC;
using namespace Orvex::Support;

namespace {

[[noreturn]] void ThrowCannotSet()
{
    throw Orvex::DSI::BadStateException(ODBC_ERROR, "CannotSetParmSrcAttrDuringPushData");
}

} // namespace

DataParamSource::DataParamSource(ImplParamDescriptorRecord& in_record, bool in_clone) :
    ImplParamSource(in_record, in_clone),
    m_sqlData(in_record.GetDSIConnection().GetSqlDataFactory()->CreateNewSqlData(*m_record->GetMetadata()).Detach()),
    m_isInputDefault(false)
{
}

DataParamSource::~DataParamSource()
{
    delete m_sqlData;
}

void DataParamSource::SetCaseSensitive(bool) { ThrowCannotSet(); }
void DataParamSource::SetIntervalPrecision(std::int32_t) { ThrowCannotSet(); }
void DataParamSource::SetLength(std::uint64_t) { ThrowCannotSet(); }
void DataParamSource::SetName(const orvex_wstring&) { ThrowCannotSet(); }
void DataParamSource::SetParameterType(DSI::DSIParameterType) { ThrowCannotSet(); }
void DataParamSource::SetPrecision(std::int16_t) { ThrowCannotSet(); }
void DataParamSource::SetScale(std::int16_t) { ThrowCannotSet(); }
void DataParamSource::SetEncoding(EncodingType) { ThrowCannotSet(); }
void DataParamSource::SetNullable(DSI::DSINullable) { ThrowCannotSet(); }
void DataParamSource::SetSQLType(std::int16_t) { ThrowCannotSet(); }
void DataParamSource::SetUnnamed(bool) { ThrowCannotSet(); }
void DataParamSource::SetMetadata(AutoPtr<SqlTypeMetadata>) { ThrowCannotSet(); }
void DataParamSource::SetUnsigned(bool) { ThrowCannotSet(); }
void DataParamSource::SetCustomField(std::int16_t, AutoPtr<AttributeData>) { ThrowCannotSet(); }

bool DataParamSource::IsNull()
{
    return m_sqlData->IsNull();
}

bool DataParamSource::IsInputDefaultValue()
{
    return m_isInputDefault;
}
