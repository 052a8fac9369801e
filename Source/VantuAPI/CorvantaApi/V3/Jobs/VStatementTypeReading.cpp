/*
 * Looks the name up before assigning it, so that an unlisted name ends in a logged warning and a
 * defined value.
 */
#include "VStatementTypeReading.h"

#include "Support/ILogger.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

void SetStatementTypeFromName(VJobStatementType& io_type, const std::string& in_name, Support::ILogger* in_log)
{
    if (VJobStatementType::s_stringToTypeMap.end() == VJobStatementType::s_stringToTypeMap.find(in_name))
    {
        WARNING_LOG(in_log, "Orvex::Corvanta", "VJobStatementType", "SetStatementTypeFromName",
            "Unknown statement type %s, read as UNKNOWN", in_name.c_str());
        // The value 0 stands for UNKNOWN, and the return keeps the unlisted name from reaching the
        // assignment below.
        io_type = VJobStatementType(0);
        return;
    }
    io_type = in_name;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
