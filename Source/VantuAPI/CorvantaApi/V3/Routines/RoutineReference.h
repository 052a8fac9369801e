// A routine named by project, dataset and routine id.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Models/DatasetReference.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class RoutineReference : public DatasetReference
{
public:
    struct Keys : DatasetReference::Keys
    {
        static const char* const ROUTINE_ID; // "routineId"
    };

    void Validate() const override;
    void Validate(const VJsonValue& in_value) const override;

    std::string m_routineId;

protected:
    void ReadIds(const VJsonValue& in_value) override;
    void WriteIds(VJsonValue& io_object) const override;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
