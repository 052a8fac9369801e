// The direct authentication errors the connection raises: state 28000, component 100.
#pragma once

#include "Support/ErrorException.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {

// "VAuthFail" with the text as its one parameter.
class VAuthFailException : public Support::ErrorException
{
public:
    static const char* const s_msgKey;
    explicit VAuthFailException(const std::string& in_text);
    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};

} // namespace Authentication
} // namespace Vantu

namespace VantuOAuthExceptions {

// "VOAuthUnknownMech" with the mechanism as its one parameter.
class VOAuthUnknownMechException : public Support::ErrorException
{
public:
    static const char* const s_msgKey;
    explicit VOAuthUnknownMechException(const Support::orvex_wstring& in_text);
};

// "VOAuthJSONKeyIncorrectType", no parameters.
class VOAuthJSONKeyIncorrectTypeException : public Support::ErrorException
{
public:
    static const char* const s_msgKey;
    VOAuthJSONKeyIncorrectTypeException();
};

} // namespace VantuOAuthExceptions
} // namespace Orvex
