#pragma once

#include "DSI/CallbackException.h"

namespace Orvex {
namespace DSI {

// Writing a parameter that takes its default.
class WriteToDefaultParamException : public CallbackException
{
public:
    using CallbackException::CallbackException;
};

} // namespace DSI
} // namespace Orvex
