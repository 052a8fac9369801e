#include "DSICollationConverter.h"

#include "Support/WideStringConverter.h"

namespace Orvex {
namespace DSI {

Support::IWStringConverter& DSICollationConverter()
{
    static Support::WideStringConverter s_converter;
    return s_converter;
}

} // namespace DSI
} // namespace Orvex
