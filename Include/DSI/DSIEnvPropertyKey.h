#pragma once

#include <cstdint>

namespace Orvex {
namespace DSI {

// The typed properties of a data-store environment.
enum DSIEnvPropertyKey : std::int32_t
{
    DSI_ENV_OUTPUT_NTS = 1,
    DSI_ENV_MAX_DRIVER_CONNECTIONS = 2,
    DSI_ENV_ODBC_VERSION = 3,
    DSI_ENV_DATA_ACCESS_API = 4,
    DSI_ENV_APPLICATION_KEY = 5,
    DSI_ENV_PRIVATE_DRIVER_LOCATION = 6
};

} // namespace DSI
} // namespace Orvex
