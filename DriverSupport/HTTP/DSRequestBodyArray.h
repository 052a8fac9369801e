#pragma once

// A JSON array of a request body, empty at creation and filled by the caller.

#include "DriverSupport/DataConversion/DSRapidJSONUtils.h"
#include "DriverSupport/HTTP/DSRequestBodyElement.h"

namespace Orvex {
namespace DriverSupport {

class DSRequestBodyArray : public DSRequestBodyElement<DSJsonValue>
{
public:
    DSRequestBodyArray() : m_value(rapidjson::kArrayType) {}
    virtual ~DSRequestBodyArray() {}

    DSJsonValue& GetRequestValue() override { return m_value; }

private:
    DSJsonValue m_value;
};

} // namespace DriverSupport
} // namespace Orvex
