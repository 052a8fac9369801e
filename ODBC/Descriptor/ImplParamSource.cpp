#include "Descriptor/ImplParamSource.h"

#include "DSI/CallbackException.h"
#include "Descriptor/ImplParamDescriptorRecord.h"
#include "Support/ComponentId.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <stdexcept>

using namespace Orvex::ODBC;
using namespace Orvex::Support;

namespace {

// Reads a record field; any error leaves as a callback error with the same diagnostic.
template <typename T>
T ReadField(const ImplParamDescriptorRecord& in_record, std::int16_t in_fieldId)
{
    T value = 0;
    try
    {
        in_record.GetField(nullptr, in_fieldId, &value, 0, nullptr, false);
    }
    catch (const ErrorException& e)
    {
        throw Orvex::DSI::CallbackException(e.GetLocalizableDiagnostic(), e.GetRowNumber(), e.GetColumnNumber());
    }
    return value;
}

[[noreturn]] void ThrowNotRecognised()
{
    throw Orvex::DSI::CallbackException(ODBC_ERROR, "DescFieldNotRecg");
}

} // namespace

ImplParamSource::ImplParamSource(ImplParamDescriptorRecord& in_record, bool in_clone) :
    m_clone(in_clone ? new ImplParamDescriptorRecord(in_record) : nullptr),
    m_record(in_clone ? m_clone : &in_record),
    m_bindingChanged(in_record.HasBindingChanged())
{
    if (in_clone && (SQL_PARAM_INPUT_OUTPUT != in_record.GetParameterType()))
    {
        m_clone->SetBindingChanged(false);
    }
}

ImplParamSource::ImplParamSource(const ImplParamSource& in_other) :
    m_clone(nullptr),
    m_record(in_other.m_record),
    m_bindingChanged(in_other.m_bindingChanged)
{
    if (nullptr != in_other.m_clone)
    {
        throw std::runtime_error(
            "Orvex::ODBC::ImplParamSource::ImplParamSource(const ImplParamSource&): Cannot copy an "
            "ImplParamSource with a cloned IPD record.");
    }
}

ImplParamSource::~ImplParamSource()
{
    delete m_clone;
}

std::int32_t ImplParamSource::GetIntervalPrecision() { return m_record->GetMetadata()->GetIntervalPrecision(); }
std::uint64_t ImplParamSource::GetLength() { return m_record->GetMetadata()->GetLength(); }
const orvex_wstring& ImplParamSource::GetName() { return m_record->GetName(); }
std::int32_t ImplParamSource::GetNumPrecRadix() { return m_record->GetMetadata()->GetNumPrecRadix(); }
std::int64_t ImplParamSource::GetOctetLength() { return m_record->GetMetadata()->GetOctetLength(); }
std::int16_t ImplParamSource::GetPrecision() { return m_record->GetMetadata()->GetPrecision(); }
std::int16_t ImplParamSource::GetScale() { return m_record->GetMetadata()->GetScale(); }
EncodingType ImplParamSource::GetEncoding() { return m_record->GetMetadata()->GetEncoding(); }
std::int16_t ImplParamSource::GetSqlType() { return m_record->GetMetadata()->GetSqlType(); }
std::int16_t ImplParamSource::GetDataSourceType() { return m_record->GetMetadata()->GetDataSourceType(); }
bool ImplParamSource::IsUnsigned() { return m_record->GetMetadata()->IsUnsigned(); }
std::uint16_t ImplParamSource::GetParameterNumber() { return m_record->GetRecordNumber(); }
SqlTypeMetadata* ImplParamSource::GetMetadata() { return m_record->GetMetadata(); }
AttributeData* ImplParamSource::GetCustomField(std::int16_t in_fieldId) { return m_record->GetCustomField(in_fieldId); }
bool ImplParamSource::HasBindingChanged() { return m_bindingChanged; }

Orvex::DSI::DSIParameterType ImplParamSource::GetParameterType()
{
    std::int16_t type = ReadField<std::int16_t>(*m_record, SQL_DESC_PARAMETER_TYPE);
    switch (type)
    {
        case SQL_PARAM_INPUT: return DSI::PARAMETER_TYPE_INPUT;
        case SQL_PARAM_INPUT_OUTPUT: return DSI::PARAMETER_TYPE_INPUT_OUTPUT;
        case SQL_PARAM_OUTPUT: return DSI::PARAMETER_TYPE_OUTPUT;
        default: throw Orvex::DSI::CallbackException(ODBC_ERROR, "InvalidParameterType");
    }
}

bool ImplParamSource::IsCaseSensitive()
{
    std::int32_t value = ReadField<std::int32_t>(*m_record, SQL_DESC_CASE_SENSITIVE);
    if ((0 != value) && (1 != value))
    {
        ThrowNotRecognised();
    }
    return 1 == value;
}

Orvex::DSI::DSINullable ImplParamSource::IsNullable()
{
    std::int16_t value = ReadField<std::int16_t>(*m_record, SQL_DESC_NULLABLE);
    if ((value < 0) || (value > 2))
    {
        ThrowNotRecognised();
    }
    return static_cast<DSI::DSINullable>(value);
}

bool ImplParamSource::IsUnnamed()
{
    std::int16_t value = ReadField<std::int16_t>(*m_record, SQL_DESC_UNNAMED);
    if ((SQL_NAMED != value) && (SQL_UNNAMED != value))
    {
        ThrowNotRecognised();
    }
    return SQL_UNNAMED == value;
}
