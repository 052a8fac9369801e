#include "Source/DataEngine/MetadataEngine/V1/Tasks/VTaskErrors.h"

#include "DriverSupport/Core/ITranslatableException.h"
#include "Source/Core/VantuErrorComponents.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"

#include <vector>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

namespace {
ErrorException General(const std::string& in_text)
{
    return ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VErrorGeneral"),
        std::vector<orvex_wstring>{orvex_wstring().SetFromUTF8(in_text)});
}
} // namespace

ErrorException VTaskErrors::AsErrorException(std::exception_ptr in_error)
{
    try
    {
        std::rethrow_exception(in_error);
    }
    catch (const ErrorException& error)
    {
        return error;
    }
    catch (const DriverSupport::ITranslatableException& translatable)
    {
        try
        {
            translatable.ThrowAsErrorException();
        }
        catch (const ErrorException& error)
        {
            return error;
        }
        catch (...)
        {
        }
        return General(translatable.GetErrorMessage());
    }
    catch (const std::exception& error)
    {
        return General(error.what());
    }
    catch (...)
    {
        return General("An unknown error occurred.");
    }
}

void VTaskErrors::ThrowUnlessSuccess(const CorvantaApi::V3::VHTTPRequest& in_request,
                                     const CorvantaApi::V3::VHTTPResponse& in_response)
{
    if (!in_request.IsCancelled())
    {
        in_response.ThrowUnlessSucceeded();
    }
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
