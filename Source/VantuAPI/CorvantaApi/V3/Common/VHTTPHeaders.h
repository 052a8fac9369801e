// The header lines of a REST request with the libcurl list built from them for a transfer.
#pragma once

#include "DriverSupport/HTTP/HTTPHeaders.h"

struct curl_slist;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VHTTPHeaders : public DriverSupport::HTTPHeaders
{
public:
    VHTTPHeaders() : m_curlList(nullptr) {}
    ~VHTTPHeaders() override;

    VHTTPHeaders(const VHTTPHeaders&) = delete;
    VHTTPHeaders& operator=(const VHTTPHeaders&) = delete;

    // Frees the held list and builds a new one from all lines in order; the headers keep it.
    curl_slist* RebuildCurlList();

    curl_slist* GetCurlList() const { return m_curlList; }

private:
    void FreeCurlList();

    curl_slist* m_curlList;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
