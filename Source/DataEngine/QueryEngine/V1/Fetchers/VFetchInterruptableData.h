// The user data of the page response's write callback.
#pragma once

#include "Source/DataEngine/QueryEngine/V1/Fetchers/ResponseChunk.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VInterruptableData.h"

#include <memory>

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class VFetchInterruptableData : public CorvantaApi::V3::VInterruptableData<CorvantaApi::V3::JsonResponse>
{
public:
    explicit VFetchInterruptableData(std::shared_ptr<ResponseChunk> in_chunk) : m_chunk(in_chunk) {}

    std::shared_ptr<ResponseChunk> m_chunk;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
