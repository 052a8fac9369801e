#include "QueryManager/ExecutionContext.h"

#include "DataProcessing/InputParamSetIter.h"
#include "DataProcessing/OutputParamSetIter.h"
#include "DataProcessing/ParameterSetStatusSet.h"

namespace Orvex {
namespace ODBC {

ExecutionContext::ExecutionContext(Support::AutoPtr<ParameterSetStatusSet> in_statusSet,
    Support::AutoPtr<InputParamSetIter> in_input, Support::AutoPtr<OutputParamSetIter> in_output) :
    m_statusSet(std::move(in_statusSet)), m_input(std::move(in_input)), m_output(std::move(in_output))
{
}

ExecutionContext::~ExecutionContext()
{
    m_output = nullptr;
    m_input = nullptr;
    m_statusSet = nullptr;
}

} // namespace ODBC
} // namespace Orvex
