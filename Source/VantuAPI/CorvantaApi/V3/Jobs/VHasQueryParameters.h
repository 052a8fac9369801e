// A body's positional or named query parameters: "parameterMode" and "queryParameters".
#pragma once

#include "Support/AutoPtr.h"
#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameters.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

template <typename Body>
class VHasQueryParameters
{
public:
    VHasQueryParameters() : m_queryParameters(new VQueryParameters()) {}
    virtual ~VHasQueryParameters()
    {
        m_queryParameters.Reset();
    }

    virtual Body* SetParameterMode(std::string in_mode) = 0;
    virtual Body* SetQueryParameters(Support::AutoPtr<VQueryParameters>& io_parameters) = 0;

    const std::string& GetParameterMode() const { return m_parameterMode; }
    VQueryParameters* GetQueryParameters() const { return m_queryParameters.Get(); }

protected:
    // The shared bodies of the two setters; Body provides AddString and AddMember.
    Body* DoSetParameterMode(Body& io_body, std::string in_mode)
    {
        m_parameterMode = std::move(in_mode);
        io_body.AddString(VantuAPIConstants::CV_REQUESTKEY_PARAMETERMODE, m_parameterMode);
        return &io_body;
    }

    Body* DoSetQueryParameters(Body& io_body, Support::AutoPtr<VQueryParameters>& io_parameters)
    {
        m_queryParameters.Swap(io_parameters);
        io_body.AddMember(VantuAPIConstants::CV_REQUESTKEY_QUERYPARAMETERS, m_queryParameters->GetRequestValue());
        return &io_body;
    }

private:
    std::string m_parameterMode;
    Support::AutoPtr<VQueryParameters> m_queryParameters;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
