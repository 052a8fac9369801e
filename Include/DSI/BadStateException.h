#pragma once

#include "DSI/CallbackException.h"

namespace Orvex {
namespace DSI {

// A parameter operation that the callback's state does not permit.
class BadStateException : public CallbackException
{
public:
    using CallbackException::CallbackException;
};

} // namespace DSI
} // namespace Orvex
