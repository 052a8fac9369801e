// One routines.list page: the routines of one dataset in the page's order and the next page's token.
// An empty object is a page without routines; any other value without "routines" is refused.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Routines/Routine.h"

#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class RoutinesList : public YcpResource
{
public:
    // Reads neither kind, etag, id nor selfLink.
    RoutinesList& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;

    std::vector<Routine> m_routines;
    std::string m_nextPageToken;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
