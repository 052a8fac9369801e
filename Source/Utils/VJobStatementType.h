// The statement type that the service reports for a job.
#pragma once

#include "Source/Utils/VAbstractEnumType.h"

#include <cstdint>
#include <map>

namespace Orvex {
namespace Vantu {

typedef std::int32_t JobStatementTypeEnum;

class VJobStatementType : public VAbstractEnumType<JobStatementTypeEnum>
{
public:
    struct TypeStrings
    {
        static const std::string UNKNOWN;
        static const std::string SELECT;
        static const std::string SCRIPT;
    };

    explicit VJobStatementType(JobStatementTypeEnum in_value = 0) : VAbstractEnumType(in_value) {}

    // A name without an entry raises std::out_of_range "map::at" and leaves the value unchanged.
    explicit VJobStatementType(const std::string& in_name);
    VJobStatementType& operator=(const std::string& in_name);

    // std::out_of_range "map::at" for a value without a name (12, or outside 0 to 65).
    const std::string& ToString() const override;
    using VAbstractEnumType::ToString;

    static const std::map<JobStatementTypeEnum, std::string> s_typeToStringMap;
    static const std::map<std::string, JobStatementTypeEnum> s_stringToTypeMap;
};

} // namespace Vantu
} // namespace Orvex
