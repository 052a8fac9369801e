// Call stacks as text lines for diagnostics. This platform gives none.
#ifndef ORVEX_SUPPORT_CALLSTACK_H
#define ORVEX_SUPPORT_CALLSTACK_H

#include <string>
#include <vector>

namespace Orvex { namespace Support {

class CallStack
{
public:
    // The vector must be empty; it stays empty.
    static void Generate(std::vector<std::string>& out_callstack);
};

}}

#endif
