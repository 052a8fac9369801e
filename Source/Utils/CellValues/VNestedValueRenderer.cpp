#include "Source/Utils/CellValues/VNestedValueRenderer.h"

#include "Source/Core/VantuErrorComponents.h"
#include "DSI/DSITypeUtilities.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/VJSONParsingFailedGeneralException.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Source/Utils/CellValues/VCellTextDecoder.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu";
const char* const LOG_CLASS = "VNestedValueRenderer";

std::string Text(const VJsonValue& in_value)
{
    return std::string(in_value.GetString(), in_value.GetStringLength());
}

void SetText(VJsonValue& io_value, const std::string& in_text, VJsonDocument& io_document)
{
    io_value.SetString(in_text.data(), static_cast<rapidjson::SizeType>(in_text.size()), io_document.GetAllocator());
}
} // namespace

VNestedValueRenderer::VNestedValueRenderer(ILogger* in_logger,
                                           const VCellTextDecoder& in_decoder,
                                           bool in_timestampPicos) :
    m_logger(in_logger),
    m_decoder(in_decoder),
    m_timestampPicos(in_timestampPicos)
{
}

std::string VNestedValueRenderer::Render(const _CVCellMetadata& in_cell,
                                         const std::string& in_text,
                                         const std::string& in_schema) const
{
    const char* const detail = in_cell.isRepeated ? "Error parsing repeated data." : "Error parsing nested data.";
    VJsonDocument cell;
    cell.Parse(in_text.c_str(), in_text.size());
    if (cell.HasParseError())
    {
        throw QueryEngine::V1::VJSONParsingFailedGeneralException(detail);
    }
    VJsonDocument schema;
    schema.Parse(in_schema.c_str(), in_schema.size());
    if (!schema.HasParseError() && schema.IsObject())
    {
        RestConvertStructData(schema, cell, false, cell);
    }
    else
    {
        RenderArray(in_cell, VCVDatatype(in_schema), cell);
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // A number beyond a double's range reads as infinity, which JSON cannot write.
    if (!cell.Accept(writer))
    {
        throw QueryEngine::V1::VJSONParsingFailedGeneralException(detail);
    }
    std::string out(buffer.GetString(), buffer.GetSize());
    INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Render", "JSON of complex data (after conversion): %s", out.c_str());
    return out;
}

void VNestedValueRenderer::RenderArray(const _CVCellMetadata& in_cell,
                                       const VCVDatatype& in_element,
                                       VJsonDocument& io_cell) const
{
    const std::int16_t precision = in_cell.timestampPrecision;
    if (in_cell.isRepeated && (precision > VCellTextDecoder::MICRO_PRECISION) &&
        ((CV_TIMESTAMP == in_cell.cvType.GetValue()) || (CV_TIMESTAMP_PICOS == in_element.GetValue())))
    {
        // Refused for an empty array too.
        VCellTextDecoder::CheckTimestampPrecision(precision);
        VJsonValue* items = VJsonFields::Find(io_cell, "v");
        if ((nullptr != items) && items->IsArray())
        {
            for (VJsonValue& item : items->GetArray())
            {
                VJsonValue* v = VJsonFields::Find(item, "v");
                if ((nullptr == v) || !v->IsString())
                {
                    throw ErrorException(DIAG_GENERAL_ERROR, V_ERROR,
                        orvex_wstring().SetFromUTF8(std::string("Invalid JSON shape for repeated TIMESTAMP element.")));
                }
                SetText(*v, VCellTextDecoder::ExtendedPrecisionValue(Text(*v), precision), io_cell);
            }
        }
    }
    RestConvertPrimitiveArrayData(in_element, io_cell,
                                  (CV_RANGE == in_element.GetValue()) ? in_cell.rangeElementType : std::string(),
                                  io_cell);
}

void VNestedValueRenderer::RestConvertPrimitiveValue(const VCVDatatype& in_type,
                                                     VJsonValue& io_value,
                                                     VJsonDocument& io_document) const
{
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertPrimitiveValue", "Converting type %s.",
              in_type.ToString().c_str());
    VJsonValue* v = VJsonFields::Find(io_value, "v");
    if ((nullptr == v) || v->IsNull())
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertPrimitiveValue",
                  "No conversion necessary for null data.");
        return;
    }
    if (!v->IsString())
    {
        return;
    }
    const std::string text = Text(*v);
    switch (in_type.GetValue())
    {
        case CV_BOOL:
        case CV_BOOLEAN:
        {
            unsigned char bit = 0;
            VCellTextDecoder::RestStringToBit(text, bit);
            SetText(*v, bit ? "1" : "0", io_document);
            break;
        }
        case CV_BYTES:
        {
            AutoArrayPtr<unsigned char> bytes;
            m_decoder.RestStringToVarBinary(text, bytes);
            std::string hex(2 + 2 * static_cast<std::size_t>(bytes.GetLength()) + 1, '\0');
            hex[0] = '0';
            hex[1] = 'x';
            if (bytes.GetLength() > 0)
            {
                DSI::DSITypeUtilities::BinaryToHexString(bytes.Get(), bytes.GetLength(), &hex[2]);
            }
            hex.resize(2 + 2 * static_cast<std::size_t>(bytes.GetLength()));
            SetText(*v, hex, io_document);
            break;
        }
        case CV_DATE:
        {
            TDWDate date;
            VCellTextDecoder::RestStringToDate(text, date);
            SetText(*v, date.ToString(), io_document);
            break;
        }
        case CV_DATETIME:
        case CV_TIMESTAMP:
        {
            TDWTimestamp stamp;
            m_decoder.RestStringToTimestamp(text, in_type, stamp);
            SetText(*v, stamp.ToString(6, true), io_document);
            break;
        }
        case CV_FLOAT:
        case CV_FLOAT64:
        {
            std::string out;
            m_decoder.RestStringToDouble(text, out, true);
            SetText(*v, out, io_document);
            break;
        }
        case CV_NUMERIC:
        case CV_BIGNUMERIC:
        {
            TDWExactNumericType number;
            VCellTextDecoder::RestStringToNumeric(in_type.GetValue(), text, number);
            SetText(*v, number.ToString(true), io_document);
            break;
        }
        case CV_TIME:
        {
            TDWTime time;
            VCellTextDecoder::RestStringToTime(text, time);
            SetText(*v, time.ToString(6, true), io_document);
            break;
        }
        default:
            DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertPrimitiveValue",
                      "No conversion required for type %s.", in_type.ToString().c_str());
            break;
    }
}

void VNestedValueRenderer::RestConvertPrimitiveRangeValue(const VCVDatatype& in_type,
                                                          const std::string& in_rangeElementType,
                                                          VJsonValue& io_value,
                                                          VJsonDocument& io_document) const
{
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertPrimitiveRangeValue", "Converting type %s: %s.",
              in_type.ToString().c_str(), in_rangeElementType.c_str());
    VJsonValue* v = VJsonFields::Find(io_value, "v");
    if ((nullptr == v) || v->IsNull() || !v->IsString())
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertPrimitiveRangeValue",
                  "No conversion necessary for null data.");
        return;
    }
    if ("TIMESTAMP" == in_rangeElementType)
    {
        SetText(*v, m_decoder.RestConvertTimestampData(Text(*v)), io_document);
    }
    else if ("DATETIME" == in_rangeElementType)
    {
        SetText(*v, m_decoder.RestConvertDatetimeData(Text(*v)), io_document);
    }
    else
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertPrimitiveRangeValue",
                  "No conversion required for range type %s.", in_rangeElementType.c_str());
    }
}

void VNestedValueRenderer::RestConvertPrimitiveArrayData(const VCVDatatype& in_type,
                                                         VJsonValue& io_value,
                                                         const std::string& in_rangeElementType,
                                                         VJsonDocument& io_document) const
{
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertPrimitiveArrayData", "Converting array of type %s.",
              in_type.ToString().c_str());
    VJsonValue* items = VJsonFields::Find(io_value, "v");
    if ((nullptr == items) || !items->IsArray())
    {
        return;
    }
    unsigned index = 0;
    for (VJsonValue& item : items->GetArray())
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertPrimitiveArrayData", "Converting array element %u.",
                  index++);
        if (!in_rangeElementType.empty())
        {
            RestConvertPrimitiveRangeValue(in_type, in_rangeElementType, item, io_document);
        }
        else
        {
            RestConvertPrimitiveValue(in_type, item, io_document);
        }
    }
}

void VNestedValueRenderer::RestConvertStructFieldData(const VJsonValue& in_field,
                                                      VJsonValue& io_value,
                                                      VJsonDocument& io_document) const
{
    const VCVDatatype type(VJsonFields::StringOf(in_field, "type"));
    const bool repeated = ("REPEATED" == VJsonFields::StringOf(in_field, "mode"));
    switch (type.GetValue())
    {
        case CV_RECORD:
        case CV_STRUCT:
            RestConvertStructData(in_field, io_value, false, io_document);
            return;
        case CV_RANGE:
        {
            const VJsonValue* range = VJsonFields::Find(in_field, "rangeElementType");
            const std::string element = range ? VJsonFields::StringOf(*range, "type") : std::string();
            if (repeated)
            {
                RestConvertPrimitiveArrayData(type, io_value, element, io_document);
            }
            else
            {
                RestConvertPrimitiveRangeValue(type, element, io_value, io_document);
            }
            return;
        }
        case CV_TIMESTAMP:
        {
            const VJsonValue* precisionText = VJsonFields::Find(in_field, "timestampPrecision");
            VJsonValue* v = VJsonFields::Find(io_value, "v");
            if ((nullptr != precisionText) && precisionText->IsString() && (nullptr != v) && v->IsString())
            {
                const std::int16_t precision = NumberConverter::ConvertStringToInt16(Text(*precisionText), true);
                if ((precision > VCellTextDecoder::MICRO_PRECISION) && m_timestampPicos)
                {
                    SetText(*v, VCellTextDecoder::ExtendedPrecisionValue(Text(*v), precision), io_document);
                    return;
                }
            }
            break;
        }
        default:
            break;
    }
    if (repeated)
    {
        RestConvertPrimitiveArrayData(type, io_value, std::string(), io_document);
    }
    else
    {
        RestConvertPrimitiveValue(type, io_value, io_document);
    }
}

void VNestedValueRenderer::RestConvertStructData(const VJsonValue& in_field,
                                                 VJsonValue& io_value,
                                                 bool in_inArray,
                                                 VJsonDocument& io_document) const
{
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertStructData", "Converting a STRUCT.");
    const std::string mode = VJsonFields::StringOf(in_field, "mode");
    const VJsonValue* fields = VJsonFields::Find(in_field, "fields");
    VJsonValue* v = VJsonFields::Find(io_value, "v");
    if ((nullptr == v) || v->IsNull())
    {
        return;
    }
    if (!in_inArray && ("REPEATED" == mode))
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertStructData",
                  "Entering REPEATED mode for arrays of STRUCTs.");
        if (!v->IsArray())
        {
            return;
        }
        const unsigned count = v->Size();
        unsigned index = 0;
        for (VJsonValue& element : v->GetArray())
        {
            DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertStructData", "Iteration: %u of %u", ++index,
                      count);
            RestConvertStructData(in_field, element, true, io_document);
        }
        return;
    }
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertStructData", "Entering STRUCT mode for structs.");
    VJsonValue* cells = VJsonFields::Find(*v, "f");
    if ((nullptr == cells) || !cells->IsArray() || (nullptr == fields) || !fields->IsArray())
    {
        return;
    }
    const unsigned count = cells->Size();
    for (unsigned i = 0; (i < count) && (i < fields->Size()); ++i)
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestConvertStructData", "Iteration: %u of %u", i + 1, count);
        RestConvertStructFieldData((*fields)[i], (*cells)[i], io_document);
    }
}

} // namespace Vantu
} // namespace Orvex
