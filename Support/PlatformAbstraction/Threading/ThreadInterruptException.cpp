#include "Support/ThreadInterruptException.h"

using namespace Orvex::Support;

ThreadInterruptException::ThreadInterruptException(const orvex_wstring& in_messageKey) :
    ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, in_messageKey, -1, -1)
{
}

ThreadInterruptException::ThreadInterruptException(
    const orvex_wstring& in_messageKey,
    const std::vector<orvex_wstring>& in_parameters) :
    ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, in_messageKey, in_parameters, -1, -1)
{
}
