/*
 * Turns a gRPC status into a code, a message and a readable text, using a static table from code
 * to name. The reverse table is computed from it during static initialization, so a new code is
 * added in one place.
 */
#include "VHighThroughputStatus.h"

#include <grpcpp/support/status.h>

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {

namespace {

std::map<std::string, grpc::StatusCode> Inverse(const std::map<grpc::StatusCode, std::string>& in_map)
{
    std::map<std::string, grpc::StatusCode> inverse;
    for (const auto& entry : in_map)
    {
        // emplace keeps an existing entry, so if two codes shared a name the lower one would win,
        // the source map being ordered by code.
        inverse.emplace(entry.second, entry.first);
    }
    return inverse;
}

} // namespace

const std::map<grpc::StatusCode, std::string> VHighThroughputStatus::s_codeToNameMap = {
    {grpc::StatusCode::OK, "OK"},
    {grpc::StatusCode::CANCELLED, "CANCELLED"},
    {grpc::StatusCode::UNKNOWN, "UNKNOWN"},
    {grpc::StatusCode::INVALID_ARGUMENT, "INVALID_ARGUMENT"},
    {grpc::StatusCode::DEADLINE_EXCEEDED, "DEADLINE_EXCEEDED"},
    {grpc::StatusCode::NOT_FOUND, "NOT_FOUND"},
    {grpc::StatusCode::ALREADY_EXISTS, "ALREADY_EXISTS"},
    {grpc::StatusCode::PERMISSION_DENIED, "PERMISSION_DENIED"},
    {grpc::StatusCode::RESOURCE_EXHAUSTED, "RESOURCE_EXHAUSTED"},
    {grpc::StatusCode::FAILED_PRECONDITION, "FAILED_PRECONDITION"},
    {grpc::StatusCode::ABORTED, "ABORTED"},
    {grpc::StatusCode::OUT_OF_RANGE, "OUT_OF_RANGE"},
    {grpc::StatusCode::UNIMPLEMENTED, "UNIMPLEMENTED"},
    {grpc::StatusCode::INTERNAL, "INTERNAL"},
    {grpc::StatusCode::UNAVAILABLE, "UNAVAILABLE"},
    {grpc::StatusCode::DATA_LOSS, "DATA_LOSS"},
    {grpc::StatusCode::UNAUTHENTICATED, "UNAUTHENTICATED"},
    {grpc::StatusCode::DO_NOT_USE, "DO_NOT_USE"},
};

// Statics of one source file are initialized in the order of their definitions, so this has to
// stay below the table it reads.
const std::map<std::string, grpc::StatusCode> VHighThroughputStatus::s_nameToCodeMap = Inverse(s_codeToNameMap);

VHighThroughputStatus::VHighThroughputStatus(grpc::StatusCode in_code, std::string in_message) :
    VAbstractEnumType(in_code), m_message(std::move(in_message))
{
}

VHighThroughputStatus::VHighThroughputStatus(const grpc::Status& in_status) :
    VHighThroughputStatus(in_status.error_code(), in_status.error_message())
{
}

const std::string& VHighThroughputStatus::ToString() const
{
    // A code missing from the table raises here, before m_text is touched, so the earlier text
    // stays. NOT_FOUND with the message "no table" ends as "Error: { code: NOT_FOUND, message: no
    // table }".
    std::string text = "Error: { code: " + s_codeToNameMap.at(m_value);
    if (!m_message.empty())
    {
        text += ", message: " + m_message;
    }
    // The caller gets a reference to this member, so a later call on the same object rewrites the
    // text behind it.
    m_text = text + " }";
    return m_text;
}

} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
