// The payload holder of one attempt: body text, parsed document and the pointer to the
// interruption flag of the API client that runs the exchange.
#pragma once

#include "VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

#include <atomic>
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

    bool IsParseOk() const { return m_isParsed && !m_document.HasParseError(); }
};

template <typename T>
class VInterruptableData : public T
{
public:
    VInterruptableData() : m_interrupted(nullptr) {}
    virtual ~VInterruptableData() {}

    VInterruptableData(const VInterruptableData&) = delete;
    VInterruptableData& operator=(const VInterruptableData&) = delete;

    bool IsInterrupted() const { return (nullptr != m_interrupted) && m_interrupted->load(); }
    void SetInterruptFlag(const std::atomic<bool>* in_flag) { m_interrupted = in_flag; }

private:
    const std::atomic<bool>* m_interrupted;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
