// The status of a call of the storage read service: its gRPC code, message and text form.
#pragma once

#include "Source/Utils/VAbstractEnumType.h"

#include <grpcpp/support/status_code_enum.h>

#include <map>
#include <string>

namespace grpc {
class Status;
}

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {

class VHighThroughputStatus : public VAbstractEnumType<grpc::StatusCode>
{
public:
    explicit VHighThroughputStatus(grpc::StatusCode in_code = grpc::StatusCode::OK, std::string in_message = std::string());
    explicit VHighThroughputStatus(const grpc::Status& in_status);

    grpc::StatusCode GetCode() const { return m_value; }
    const std::string& GetMessage() const { return m_message; }

    // "Error: { code: NAME, message: text }", the message part only when there is one; a code
    // without a name raises std::out_of_range. Kept in the cached text.
    const std::string& ToString() const override;
    using VAbstractEnumType::ToString;

    static const std::map<grpc::StatusCode, std::string> s_codeToNameMap;
    static const std::map<std::string, grpc::StatusCode> s_nameToCodeMap;

private:
    std::string m_message;
    mutable std::string m_text;
};

} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
