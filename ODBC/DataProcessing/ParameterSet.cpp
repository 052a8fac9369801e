#include "DataProcessing/ParameterSet.h"

#include "Descriptor/ExecuteParamSource.h"

using namespace Orvex::ODBC;

ParameterSet::ParameterSet(ImplParamDescriptor& in_ipd, std::uint16_t in_numParams) :
    m_ipd(in_ipd),
    m_index(0),
    m_numParams(in_numParams)
{
    m_sources.reserve(in_numParams);
}

ParameterSet::~ParameterSet()
{
    for (ExecuteParamSource* source : m_sources)
    {
        delete source;
    }
}

void ParameterSet::GetParamSources(std::vector<DSI::IParameterSource*>& out_sources)
{
    out_sources.clear();
    out_sources.insert(out_sources.end(), m_sources.begin(), m_sources.end());
}
