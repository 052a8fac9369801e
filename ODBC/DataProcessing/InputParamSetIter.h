// Pulls the input values of every non-ignored parameter set for the data store.
#ifndef ORVEX_ODBC_INPUTPARAMSETITER_H
#define ORVEX_ODBC_INPUTPARAMSETITER_H

#include "DSI/IParameterSetIter.h"
#include "DataProcessing/InputParameterSet.h"
#include "DataProcessing/ParamValueConverter.h"
#include "DataProcessing/ParameterSets.h"

namespace Orvex {
namespace ODBC {

class AppDescriptor;
class AppDescriptorRecord;
class DescriptorContext;
class ExecuteParamSource;
class ParameterSetStatusSet;
class PreConvertedPushedParameterData;

class InputParamSetIter : public DSI::IParameterSetIter
{
public:
    InputParamSetIter(
        DescriptorContext& in_context,
        std::uint16_t in_numParams,
        const ParameterSets& in_sets,
        ParamValueConverter& io_converter,
        PreConvertedPushedParameterData* in_cache,
        ParameterSetStatusSet* in_statuses = nullptr);
    ~InputParamSetIter() override;

    bool Next() override;
    DSI::IParameterSet* GetParameterSet() override { return &m_paramSet; }
    std::uint32_t GetParameterSetIndex() override;
    std::uint32_t GetParameterSetCount() override;
    bool IsEmpty() override { return m_paramSet.IsEmpty(); }

    void PullInput(std::uint32_t in_row);
    // True when the conversion of the value posted a warning.
    bool ConvertOne(ExecuteParamSource& io_source, AppDescriptorRecord& in_record, std::uint16_t in_paramNumber);

    ParamValueConverter& GetConverter() { return m_converter; }

private:
    AppDescriptor& m_apd;
    InputParameterSet m_paramSet;
    ParameterSets::Iterator m_iterator;
    PreConvertedPushedParameterData* m_cache;
    ParamValueConverter m_converter;
    // A set whose values posted warnings is marked as a success with information.
    ParameterSetStatusSet* m_statuses;
};

} // namespace ODBC
} // namespace Orvex

#endif
