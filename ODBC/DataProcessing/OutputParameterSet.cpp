#include "DataProcessing/OutputParameterSet.h"

#include "Descriptor/ExecuteParamSource.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Exceptions/ODBCInternalException.h"

#include <sqlext.h>

using namespace Orvex::ODBC;

OutputParameterSet::OutputParameterSet(ImplParamDescriptor& in_ipd, std::uint16_t in_numParams) :
    ParameterSet(in_ipd, in_numParams)
{
    for (std::uint16_t n = 1; n <= in_numParams; ++n)
    {
        ImplParamDescriptorRecord* record = in_ipd.FindRecord(n);
        if (nullptr == record)
        {
            throw ODBCInternalException("DescRecNotFound");
        }
        std::int16_t type = record->GetParameterType();
        if ((SQL_PARAM_INPUT_OUTPUT == type) || (SQL_PARAM_OUTPUT == type))
        {
            m_sources.push_back(new ExecuteParamSource(*record, false, true));
        }
    }
}

OutputParameterSet::~OutputParameterSet()
{
}
