// Answers of the jobs operations (query, getQueryResults, get, insert, list) as the transport
// hands them over: the input's first byte picks the operation (and a dry run) and the HTTP status,
// the rest is the body. Post-processing either reads the answer or raises an ErrorException (or
// asks for another attempt); an answer whose rows stay in its body counts the rows of the whole
// document's first "rows" array when it is parsed, and reads as parsed exactly when the whole text
// is JSON.
// Fuzzing: -max_len=65536
#include "VantuFuzz.h"

#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetQueryResultsResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsInsertResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsListResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsQueryResponse.h"

#include <cstdint>
#include <memory>
#include <string>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::CorvantaApi::V3;

namespace {

const std::uint16_t STATUSES[] = {200, 200, 200, 200, 204, 400, 401, 403, 404, 409, 500, 502, 503, 302, 0, 599};

const char* const BASE = "https://corvanta.localhost/";
const char* const ENDPOINT = "corvanta/v2/projects/p/jobs";

std::unique_ptr<VHTTPResponse> Response(unsigned in_kind)
{
    switch (in_kind)
    {
        case 0:
            return std::make_unique<VJobsQueryResponse>(nullptr, BASE, ENDPOINT, false, "p");
        case 1:
            return std::make_unique<VJobsQueryResponse>(nullptr, BASE, ENDPOINT, true, "p");
        case 2:
            return std::make_unique<VJobsGetQueryResultsResponse>(nullptr, BASE, ENDPOINT, "job_1", "p");
        case 3:
            return std::make_unique<VJobsGetResponse>(nullptr, BASE, ENDPOINT, "p", "job_1");
        case 4:
            return std::make_unique<VJobsInsertResponse>(nullptr, BASE, ENDPOINT, false, "p");
        case 5:
            return std::make_unique<VJobsInsertResponse>(nullptr, BASE, ENDPOINT, true, "p");
        default:
            return std::make_unique<VJobsListResponse>(nullptr, BASE, ENDPOINT, "p");
    }
}

// What the answer gives once it is read.
void ReadAnswer(VHTTPResponse& io_response)
{
    if (VJobsQueryResponse* query = dynamic_cast<VJobsQueryResponse*>(&io_response))
    {
        (void)query->GetDmlStats();
        (void)query->GetNumDmlAffectedRows();
        (void)query->JobIsDone();
        if (query->HasJobReference())
        {
            (void)query->GetJobReference().GetJobId();
        }
    }
    else if (VJobsInsertResponse* insert = dynamic_cast<VJobsInsertResponse*>(&io_response))
    {
        (void)insert->GetDestinationTable();
    }
    else if (VJobsListResponse* list = dynamic_cast<VJobsListResponse*>(&io_response))
    {
        for (const Job& job : list->GetJobs())
        {
            (void)job.m_statementType.ToString();
        }
    }
    else if (VJobsGetResponse* get = dynamic_cast<VJobsGetResponse*>(&io_response))
    {
        // Settled by a final answer.
        (void)get->GetNumDmlAffectedRows();
        (void)get->GetDestinationTableFuture().Get();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (0 == in_size)
    {
        return 0;
    }
    VantuFuzz::SetUp();
    const unsigned kind = (in_data[0] >> 4) % 7;
    const std::uint16_t status = STATUSES[in_data[0] & 15];
    const std::string body(reinterpret_cast<const char*>(in_data) + 1, in_size - 1);

    std::unique_ptr<VHTTPResponse> response = Response(kind);
    response->Reset();
    response->SetResponseCode(status);
    response->GetWriteBuffer() = body;
    bool retry = false;
    const bool refused = VantuFuzz::Refused([&] {
        response->PostProcess();
        retry = response->IsRetriable() && response->ShouldRetry();
    });
    if (response->RowsStayInBody())
    {
        VJsonDocument whole;
        whole.Parse(body.c_str());
        if (whole.HasParseError() != !response->IsParsed())
        {
            VantuFuzz::Fail(std::string("the answer reads as ") + (response->IsParsed() ? "" : "not ") +
                            "parsed, the whole text " + (whole.HasParseError() ? "is not JSON" : "is JSON"));
        }
        // The elements of the root's first "rows" member that is an array.
        std::size_t rows = 0;
        if (!whole.HasParseError() && whole.IsObject())
        {
            for (const auto& member : whole.GetObject())
            {
                if ((std::string(member.name.GetString(), member.name.GetStringLength()) == "rows") &&
                    member.value.IsArray())
                {
                    rows = member.value.Size();
                    break;
                }
            }
        }
        if (response->IsParsed() && (response->GetRowCount() != rows))
        {
            VantuFuzz::Fail("rows counted " + std::to_string(response->GetRowCount()) + ", in the document " +
                            std::to_string(rows));
        }
    }
    if (!refused && !retry)
    {
        VantuFuzz::Refused([&] { ReadAnswer(*response); });
    }
    return 0;
}
