// Receives the parameters a data store registers while it describes a prepared statement.
#pragma once

#include <cstdint>

namespace Orvex {
namespace DSI {

class IParameterSource;

class IParameterManager
{
public:
    virtual ~IParameterManager() {}

    // The source of parameter in_number (1-based), owned by the manager.
    virtual IParameterSource* RegisterParameter(std::uint16_t in_number) = 0;
};

} // namespace DSI
} // namespace Orvex
