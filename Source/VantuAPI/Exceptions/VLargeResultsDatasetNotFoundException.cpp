#include "VLargeResultsDatasetNotFoundException.h"

#include "Source/Core/VantuErrorComponents.h"

using namespace Orvex::Support;

namespace {
orvex_wstring W(const std::string& in_text)
{
    return orvex_wstring().SetFromUTF8(in_text);
}
} // namespace

namespace Orvex {
namespace VantuApiExceptions {

VLargeResultsDatasetNotFoundException::VLargeResultsDatasetNotFoundException(const std::string& in_message) :
    ErrorException(DIAG_GENERAL_ERROR, Vantu::V_ERROR, orvex_wstring("VLargeResultDatasetNotFound"), std::vector<orvex_wstring>{W(in_message)})
{
}
} // namespace VantuApiExceptions
} // namespace Orvex
