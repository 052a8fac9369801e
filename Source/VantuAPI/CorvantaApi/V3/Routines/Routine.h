// One routine of a routines.list page: its reference, type, language, arguments, body and description.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Routines/Argument.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class RoutineReference;

class Routine : public YcpResource
{
public:
    struct Keys
    {
        static const char* const ROUTINE_REFERENCE; // "routineReference"
        static const char* const ROUTINE_TYPE;      // "routineType"
    };

    Routine& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;
    void Validate() const override;
    void Validate(const VJsonValue& in_value) const override;

    std::shared_ptr<RoutineReference> m_routineReference;
    std::string m_routineType;
    std::string m_language;
    std::vector<Argument> m_arguments;
    std::string m_definitionBody;
    std::string m_description;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
