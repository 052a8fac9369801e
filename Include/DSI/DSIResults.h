// The ordinary result collection: owned results, each tagged with the parameter set it came
// from, and a current position.
#pragma once

#include "DSI/IResults.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Orvex {
namespace DSI {

class IResult;

class DSIResults : public IResults
{
public:
    // One owned result and its parameter set (0: none recorded).
    class Record
    {
    public:
        // A null result fails the assertion "!Result.IsNull()".
        Record(Support::AutoPtr<IResult> in_result, std::uint32_t in_parameterSet);

        IResult* GetResult() const { return m_result.Get(); }
        std::uint32_t GetParameterSet() const { return m_parameterSet; }

    private:
        Support::AutoPtr<IResult> m_result;
        std::uint32_t m_parameterSet;
    };

    DSIResults();
    explicit DSIResults(std::uint32_t in_reserve);
    // Take every record or result over; the argument is left empty.
    explicit DSIResults(std::vector<Record*>& io_records);
    explicit DSIResults(std::vector<IResult*>& io_results);
    ~DSIResults() override;

    IResult* GetCurrentResult() override;
    // False past the end (out untouched); otherwise writes the record's set and tells whether it
    // is not 0.
    bool GetSourceParameterSet(std::uint32_t& out_paramSet) const override;
    std::uint16_t GetResultsCount() override;
    bool Next() override;
    void Reset() override;

    // Parameter set 0.
    void AddResult(IResult* in_result);
    void AddResult(Support::AutoPtr<IResult> in_result, std::uint32_t in_paramSet);
    // Append all in order; the argument is left empty.
    void AddResults(std::vector<Record*>& io_records);
    void AddResults(std::vector<IResult*>& io_results);
    // Destroys the record and closes the gap; an index past the end does nothing. The current
    // position keeps its number.
    void EraseResult(std::uint32_t in_index);
    void Clear();

private:
    DSIResults(const DSIResults&) = delete;
    DSIResults& operator=(const DSIResults&) = delete;

    void Append(Record* in_record);

    std::vector<Record*> m_records;
    std::uint32_t m_current;
};

} // namespace DSI
} // namespace Orvex
