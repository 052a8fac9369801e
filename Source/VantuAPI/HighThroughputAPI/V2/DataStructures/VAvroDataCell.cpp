#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroDataCell.h"

#include "Source/DataEngine/QueryEngine/V1/Utils/CVCellMetadata.h"
#include "Source/VantuAPI/Exceptions/VAvroInvalidCVTypeException.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroBigNumeric.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroBool.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroDate.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroDouble.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroLong.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroString.h"

#include <cstring>

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

VAvroDataCell::VAvroDataCell(CorvantaDatatype in_type, bool in_value) :
    m_data(in_value), m_isNull(false), m_datatype(in_type)
{
}

VAvroDataCell::VAvroDataCell(CorvantaDatatype in_type, Bytes in_value) :
    m_data(std::move(in_value)), m_isNull(false), m_datatype(in_type)
{
}

VAvroDataCell::VAvroDataCell(CorvantaDatatype in_type, std::int32_t in_value) :
    m_data(in_value), m_isNull(false), m_datatype(in_type)
{
}

VAvroDataCell::VAvroDataCell(CorvantaDatatype in_type, double in_value) :
    m_data(in_value), m_isNull(false), m_datatype(in_type)
{
}

VAvroDataCell::VAvroDataCell(CorvantaDatatype in_type, std::int64_t in_value) :
    m_data(in_value), m_isNull(false), m_datatype(in_type)
{
}

VAvroDataCell::VAvroDataCell(CorvantaDatatype in_type, std::string in_value) :
    m_data(std::move(in_value)), m_isNull(false), m_datatype(in_type)
{
}

VAvroDataCell::VAvroDataCell(const VAvroDataCell& in_other) = default;

VAvroDataCell& VAvroDataCell::operator=(const VAvroDataCell& in_other) = default;

VAvroDataCell::VAvroDataCell(VAvroDataCell&& io_other) noexcept :
    m_data(std::move(io_other.m_data)), m_isNull(io_other.m_isNull), m_datatype(io_other.m_datatype)
{
    io_other.m_datatype = CV_INVALID;
}

VAvroDataCell& VAvroDataCell::operator=(VAvroDataCell&& io_other) noexcept
{
    if (this != &io_other)
    {
        m_data = std::move(io_other.m_data);
        m_isNull = io_other.m_isNull;
        m_datatype = io_other.m_datatype;
        io_other.m_datatype = CV_INVALID;
    }
    return *this;
}

VAvroDataCell::~VAvroDataCell() = default;

void VAvroDataCell::SetText(const char* in_text, std::size_t in_length)
{
    if (std::string* held = boost::get<std::string>(&m_data))
    {
        // Cheaper than an assignment, which must allow for a source inside the string.
        held->resize(in_length);
        std::memcpy(&(*held)[0], in_text, in_length);
        return;
    }
    m_data = std::string(in_text, in_length);
}

void VAvroDataCell::SetBytes(const unsigned char* in_bytes, std::size_t in_length)
{
    if (Bytes* held = boost::get<Bytes>(&m_data))
    {
        held->assign(in_bytes, in_bytes + in_length);
        return;
    }
    m_data = Bytes(in_bytes, in_bytes + in_length);
}

void VAvroDataCell::ClearData()
{
    switch (m_datatype)
    {
        case CV_BOOL:
        case CV_BOOLEAN:
            m_data = false;
            break;
        case CV_BYTES:
        case CV_NUMERIC:
        case CV_BIGNUMERIC:
            boost::get<Bytes>(m_data).clear();
            break;
        case CV_DATE:
            m_data = std::int32_t(0);
            break;
        case CV_DATETIME:
        case CV_STRING:
        case CV_GEOGRAPHY:
        case CV_INTERVAL:
        case CV_JSON:
        case CV_ARRAY:
        case CV_RECORD:
        case CV_STRUCT:
            boost::get<std::string>(m_data).clear();
            break;
        case CV_FLOAT:
        case CV_FLOAT64:
            m_data = 0.0;
            break;
        case CV_INVALID:
        case CV_INT64:
        case CV_INTEGER:
        case CV_TIME:
        case CV_TIMESTAMP:
            m_data = std::int64_t(0);
            break;
        default:
            // RANGE, TIMESTAMP_PICOS and unknown types keep their value.
            break;
    }
}

std::unique_ptr<VAvroDataCell> VAvroDataCell::BuildDefaultAvroCell(const _CVCellMetadata& in_column)
{
    const CorvantaDatatype type = in_column.cvType.GetValue();
    switch (type)
    {
        case CV_INVALID:
            throw VantuApiExceptions::VAvroInvalidCVTypeException("VAvroDataCell", "BuildDefaultAvroCell", CV_INVALID);
        case CV_BOOL:
        case CV_BOOLEAN:
            return std::unique_ptr<VAvroDataCell>(new VAvroBool(type));
        case CV_BYTES:
            return std::unique_ptr<VAvroDataCell>(new VAvroBytes(type));
        case CV_DATE:
            return std::unique_ptr<VAvroDataCell>(new VAvroDate(type));
        case CV_FLOAT:
        case CV_FLOAT64:
            return std::unique_ptr<VAvroDataCell>(new VAvroDouble(type));
        case CV_INT64:
        case CV_INTEGER:
        case CV_TIME:
        case CV_TIMESTAMP:
            return std::unique_ptr<VAvroDataCell>(new VAvroLong(type));
        case CV_NUMERIC:
        case CV_BIGNUMERIC:
        {
            std::unique_ptr<VAvroNumeric> number(
                (CV_NUMERIC == type) ? new VAvroNumeric(type) : new VAvroBigNumeric(type));
            if (in_column.scale >= 0)
            {
                number->SetDescribedScale(static_cast<std::uint32_t>(in_column.scale));
            }
            return std::unique_ptr<VAvroDataCell>(number.release());
        }
        case CV_DATETIME:
        case CV_STRING:
        case CV_GEOGRAPHY:
        case CV_INTERVAL:
        case CV_JSON:
        case CV_RANGE:
        case CV_TIMESTAMP_PICOS:
        case CV_ARRAY:
        case CV_RECORD:
        case CV_STRUCT:
            return std::unique_ptr<VAvroDataCell>(new VAvroString(type));
        default:
            return std::unique_ptr<VAvroDataCell>();
    }
}

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
