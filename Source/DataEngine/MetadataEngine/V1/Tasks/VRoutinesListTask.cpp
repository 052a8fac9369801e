#include "Source/DataEngine/MetadataEngine/V1/Tasks/VRoutinesListTask.h"

#include "Source/VantuAPI/CorvantaApi/V3/Routines/RoutineReference.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

namespace {
// The procedures row of a routine.
void SetRoutineInfo(const CorvantaApi::Routine& in_routine, VRoutineIdentifier& io_routine)
{
    const CorvantaApi::RoutineReference& reference = *in_routine.m_routineReference;
    io_routine.UpdateRoutineInfo(DSI::DSI_PROCEDURE_CAT_COLUMN_TAG, reference.m_projectId);
    io_routine.UpdateRoutineInfo(DSI::DSI_PROCEDURE_SCHEM_COLUMN_TAG, reference.m_datasetId);
    io_routine.UpdateRoutineInfo(DSI::DSI_PROCEDURE_NAME_COLUMN_TAG, reference.m_routineId);
    if (!in_routine.m_language.empty())
    {
        io_routine.UpdateRoutineInfo(DSI::DSI_REMARKS_COLUMN_TAG, in_routine.m_language);
    }
    std::uint64_t inputs = 0;
    std::uint64_t outputs = 0;
    for (const CorvantaApi::Argument& argument : in_routine.m_arguments)
    {
        // "INOUT" counts both ways.
        if (argument.m_mode.empty() || (std::string::npos != argument.m_mode.find("IN")))
        {
            ++inputs;
        }
        if (std::string::npos != argument.m_mode.find("OUT"))
        {
            ++outputs;
        }
    }
    io_routine.UpdateRoutineInfo(DSI::DSI_NUM_INPUT_PARAMS_COLUMN_TAG, std::to_string(inputs));
    io_routine.UpdateRoutineInfo(DSI::DSI_NUM_OUTPUT_PARAMS_COLUMN_TAG, std::to_string(outputs));
    io_routine.UpdateRoutineInfo(DSI::DSI_NUM_RESULT_SETS_COLUMN_TAG, "-1");
    const std::string& type = in_routine.m_routineType;
    const char* const procedureType = (std::string::npos != type.find("PROCEDURE"))         ? "1"
                                      : (std::string::npos != type.find("SCALAR_FUNCTION")) ? "2"
                                                                                             : "0";
    io_routine.UpdateRoutineInfo(DSI::DSI_PROCEDURE_TYPE_COLUMN_TAG, procedureType);
}
} // namespace

VRoutinesListTraits::Request* VRoutinesListTraits::MakeRequest(Support::ILogger* in_logger, const Key& in_dataset,
                                                               std::uint32_t in_pageSize)
{
    Request* request = new Request(in_logger, in_dataset.m_projectId, in_dataset.m_datasetId);
    request->SetMaxResults(in_pageSize);
    return request;
}

std::string VRoutinesListTraits::NextPageToken(const Response& in_response)
{
    const std::shared_ptr<CorvantaApi::RoutinesList> list = in_response.GetRoutinesList();
    return list ? list->m_nextPageToken : std::string();
}

VRoutinesListTraits::Result VRoutinesListTraits::MakeResult(const Context& in_context,
                                                            Support::AutoPtr<Response>& io_response)
{
    Result routines;
    const std::shared_ptr<CorvantaApi::RoutinesList> list = io_response->GetRoutinesList();
    if (!list)
    {
        return routines;
    }
    for (const CorvantaApi::Routine& routine : list->m_routines)
    {
        if (!routine.m_routineReference ||
            (!in_context.m_routineFilter.empty() && (routine.m_routineReference->m_routineId != in_context.m_routineFilter)))
        {
            continue;
        }
        VRoutineIdentifier identifier(routine.m_routineReference->m_routineId);
        if (in_context.m_procedureColumns)
        {
            in_context.m_columnHelper.ExtractProcedureColumns(routine.ToJson(), identifier);
        }
        else
        {
            SetRoutineInfo(routine, identifier);
        }
        routines.push_back(std::move(identifier));
    }
    return routines;
}

void VRoutinesListTraits::LogRun(Support::ILogger* in_logger, const Key& in_dataset)
{
    INFO_LOG(in_logger, "Orvex::Vantu::MetadataEngine::V1", TASK_NAME, "Run",
             "Getting routines for project %s and dataset %s.", in_dataset.m_projectId.c_str(),
             in_dataset.m_datasetId.c_str());
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
