// Moves each parameter set's output values into the application's bound buffers.
#ifndef ORVEX_ODBC_OUTPUTPARAMSETITER_H
#define ORVEX_ODBC_OUTPUTPARAMSETITER_H

#include "DSI/IParameterSetIter.h"
#include "DataProcessing/OutputParameterSet.h"
#include "DataProcessing/ParameterSets.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Orvex {
namespace ODBC {

class AppDescriptor;
class AppDescriptorRecord;
class DescriptorContext;
class DiagManager;
class ExecuteParamSource;
class OutputDataConverter;
class ParameterSetStatusSet;

class OutputParamSetIter : public DSI::IParameterSetIter
{
public:
    OutputParamSetIter(DescriptorContext& in_context, ParameterSetStatusSet& in_statusSet, std::uint16_t in_numParams);
    ~OutputParamSetIter() override;

    OutputParamSetIter(const OutputParamSetIter&) = delete;
    OutputParamSetIter& operator=(const OutputParamSetIter&) = delete;

    bool Next() override;
    DSI::IParameterSet* GetParameterSet() override { return &m_paramSet; }
    std::uint32_t GetParameterSetIndex() override;
    std::uint32_t GetParameterSetCount() override;
    bool IsEmpty() override { return m_paramSet.IsEmpty(); }

    // Null detaches.
    void UpdateAPD(AppDescriptor* in_apd);
    void SetOffsetOnAPD(std::uint32_t in_row);
    void PushOutput();

private:
    void ClearConverters();

    DescriptorContext& m_context;
    AppDescriptor* m_apd;
    OutputParameterSet m_paramSet;
    DiagManager& m_diagMgr;
    ParameterSetStatusSet& m_statusSet;
    ParameterSets::Iterator m_iterator;
    std::vector<OutputDataConverter*> m_converters;
    std::vector<unsigned char> m_isMultipart;
    bool m_hasCurrentSet;
    std::vector<std::pair<ExecuteParamSource*, AppDescriptorRecord*>> m_boundOutputs;
    std::uint16_t m_numParams;
};

// Posts or raises the outcome of one output conversion (0 done, 1 NULL without indicator,
// 2 truncated).
void HandleOutputConversionResult(int in_outcome, std::int32_t in_row, std::uint16_t in_column, DiagManager& in_diagMgr);

} // namespace ODBC
} // namespace Orvex

#endif
