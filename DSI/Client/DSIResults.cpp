#include "DSI/DSIResults.h"

#include "DSI/IResult.h"
#include "Support/OrvexAbort.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

DSIResults::Record::Record(AutoPtr<IResult> in_result, std::uint32_t in_parameterSet) :
    m_result(std::move(in_result)),
    m_parameterSet(in_parameterSet)
{
    if (m_result.IsNull())
    {
        ORVEX_THROW_ASSERTION("%s", "!Result.IsNull()");
    }
}

DSIResults::DSIResults() : m_current(0) {}

DSIResults::DSIResults(std::uint32_t in_reserve) : m_current(0)
{
    m_records.reserve(in_reserve);
}

DSIResults::DSIResults(std::vector<Record*>& io_records) : m_current(0)
{
    AddResults(io_records);
}

DSIResults::DSIResults(std::vector<IResult*>& io_results) : m_current(0)
{
    try
    {
        AddResults(io_results);
    }
    catch (...)
    {
        Clear();
        throw;
    }
}

DSIResults::~DSIResults()
{
    Clear();
}

IResult* DSIResults::GetCurrentResult()
{
    return (m_current < m_records.size()) ? m_records[m_current]->GetResult() : nullptr;
}

bool DSIResults::GetSourceParameterSet(std::uint32_t& out_paramSet) const
{
    if (m_current >= m_records.size())
    {
        return false;
    }
    out_paramSet = m_records[m_current]->GetParameterSet();
    return 0 != out_paramSet;
}

std::uint16_t DSIResults::GetResultsCount()
{
    return static_cast<std::uint16_t>(m_records.size());
}

bool DSIResults::Next()
{
    if (m_current >= m_records.size())
    {
        return false;
    }
    ++m_current;
    return m_current < m_records.size();
}

void DSIResults::Reset()
{
    m_current = 0;
}

void DSIResults::AddResult(IResult* in_result)
{
    AddResult(AutoPtr<IResult>(in_result), 0);
}

void DSIResults::AddResult(AutoPtr<IResult> in_result, std::uint32_t in_paramSet)
{
    Append(new Record(std::move(in_result), in_paramSet));
}

void DSIResults::AddResults(std::vector<Record*>& io_records)
{
    // Once the room is there nothing below throws; before, the caller still owns the records.
    m_records.reserve(m_records.size() + io_records.size());
    m_records.insert(m_records.end(), io_records.begin(), io_records.end());
    io_records.clear();
}

void DSIResults::AddResults(std::vector<IResult*>& io_results)
{
    std::vector<IResult*> results;
    results.swap(io_results);
    m_records.reserve(m_records.size() + results.size());
    for (std::size_t i = 0; i < results.size(); ++i)
    {
        AutoPtr<IResult> result(results[i]);
        results[i] = nullptr;
        try
        {
            Append(new Record(std::move(result), 0));
        }
        catch (...)
        {
            // The results not yet taken over are still ours to release.
            for (std::size_t j = i + 1; j < results.size(); ++j)
            {
                delete results[j];
            }
            throw;
        }
    }
}

void DSIResults::EraseResult(std::uint32_t in_index)
{
    if (in_index >= m_records.size())
    {
        return;
    }
    delete m_records[in_index];
    m_records.erase(m_records.begin() + in_index);
}

void DSIResults::Clear()
{
    for (Record* record : m_records)
    {
        delete record;
    }
    m_records.clear();
    m_current = 0;
}

void DSIResults::Append(Record* in_record)
{
    AutoPtr<Record> record(in_record);
    m_records.push_back(record.Get());
    record.Detach();
}

} // namespace DSI
} // namespace Orvex
