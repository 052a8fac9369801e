#pragma once

#include "DSI/CallbackException.h"

namespace Orvex {
namespace DSI {

// Reading a parameter that is output only.
class ReadFromOutputParamException : public CallbackException
{
public:
    using CallbackException::CallbackException;
};

} // namespace DSI
} // namespace Orvex
