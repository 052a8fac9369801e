// Whether a query request must create a job.
#pragma once

#include "Source/Utils/VAbstractEnumType.h"

#include <cstdint>
#include <map>

namespace Orvex {
namespace Support {
class Variant;
}
namespace Vantu {

enum VJobCreationModeEnum : std::int32_t
{
    JOB_CREATION_REQUIRED = 1,
    JOB_CREATION_OPTIONAL = 2
};

class VJobCreationModeType : public VAbstractEnumType<VJobCreationModeEnum>
{
public:
    // Values other than 1 and 2 raise std::range_error "Job creation mode enum out of range: <n>".
    explicit VJobCreationModeType(VJobCreationModeEnum in_value);

    // Names other than the two raise std::range_error naming the text.
    explicit VJobCreationModeType(const std::string& in_name);

    VJobCreationModeType& operator=(VJobCreationModeEnum in_value);

    // A signed 16-bit number 1 or 2; NumberConversionInvalidDataException otherwise.
    static VJobCreationModeType Parse(const Support::Variant& in_value);

    // std::out_of_range "map::at" for a value without a name.
    static const std::string& GetJobTypeString(VJobCreationModeEnum in_value);

    const std::string& ToString() const override;
    using VAbstractEnumType::ToString;

    static const std::map<VJobCreationModeEnum, std::string> s_enumToNameMap;
    static const std::map<std::string, VJobCreationModeEnum> s_nameToEnumMap;
};

} // namespace Vantu
} // namespace Orvex
