// Builds one execution's context: parameter count, parameter sets, the cache of pre-converted
// data-at-execution values and the walk over them.
#pragma once

#include "DataProcessing/ParameterSets.h"

#include "Support/AutoPtr.h"

#include <sql.h>

#include <cstdint>
#include <optional>

namespace Orvex {
namespace DSI {
class IQueryExecutor;
} // namespace DSI

namespace ODBC {

class ExecutionContext;
class ParamValueConverter;
class PreConvertedPushedParameterData;
class PushedParamConverter;
class Statement;

class ExecutionContextFactory
{
public:
    ExecutionContextFactory(Statement& in_statement, DSI::IQueryExecutor& in_dsiExecutor, ParamValueConverter& io_converter,
        PushedParamConverter& io_pushedConverter);
    ExecutionContextFactory(const ExecutionContextFactory&) = delete;
    ExecutionContextFactory& operator=(const ExecutionContextFactory&) = delete;
    ~ExecutionContextFactory();

    // Computed once per execution (DSI_CONN_ODBC_VALIDATE_PARAMETER_COUNT rule).
    std::uint16_t GetNumParams();
    ParameterSets& GetParameterSets();
    bool HasUnignoredParameterSets();

    bool IsCollecting() const { return m_collecting; }
    ExecutionContext* GetContext() const { return m_context.Get(); }
    // Next pre-converted data-at-execution parameter (by parameter, then by row), at which the
    // pushed-parameter converter is aimed; builds the context when none remains.
    bool MoveToNextPushedParamToCache(bool in_advance, ParamValueConverter& io_converter);
    // The application row of the walk's current pre-converted value.
    std::uint32_t GetCurrentApplicationRow() const;
    void EnsurePreConvertedData();
    PreConvertedPushedParameterData* GetPreConvertedData() const { return m_preConverted.Get(); }
    std::uint16_t GetCurrentParam() const { return m_currentParam; }
    std::uint32_t GetCurrentRow() const { return m_currentRow; }

private:
    void BuildContext();

    Statement& m_statement;
    DSI::IQueryExecutor& m_dsiExecutor;
    ParamValueConverter& m_converter;
    PushedParamConverter& m_pushedConverter;
    std::uint16_t m_numParams;
    bool m_numParamsComputed;
    Support::AutoPtr<ParameterSets> m_parameterSets;
    Support::AutoPtr<PreConvertedPushedParameterData> m_preConverted;
    std::uint16_t m_currentParam;
    std::uint32_t m_currentRow;
    std::optional<ParameterSets::Iterator> m_walk;
    bool m_walkValid;
    bool m_collecting;
    Support::AutoPtr<ExecutionContext> m_context;
};

} // namespace ODBC
} // namespace Orvex
