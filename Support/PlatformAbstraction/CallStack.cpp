#include "Support/CallStack.h"

#include "Support/OrvexAbort.h"

namespace Orvex { namespace Support {

void CallStack::Generate(std::vector<std::string>& out_callstack)
{
    ORVEX_ASSERT_THROW(out_callstack.empty());
}

}}
