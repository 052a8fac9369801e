// The status of every parameter set of one execution, kept in the application's parameter
// status array (or a private one) in ODBC values.
#ifndef ORVEX_ODBC_PARAMETERSETSTATUSSET_H
#define ORVEX_ODBC_PARAMETERSETSTATUSSET_H

#include "DSI/IParameterSetStatusSet.h"

#include <cstdint>
#include <memory>

namespace Orvex {
namespace DSI {
class IQueryExecutor;
} // namespace DSI

namespace ODBC {

class DescriptorContext;
class ImplParamDescriptor;
class ParameterSets;
class Statement;

class ParameterSetStatusSet : public DSI::IParameterSetStatusSet
{
public:
    ParameterSetStatusSet(DescriptorContext& in_context, DSI::IQueryExecutor* in_executor, ParameterSets& in_sets);
    ~ParameterSetStatusSet() override;

    ParameterSetStatusSet(const ParameterSetStatusSet&) = delete;
    ParameterSetStatusSet& operator=(const ParameterSetStatusSet&) = delete;

    DSI::DSIParamSetStatus GetStatus(std::uint32_t in_statusIndex) override;
    void SetStatus(std::uint32_t in_statusIndex, DSI::DSIParamSetStatus in_status) override;
    std::uint32_t GetStatusSetCount() override;
    bool IsEmpty() override;

    std::uint32_t GetParamsProcessed() const;
    bool AnySucceeded() const { return m_numSuccessfulSets > 0; }
    bool AnyFailed() const;
    void UpdateStatusArrayPtr(ImplParamDescriptor& in_ipd);

    ParameterSets& GetParameterSets() const { return m_paramSets; }
    // The array in use (one entry per application set).
    std::uint16_t* GetStatusArray() const { return m_statusArray; }

private:
    std::uint32_t m_privateCapacity;
    std::unique_ptr<std::uint16_t[]> m_privateArray;
    std::uint16_t* m_statusArray;
    ParameterSets& m_paramSets;
    std::uint32_t m_highestSetSet;
    std::uint32_t m_numSuccessfulSets;
    std::uint32_t m_numUnusedSets;

    void UsePrivateArray(bool in_reset);
};

} // namespace ODBC
} // namespace Orvex

#endif
