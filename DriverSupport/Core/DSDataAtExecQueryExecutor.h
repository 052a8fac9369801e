#pragma once

#include "DriverSupport/Core/PushedParamSet.h"
#include "DSI/IQueryExecutor.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvex {
namespace DriverSupport {

// A query executor that collects data-at-execution pieces per parameter set and parameter, adds
// the bound values when execution starts and joins every value into one buffer.
class DSDataAtExecQueryExecutor : public DSI::IQueryExecutor
{
public:
    typedef std::vector<std::unique_ptr<PushedParamSet>> PushedParamSets;

    DSDataAtExecQueryExecutor();
    ~DSDataAtExecQueryExecutor() override;

    void PushParamData(std::uint32_t in_paramSet, DSI::IParameterSource* in_source) override;
    // Does nothing.
    void FinalizePushedParamData() override;

    // A copy of the source's data.
    virtual std::unique_ptr<PushedParamValuePiece> GetParameterValue(
        DSI::IParameterSource* in_source,
        std::uint32_t& out_length);

protected:
    // Adds the bound values of every set and joins all values.
    void ConsolidateParameters(DSI::IParameterSetIter* in_inputParamSetIter);
    const PushedParamSets& GetPushedParamSets() const { return m_pushedParamSets; }
    // Drops every piece and joined value, as an abandoned execution leaves them.
    void ReleasePushedParamData();
    // The set of parameter set in_index + 1; in_index must be below the count.
    PushedParamSet* GetParamValues(std::uint32_t in_index);

private:
    PushedParamSets m_pushedParamSets;
    std::uint32_t m_numPushedParamSets;
    bool m_isConsolidated;
};

} // namespace DriverSupport
} // namespace Orvex
