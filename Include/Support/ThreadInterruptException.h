#ifndef ORVEX_SUPPORT_THREADINTERRUPTEXCEPTION_H
#define ORVEX_SUPPORT_THREADINTERRUPTEXCEPTION_H

#include "Support/ErrorException.h"

#include <vector>

namespace Orvex
{
namespace Support
{
    /// A general error of the support component that tells a thread's work it was interrupted.
    class ThreadInterruptException : public ErrorException
    {
    public:
        explicit ThreadInterruptException(const orvex_wstring& in_messageKey);

        ThreadInterruptException(const orvex_wstring& in_messageKey, const std::vector<orvex_wstring>& in_parameters);
    };
}
}

#endif
