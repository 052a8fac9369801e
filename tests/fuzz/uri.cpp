// URI texts (endpoints, HTTP_PROXY, proxy hosts): parse, render both ways, parse the rendering
// again; only the URI errors and the port conversion errors may come out, and a URI equals its copy.
#include "DriverSupport/HTTP/Uri.h"
#include "DriverSupport/Proxy/Proxy.h"

#include <cstdint>
#include <stdexcept>
#include <string>

using Orvex::DriverSupport::Proxy;
using Orvex::DriverSupport::Uri;

namespace {

bool Parse(const std::string& in_text, Uri& out_uri)
{
    try
    {
        out_uri = Uri::ParseUri(in_text);
        return true;
    }
    catch (const Uri::ParseException& e)
    {
        (void)e.GetErrorMessage();
    }
    catch (const Uri::UnsupportedSchemeError& e)
    {
        (void)e.GetErrorMessage();
    }
    catch (const std::invalid_argument&)
    {
    }
    catch (const std::out_of_range&)
    {
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (in_size > 1024)
    {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(in_data), in_size);
    Uri uri;
    if (Parse(text, uri))
    {
        const Uri copy(uri);
        if (!(copy == uri))
        {
            __builtin_trap();
        }
        Uri again;
        Parse(uri.ToString(true), again);
        Parse(uri.ToString(false), again);
    }
    try
    {
        const Proxy proxy(text, 3128);
        (void)proxy.PrettyPrint(true);
    }
    catch (const Uri::ParseException&)
    {
    }
    catch (const Uri::UnsupportedSchemeError&)
    {
    }
    catch (const std::invalid_argument&)
    {
    }
    catch (const std::out_of_range&)
    {
    }
    return 0;
}
