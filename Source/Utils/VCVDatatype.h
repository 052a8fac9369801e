// The column types of the warehouse.
#pragma once

#include "Source/Utils/VAbstractEnumType.h"

#include <cstdint>
#include <map>

namespace Orvex {
namespace Vantu {

enum CorvantaDatatype : std::int32_t
{
    CV_INVALID = 0,
    CV_BOOL = 1,
    CV_BOOLEAN = 2,
    CV_BYTES = 3,
    CV_DATE = 4,
    CV_DATETIME = 5,
    CV_FLOAT = 6,
    CV_FLOAT64 = 7,
    CV_INT64 = 8,
    CV_INTEGER = 9,
    CV_NUMERIC = 10,
    CV_BIGNUMERIC = 11,
    CV_STRING = 12,
    CV_GEOGRAPHY = 13,
    CV_INTERVAL = 14,
    CV_JSON = 15,
    CV_RANGE = 16,
    CV_TIMESTAMP_PICOS = 17,
    CV_TIME = 18,
    CV_TIMESTAMP = 19,
    CV_ARRAY = 20,
    CV_RECORD = 21,
    CV_STRUCT = 22
};

class VCVDatatype : public VAbstractEnumType<CorvantaDatatype>
{
public:
    explicit VCVDatatype(CorvantaDatatype in_value = CV_INVALID) : VAbstractEnumType(in_value) {}
    explicit VCVDatatype(const std::string& in_name) : VAbstractEnumType(StringToDatatype(in_name)) {}

    // The warehouse type of an ODBC SQL type code; the flag picks INT64 and FLOAT64 over INTEGER
    // and FLOAT.
    VCVDatatype(std::int16_t in_sqlType, bool in_flag);

    VCVDatatype& operator=(CorvantaDatatype in_value)
    {
        m_value = in_value;
        return *this;
    }

    // 0 ("INVALID") for a name without an entry.
    static CorvantaDatatype StringToDatatype(const std::string& in_name);

    // "INVALID" for a value without an entry.
    const std::string& ToString() const override;
    using VAbstractEnumType::ToString;

    static const std::map<CorvantaDatatype, std::string> s_datatypeToStringMap;
    static const std::map<std::string, CorvantaDatatype> s_stringToDatatypeMap;
};

} // namespace Vantu
} // namespace Orvex
