/*
 * Builds a libcurl list that this object owns; each rebuild frees the list before, so a pointer
 * handed out earlier must no longer be in use.
 */
#include "VHTTPHeaders.h"

#include "Support/ErrorException.h"

#include <curl/curl.h>

#include <new>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VHTTPHeaders::~VHTTPHeaders()
{
    FreeCurlList();
}

void VHTTPHeaders::FreeCurlList()
{
    if (nullptr != m_curlList)
    {
        curl_slist_free_all(m_curlList);
        m_curlList = nullptr;
    }
}

curl_slist* VHTTPHeaders::RebuildCurlList()
{
    FreeCurlList();
    curl_slist* list = nullptr;
    for (const std::string& line : GetHeaders())
    {
        // A failed append returns null and leaves the list as it was, so list must keep its value
        // to be freed.
        curl_slist* const next = curl_slist_append(list, line.c_str());
        if (nullptr == next)
        {
            curl_slist_free_all(list);
            throw std::bad_alloc();
        }
        list = next;
    }
    m_curlList = list;
    return m_curlList;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
