// The three objects one execution hands to the data store's Execute.
#pragma once

#include "Support/AutoPtr.h"

namespace Orvex {
namespace ODBC {

class InputParamSetIter;
class OutputParamSetIter;
class ParameterSetStatusSet;

class ExecutionContext
{
public:
    // Takes ownership of all three objects, so the accessors below hand out references that last
    // as long as the context does.
    ExecutionContext(Support::AutoPtr<ParameterSetStatusSet> in_statusSet, Support::AutoPtr<InputParamSetIter> in_input,
        Support::AutoPtr<OutputParamSetIter> in_output);
    ExecutionContext(const ExecutionContext&) = delete;
    ExecutionContext& operator=(const ExecutionContext&) = delete;
    ~ExecutionContext();

    ParameterSetStatusSet& GetStatusSet() { return *m_statusSet; }
    InputParamSetIter& GetInputIter() { return *m_input; }
    OutputParamSetIter& GetOutputIter() { return *m_output; }

private:
    // Members are destroyed in reverse order, so both iterators go before the status set.
    // BuildContext creates them over that status set, so it has to stay declared first.
    Support::AutoPtr<ParameterSetStatusSet> m_statusSet;
    Support::AutoPtr<InputParamSetIter> m_input;
    Support::AutoPtr<OutputParamSetIter> m_output;
};

} // namespace ODBC
} // namespace Orvex
