#pragma once

#include "DSI/CallbackException.h"

namespace Orvex {
namespace DSI {

// Writing a parameter that is input only.
class WriteToInputParamException : public CallbackException
{
public:
    using CallbackException::CallbackException;
};

} // namespace DSI
} // namespace Orvex
