// The payload holder of one attempt: body text, parsed document, the pointer to the interruption
// flag of the API client that runs the exchange and, while it runs, the request whose cancel ends
// it.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonSkimmer.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VBodyFollower.h"

#include <atomic>
#include <memory>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

// The parsed body of a REST answer.
struct JsonResponse
{
    JsonResponse() : m_isParsed(false) {}

    bool m_isParsed;
    VJsonDocument m_document;
    std::string m_body;
    // Whether the body's rows are skimmed while it comes, and how far.
    bool m_skimsRows = false;
    VJsonSkimmer::RowsProgress m_rowsProgress;
    // The skim on a thread of its own while a body of known length comes into its room; after
    // the body, so that it ends first.
    std::unique_ptr<VBodyFollower> m_follower;

    bool IsParseOk() const { return m_isParsed && !m_document.HasParseError(); }
};

template <typename T>
class VInterruptableData : public T
{
public:
    VInterruptableData() : m_interrupted(nullptr), m_request(nullptr) {}
    virtual ~VInterruptableData() {}

    VInterruptableData(const VInterruptableData&) = delete;
    VInterruptableData& operator=(const VInterruptableData&) = delete;

    bool IsInterrupted() const
    {
        return ((nullptr != m_interrupted) && m_interrupted->load()) || ((nullptr != m_request) && m_request->IsCancelled());
    }
    void SetInterruptFlag(const std::atomic<bool>* in_flag) { m_interrupted = in_flag; }
    void SetRequest(const VHTTPRequest* in_request) { m_request = in_request; }

private:
    const std::atomic<bool>* m_interrupted;
    const VHTTPRequest* m_request;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
