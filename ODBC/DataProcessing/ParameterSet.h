// One parameter set as the data store sees it: the sources of one kind of parameter.
#ifndef ORVEX_ODBC_PARAMETERSET_H
#define ORVEX_ODBC_PARAMETERSET_H

#include "DSI/IParameterSet.h"

#include <cstdint>
#include <vector>

namespace Orvex {
namespace ODBC {

class ExecuteParamSource;
class ImplParamDescriptor;

class ParameterSet : public DSI::IParameterSet
{
public:
    ParameterSet(ImplParamDescriptor& in_ipd, std::uint16_t in_numParams);
    ~ParameterSet() override;

    ParameterSet(const ParameterSet&) = delete;
    ParameterSet& operator=(const ParameterSet&) = delete;

    void GetParamSources(std::vector<DSI::IParameterSource*>& out_sources) override;
    std::uint16_t GetTotalNumParams() override { return m_numParams; }

    std::int32_t GetParameterSetIndex() const { return m_index; }
    void Next() { ++m_index; }
    bool IsEmpty() const { return m_sources.empty(); }
    const std::vector<ExecuteParamSource*>& GetSources() const { return m_sources; }

protected:
    ImplParamDescriptor& m_ipd;
    std::vector<ExecuteParamSource*> m_sources;
    std::int32_t m_index;
    std::uint16_t m_numParams;
};

} // namespace ODBC
} // namespace Orvex

#endif
