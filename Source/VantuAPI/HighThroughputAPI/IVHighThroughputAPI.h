// The client of the storage read service: one read session of a table with at most one stream,
// whose Avro row blocks it hands out one response at a time.
//
// Calling order: CreateReadSession; PrepareRowRequest(0); GetNextDataBlock until it reports no
// rows; after a transient failure PrepareRowRequest again at the first row not yet consumed;
// TryCancel and CloseReadSession at the end.
#pragma once

#include <atomic>

#include "Source/VantuAPI/HighThroughputAPI/VHighThroughputStatus.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {
class IAuth;
}
namespace HighThroughputAPI {

class IVHighThroughputAPI
{
public:
    virtual ~IVHighThroughputAPI() = default;

    // Clears the open flag and collects the final status of a stream still open (cancelling it
    // first); nothing is sent to the service.
    virtual VHighThroughputStatus CloseReadSession() = 0;

    // A failed creation is reported in the status, not raised.
    virtual VHighThroughputStatus CreateReadSession(
        const std::string& in_projectId,
        const std::string& in_datasetId,
        const std::string& in_tableId,
        const std::string& in_userAgent) = 0;

    virtual std::shared_ptr<Authentication::IAuth> GetAuthentication() const = 0;

    // The Avro schema of the session's rows as JSON text; empty without a session.
    virtual const std::string& GetAvroSchema() const = 0;

    virtual const std::string& GetCertsFilePath() const = 0;

    // The next block of the stream: its bytes (valid until the next block, the next session or
    // the client's end), their size and the rows they hold; row count 0 at the end of the data.
    virtual VHighThroughputStatus GetNextDataBlock(
        const char*& out_data,
        std::uint32_t& out_size,
        std::uint32_t& out_rowCount) = 0;

    virtual grpc::StatusCode GetStatusCode() const = 0;

    virtual const std::string& GetStatusMessage() = 0;

    // Opens the stream at the row offset; false once cancelled. True without a call when the
    // session has no stream.
    virtual bool PrepareRowRequest(std::int64_t in_offset) = 0;

    // Ends the calls in flight; may be called from another thread than the one reading.
    virtual void TryCancel() = 0;

    // The statement's cancel flag (may be null): while it is set, a wait for the session or the
    // stream ends at once and the call raises HY008.
    virtual void SetCancelFlag(const std::atomic<bool>* in_flag) = 0;
};

} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
