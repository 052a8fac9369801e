#include "Descriptor/AutoPopulateParamSource.h"

#include "DSI/BadStateException.h"
#include "DSI/CallbackException.h"
#include "Descriptor/ImplParamDescriptorRecord.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <limits>

using namespace Orvex::ODBC;
using namespace Orvex::Support;

namespace {

const std::uint64_t MAX_OCTETS = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

[[noreturn]] void ThrowQueryDuringPopulate()
{
    throw Orvex::DSI::BadStateException(ODBC_ERROR, "CannotQueryParmSrcDuringPopulate");
}

// Runs a record change; an error leaves as a callback error with the same diagnostic.
template <typename Work>
void AsCallback(Work in_work)
{
    try
    {
        in_work();
    }
    catch (const Orvex::DSI::CallbackException&)
    {
        throw;
    }
    catch (const ErrorException& e)
    {
        throw Orvex::DSI::CallbackException(e.GetLocalizableDiagnostic(), e.GetRowNumber(), e.GetColumnNumber());
    }
}

} // namespace

AutoPopulateParamSource::AutoPopulateParamSource(ImplParamDescriptorRecord& in_record) :
    ImplParamSource(in_record, false)
{
    in_record.SetBindingChanged(false);
}

AutoPopulateParamSource::~AutoPopulateParamSource()
{
}

AttributeData* AutoPopulateParamSource::GetCustomField(std::int16_t)
{
    ThrowQueryDuringPopulate();
}

void AutoPopulateParamSource::SetCaseSensitive(bool in_isCaseSensitive)
{
    std::int32_t value = in_isCaseSensitive ? 1 : 0;
    AsCallback([&]() { m_record->SetField(SQL_DESC_CASE_SENSITIVE, &value, 0); });
}

void AutoPopulateParamSource::SetIntervalPrecision(std::int32_t in_precision)
{
    m_record->GetMetadata()->SetIntervalPrecision(in_precision);
}

void AutoPopulateParamSource::SetLength(std::uint64_t in_length)
{
    SqlTypeMetadata& meta = *m_record->GetMetadata();
    meta.SetLength(in_length);
    if (meta.IsBinaryType() && (0 == meta.GetBinaryOctetLengthMode()))
    {
        meta.SetOctetLength(std::min(in_length, MAX_OCTETS));
    }
    else if (meta.IsAnyCharacterType() && (0 == meta.GetCharOctetLengthMode()))
    {
        std::uint64_t unit = 1;
        switch (meta.GetEncoding())
        {
            case ENC_UTF16_LE:
            case ENC_UTF16_BE: unit = 2; break;
            case ENC_UTF32_LE:
            case ENC_UTF32_BE: unit = 4; break;
            default: break;
        }
        std::uint64_t octets = (in_length > MAX_OCTETS / unit) ? MAX_OCTETS : in_length * unit;
        meta.SetOctetLength(octets);
    }
}

void AutoPopulateParamSource::SetName(const orvex_wstring& in_name)
{
    AsCallback([&]() { m_record->SetName(in_name); });
}

void AutoPopulateParamSource::SetParameterType(DSI::DSIParameterType in_type)
{
    std::int16_t value = 0;
    switch (in_type)
    {
        case DSI::PARAMETER_TYPE_INPUT: value = SQL_PARAM_INPUT; break;
        case DSI::PARAMETER_TYPE_INPUT_OUTPUT: value = SQL_PARAM_INPUT_OUTPUT; break;
        case DSI::PARAMETER_TYPE_OUTPUT:
        case DSI::PARAMETER_TYPE_RETURN_VALUE: value = SQL_PARAM_OUTPUT; break;
        default: throw Orvex::DSI::CallbackException(ODBC_ERROR, "InvalidParameterType");
    }
    AsCallback([&]() { m_record->SetField(SQL_DESC_PARAMETER_TYPE, &value, 0); });
}

void AutoPopulateParamSource::SetPrecision(std::int16_t in_precision)
{
    m_record->GetMetadata()->SetPrecision(in_precision);
}

void AutoPopulateParamSource::SetScale(std::int16_t in_scale)
{
    m_record->GetMetadata()->SetScale(in_scale);
}

void AutoPopulateParamSource::SetEncoding(EncodingType in_encoding)
{
    m_record->GetMetadata()->SetEncoding(in_encoding);
}

void AutoPopulateParamSource::SetNullable(DSI::DSINullable in_nullable)
{
    std::int16_t value = (DSI::DSI_NO_NULLS == in_nullable) ? SQL_NO_NULLS
        : (DSI::DSI_NULLABLE == in_nullable)                ? SQL_NULLABLE
                                                            : SQL_NULLABLE_UNKNOWN;
    AsCallback([&]() { m_record->SetField(SQL_DESC_NULLABLE, &value, 0); });
}

void AutoPopulateParamSource::SetSQLType(std::int16_t in_sqlType)
{
    AsCallback([&]() { m_record->SetField(SQL_DESC_CONCISE_TYPE, &in_sqlType, 0); });
}

void AutoPopulateParamSource::SetUnnamed(bool in_isUnnamed)
{
    std::int16_t value = in_isUnnamed ? SQL_UNNAMED : SQL_NAMED;
    AsCallback([&]() { m_record->SetField(SQL_DESC_UNNAMED, &value, 0); });
}

void AutoPopulateParamSource::SetMetadata(AutoPtr<SqlTypeMetadata> in_metadata)
{
    AsCallback([&]() { m_record->SetMetadata(std::move(in_metadata)); });
}

void AutoPopulateParamSource::SetUnsigned(bool in_isUnsigned)
{
    std::int16_t value = in_isUnsigned ? 1 : 0;
    AsCallback([&]() { m_record->SetField(SQL_DESC_UNSIGNED, &value, 0); });
}

void AutoPopulateParamSource::SetCustomField(std::int16_t in_fieldId, AutoPtr<AttributeData> in_value)
{
    AsCallback([&]() { m_record->SetCustomField(in_fieldId, std::move(in_value)); });
}

SqlData* AutoPopulateParamSource::GetSqlDataForOutput() { ThrowQueryDuringPopulate(); }
bool AutoPopulateParamSource::IsPushedValue() { throw Orvex::DSI::BadStateException(ODBC_ERROR, "PushValueStatusUnknown"); }
bool AutoPopulateParamSource::IsNull() { ThrowQueryDuringPopulate(); }
bool AutoPopulateParamSource::IsInputDefaultValue() { ThrowQueryDuringPopulate(); }
const void* AutoPopulateParamSource::GetInputData(std::uint32_t&) { ThrowQueryDuringPopulate(); }
SqlData* AutoPopulateParamSource::GetInputSqlData() { ThrowQueryDuringPopulate(); }
