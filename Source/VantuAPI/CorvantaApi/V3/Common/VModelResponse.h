// A response whose answer becomes one JSON model. The base's post-processing runs first; the model is
// made anew from the document only when no retry follows and the answer is a success, so a resent
// request is read from its last answer and an error status is left to the caller.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/InvalidJsonException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"
#include "Support/DiagState.h"

#include <memory>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

template <class Model>
class VModelResponse : public VHTTPResponse
{
public:
    VModelResponse(Support::ILogger* in_log, const VHTTPRequest& in_request) : VHTTPResponse(in_log, in_request) {}
    VModelResponse(Support::ILogger* in_log, const std::string& in_baseUrl, const std::string& in_endpoint) :
        VHTTPResponse(in_log, in_baseUrl, in_endpoint)
    {
    }

    void PostProcess() override
    {
        VHTTPResponse::PostProcess();
        const std::uint16_t status = GetResponseCode();
        if (ShouldRetry() || (status < 200) || (status > 299))
        {
            return;
        }
        // A list or a resource is an object: an answer of another kind would read as one without
        // members, a list of no entries.
        if (!GetDocument().IsObject())
        {
            throw InvalidJsonException("the service's answer is not a JSON object.", Support::DIAG_GENERAL_ERROR);
        }
        m_model = std::make_shared<Model>();
        m_model->ParseJson(GetDocument());
    }

    // Null until a final answer was post-processed.
    std::shared_ptr<Model> GetModel() const { return m_model; }

protected:
    std::shared_ptr<Model> m_model;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
