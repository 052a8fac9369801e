// A body's connection properties: "connectionProperties".
#pragma once

#include "Support/AutoPtr.h"
#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryProperties.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

template <typename Body>
class VHasQueryProperties
{
public:
    VHasQueryProperties() : m_queryProperties(new VQueryProperties()) {}
    virtual ~VHasQueryProperties()
    {
        m_queryProperties.Reset();
    }

    virtual VQueryProperties* GetQueryProperties() { return m_queryProperties.Get(); }
    virtual Body* SetQueryProperties(Support::AutoPtr<VQueryProperties>& io_properties) = 0;

protected:
    Body* DoSetQueryProperties(Body& io_body, Support::AutoPtr<VQueryProperties>& io_properties)
    {
        m_queryProperties.Swap(io_properties);
        io_body.AddMember(VantuAPIConstants::CV_REQUESTKEY_QUERYPROPERTIES, GetQueryProperties()->GetRequestValue());
        return &io_body;
    }

private:
    Support::AutoPtr<VQueryProperties> m_queryProperties;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
