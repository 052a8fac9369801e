/*
 * Runs one read session and its row stream over gRPC's asynchronous calls, while its callers see
 * blocking methods. CreateReadSession builds channel and stub and fetches the session,
 * PrepareRowRequest opens the session's first stream at an offset, and GetNextDataBlock takes one
 * response per call until the stream ends and its final status is collected. The session request
 * also stores the reply, so schema and stream name are read from it. All calls share one
 * completion queue, and each operation's event must be taken off it before the next operation
 * starts.
 */
#include "VHighThroughputAPI.h"

#include "Source/Core/ConnectionPropertyDefaults.h"
#include "Source/Core/VantuErrorComponents.h"
#include "DriverSupport/GeneralUtils/DSEncryptionUtils.h"
#include "DriverSupport/Proxy/Proxy.h"
#include "DSI/OperationCanceledException.h"
#include "Support/AsyncSignalBlock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Source/VantuAPI/Authentication/IAuth.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"
#include "Source/VantuAPI/Exceptions/VTransferException.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/VHighThroughputApiErrorException.h"
#include "Source/VantuAPI/HighThroughputAPI/VConnectingChannels.h"
#include "Source/VantuAPI/HighThroughputAPI/VGrpcProcess.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/VReadOptions.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/support/channel_arguments.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <limits>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

namespace Storage = yondar::cloud::corvanta::storage::v1;

namespace {

const char* const LOG_NAMESPACE = "Orvex::Vantu::HighThroughputAPI::V2";
const char* const LOG_CLASS = "VHighThroughputAPI";

// The tags of the stream's operations: one is in flight at a time.
void* const TAG_START = reinterpret_cast<void*>(1);
void* const TAG_READ = reinterpret_cast<void*>(2);
void* const TAG_FINISH = reinterpret_cast<void*>(3);
void* const TAG_SESSION = reinterpret_cast<void*>(4);

// How much longer than the connect time-out gRPC's own connection attempt may take.
const std::int64_t CONNECT_MARGIN_MS = 1000;

// The extra headers of the proxy's CONNECT request, "name:value" lines (gRPC's own argument).
const char* const ARG_HTTP_CONNECT_HEADERS = "grpc.http_connect_headers";

// gRPC's integer arguments are int, so 3000000000 ms becomes 2147483647. Only the upper end is
// capped: the callers pass positive values.
int ClampToInt(std::int64_t in_value)
{
    return static_cast<int>(std::min<std::int64_t>(in_value, std::numeric_limits<int>::max()));
}

// Reads the clock at each call, so a limit that must stay fixed is computed once, before the loop
// that waits for it.
std::chrono::system_clock::time_point After(std::int64_t in_ms)
{
    return std::chrono::system_clock::now() + std::chrono::milliseconds(in_ms);
}

// The descriptors gRPC's start needs at most: its pollers and wake-up descriptors, the channel's
// socket and name lookups, the trust file.
const int SPARE_DESCRIPTORS = 8;

// gRPC ends the process when its start finds no descriptor for a poller (first queue, first
// channel): the read fails instead while the process has too few to spare.
void RequireSpareDescriptors()
{
    // All are held open together: opening and closing them one by one would not show that eight
    // are free at the same time.
    int held[SPARE_DESCRIPTORS];
    int count = 0;
    int error = 0;
    for (; count < SPARE_DESCRIPTORS; ++count)
    {
        held[count] = eventfd(0, EFD_CLOEXEC);
        if (held[count] < 0)
        {
            // Saved at once, because the close calls below may change errno before the message is
            // built.
            error = errno;
            break;
        }
    }
    // Released on success and failure alike: if the fourth open fails, count is 3 and exactly
    // those three are closed.
    for (int i = 0; i < count; ++i)
    {
        close(held[i]);
    }
    if (count < SPARE_DESCRIPTORS)
    {
        throw VHighThroughputApiErrorException("The process cannot open the file descriptors that the read needs: " +
            std::string(std::strerror(error)));
    }
}

// gRPC starts its threads with the first queue and channels: they take the driver's thread mask.
grpc::CompletionQueue* NewQueue()
{
    // Has to come before the queue is made, as a shortage found later could no longer be turned
    // into an exception.
    RequireSpareDescriptors();
    const AsyncSignalBlock blocked;
    return new grpc::CompletionQueue();
}

} // namespace

// Goes with both calls: the session sends "read_session.table=projects/p/datasets/d/tables/t", the
// row stream "read_stream=" and the stream's name.
const std::string VHighThroughputAPI::s_requestParamMetadataKey = "x-yond-request-params";
const std::string VHighThroughputAPI::s_requestParamTableReadSession = "read_session.table";

// ---- ChannelArgsFactory -------------------------------------------------------------------------

VHighThroughputAPI::ChannelArgsFactory& VHighThroughputAPI::ChannelArgsFactory::SetMaxReceiveMessageSize(
    std::int32_t in_bytes)
{
    // The setters only record a value and return the factory for chaining. A channel that already
    // exists keeps the arguments it was made with.
    m_maxReceiveMessageSize = in_bytes;
    return *this;
}

VHighThroughputAPI::ChannelArgsFactory& VHighThroughputAPI::ChannelArgsFactory::SetKeepAlivePingMs(std::int64_t in_ms)
{
    m_keepAlivePingMs = in_ms;
    return *this;
}

VHighThroughputAPI::ChannelArgsFactory& VHighThroughputAPI::ChannelArgsFactory::SetKeepAliveTimeoutMs(
    std::int64_t in_ms)
{
    m_keepAliveTimeoutMs = in_ms;
    return *this;
}

VHighThroughputAPI::ChannelArgsFactory& VHighThroughputAPI::ChannelArgsFactory::SetUserAgentPrefix(
    std::string_view in_prefix)
{
    // Copied, so the text behind the view need not outlive the call.
    m_userAgentPrefix.assign(in_prefix.data(), in_prefix.size());
    return *this;
}

VHighThroughputAPI::ChannelArgsFactory& VHighThroughputAPI::ChannelArgsFactory::SetProxy(
    std::shared_ptr<DriverSupport::Proxy> in_proxy)
{
    m_proxy = std::move(in_proxy);
    return *this;
}

// Builds a new set from the recorded values at each call. Keep-alive times of zero or less and an
// empty prefix are left out, which leaves gRPC's own defaults in force.
std::shared_ptr<grpc::ChannelArguments> VHighThroughputAPI::ChannelArgsFactory::CreateChannelArgs() const
{
    std::shared_ptr<grpc::ChannelArguments> args = std::make_shared<grpc::ChannelArguments>();
    if (m_keepAlivePingMs > 0)
    {
        args->SetInt(GRPC_ARG_KEEPALIVE_TIME_MS, ClampToInt(m_keepAlivePingMs));
    }
    if (m_keepAliveTimeoutMs > 0)
    {
        args->SetInt(GRPC_ARG_KEEPALIVE_TIMEOUT_MS, ClampToInt(m_keepAliveTimeoutMs));
    }
    if (!m_userAgentPrefix.empty())
    {
        args->SetUserAgentPrefix(m_userAgentPrefix);
    }
    if (m_proxy)
    {
        args->SetInt(GRPC_ARG_ENABLE_HTTP_PROXY, 1);
        // The credentials go into the CONNECT request's header, not the proxy's URI text: gRPC
        // decodes that text before it splits it at "@", so an "@" in a user name or password, even
        // percent-encoded, would make it refuse the proxy and connect without one.
        args->SetString(GRPC_ARG_HTTP_PROXY, m_proxy->PrettyPrint(false));
        // User "u" with password "p" gives "u:p", sent as "Basic dTpw". With another
        // authentication type no credentials header is added.
        if (DriverSupport::Proxy::UIDPWD == m_proxy->GetAuthType())
        {
            const std::string credentials = m_proxy->GetUid() + ":" + m_proxy->GetPwd();
            std::string encoded;
            DriverSupport::DSEncryptionUtils::Base64Encode(
                reinterpret_cast<const unsigned char*>(credentials.data()), credentials.size(), encoded);
            args->SetString(ARG_HTTP_CONNECT_HEADERS, "Proxy-Authorization:Basic " + encoded);
        }
    }
    else
    {
        args->SetInt(GRPC_ARG_ENABLE_HTTP_PROXY, 0);
    }
    // A block larger than gRPC's default limit would otherwise end the read.
    args->SetMaxReceiveMessageSize(m_maxReceiveMessageSize);
    return args;
}

// ---- VHighThroughputAPI -------------------------------------------------------------------------

VHighThroughputAPI::VHighThroughputAPI(
    ILogger* in_log,
    std::shared_ptr<Authentication::IAuth> in_auth,
    std::string in_certsFilePath,
    std::shared_ptr<VReadOptions> in_readOptions) :
    m_log(in_log),
    m_auth(std::move(in_auth)),
    m_certsFilePath(std::move(in_certsFilePath)),
    m_isSessionOpen(false),
    m_queue(NewQueue()),
    m_readOptions(std::move(in_readOptions)),
    m_connectLimitMs(0),
    m_stallLimitMs(0),
    m_isStalled(false)
{
    // The queue exists by now. If NewQueue throws in the initialiser list, no object comes about
    // and the destructor does not run.
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VHighThroughputAPI");
}

VHighThroughputAPI::~VHighThroughputAPI()
{
    if (m_isSessionOpen)
    {
        // An exception that left the destructor would end the process, so a failed close is
        // dropped.
        try
        {
            const VHighThroughputStatus status = CloseReadSession();
            TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "~VHighThroughputAPI", "Close read session status code: %s",
                status.GetMessage().c_str());
        }
        catch (...)
        {
        }
    }
    // The reader works on the queue, so it goes before the queue is shut down.
    m_rowReader.reset();
    // gRPC wants a queue shut down and drained before it is destroyed. Next returns false once
    // nothing is left, and the events taken here are discarded.
    m_queue->Shutdown();
    void* tag = nullptr;
    bool ok = false;
    while (m_queue->Next(&tag, &ok))
    {
    }
}

// To be called before CreateReadSession, which derives the channel's arguments and the session's
// deadline from these limits. The stall limit is read again at each wait on the stream. A negative
// limit counts as 0, that is, none.
void VHighThroughputAPI::SetTransferLimits(std::int64_t in_connectMs, std::int64_t in_stallMs)
{
    m_connectLimitMs = std::max<std::int64_t>(in_connectMs, 0);
    m_stallLimitMs = std::max<std::int64_t>(in_stallMs, 0);
}

void VHighThroughputAPI::SetLastStatus(VHighThroughputStatus in_status)
{
    std::lock_guard<std::mutex> lock(m_cancelLock);
    m_lastStatus = std::move(in_status);
}

// Returns a copy made under the lock, so the caller's status stays whole if another thread
// replaces the stored one.
VHighThroughputStatus VHighThroughputAPI::GetLastStatus() const
{
    std::lock_guard<std::mutex> lock(m_cancelLock);
    return m_lastStatus;
}

// Starts over on each call: an open stream is ended, then messages, contexts, channel and stub are
// replaced. The certificates are read first, so an unusable file throws while the earlier stream
// and requests are still in place.
VHighThroughputStatus VHighThroughputAPI::CreateReadSession(
    const std::string& in_projectId,
    const std::string& in_datasetId,
    const std::string& in_tableId,
    const std::string& in_userAgent)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "CreateReadSession");
    VGrpcProcess::NoteStart();
    const std::shared_ptr<grpc::ChannelCredentials> credentials = GetSslCredentials();
    if (!credentials)
    {
        throw ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VPOpenFail"),
            std::vector<orvex_wstring>{orvex_wstring().SetFromUTF8(m_certsFilePath)});
    }
    // The stream has to end here, because the response and the context it uses are replaced just
    // below.
    if (m_rowReader)
    {
        FinishStream(true);
    }
    m_sessionRequest.reset(new Storage::CreateReadSessionRequest());
    // Blocks handed out earlier pointed into the old response and are invalid from here on.
    m_response.reset(new Storage::ReadRowsResponse());
    m_rowRequest.reset(new Storage::ReadRowsRequest());
    {
        // TryCancel reads both pointers from another thread. The row context is emptied so that it
        // cannot reach a stream of the previous session.
        std::lock_guard<std::mutex> lock(m_cancelLock);
        m_sessionContext.reset(new grpc::ClientContext());
        m_rowContext.reset();
    }
    m_channel = SetupChannel(in_userAgent, credentials);
    m_stub = Storage::CorvantaRead::NewStub(m_channel);
    PutCallCredentials(*m_sessionContext);
    const std::string tablePath = "projects/" + in_projectId + "/datasets/" + in_datasetId + "/tables/" + in_tableId;
    return InitializeReadSession(in_projectId, tablePath);
}

// Sends the session request and waits for its reply. A failure reported by the service is returned
// as a status; an expired limit or a cancelled statement throws.
VHighThroughputStatus VHighThroughputAPI::InitializeReadSession(
    const std::string& in_projectId,
    const std::string& in_tablePath)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "InitializeReadSession");
    m_sessionContext->AddMetadata(s_requestParamMetadataKey, s_requestParamTableReadSession + "=" + in_tablePath);
    // Points into m_sessionRequest, which owns it. The same object is sent and then receives the
    // reply, so it must not be replaced while the call runs.
    Storage::ReadSession* const session = m_sessionRequest->mutable_read_session();
    session->set_table(in_tablePath);
    session->set_data_format(Storage::AVRO);
    if (m_readOptions)
    {
        m_readOptions->ApplyToAvroSerializationOptions(
            session->mutable_read_options()->mutable_avro_serialization_options());
    }
    m_sessionRequest->set_parent("projects/" + in_projectId);
    // PrepareRowRequest reads streams(0) and no other, so rows put into a second stream would be
    // lost.
    m_sessionRequest->set_max_stream_count(1);
    // With a connect limit of 5000 ms and a stall limit of 30000 ms the call may take 35 s in all,
    // and the channel must be ready after 5 s. Without a stall limit the call gets no deadline,
    // even if there is a connect limit.
    const std::chrono::system_clock::time_point deadline = After(m_connectLimitMs + m_stallLimitMs);
    if (m_stallLimitMs > 0)
    {
        m_sessionContext->set_deadline(deadline);
    }
    // The reply replaces the session that was sent. The call is waited for in slices, so that a
    // cancel of the statement ends it, and so does a channel not connected within the connect limit.
    const std::chrono::system_clock::time_point connectEnd = After(m_connectLimitMs);
    // Without a connect limit the channel counts as connected from the start, and its state is not
    // looked at.
    bool connected = (m_connectLimitMs <= 0);
    grpc::Status status;
    std::unique_ptr<grpc::ClientAsyncResponseReader<Storage::ReadSession>> reader =
        m_stub->AsyncCreateReadSession(m_sessionContext.get(), *m_sessionRequest, m_queue.get());
    // gRPC writes to session and status until the TAG_SESSION event arrives. The loop therefore
    // goes on after a cancel until it has that event.
    reader->Finish(session, &status, TAG_SESSION);
    bool cancelled = false;
    bool connectExpired = false;
    for (;;)
    {
        void* tag = nullptr;
        bool ok = false;
        // Wakes after 20 ms, or sooner if the connect limit ends first: with 7 ms left it wakes
        // after 7 ms.
        const std::chrono::system_clock::time_point wake =
            connected ? After(CANCEL_CHECK_MS) : std::min(After(CANCEL_CHECK_MS), connectEnd);
        const grpc::CompletionQueue::NextStatus next = m_queue->AsyncNext(&tag, &ok, wake);
        if ((grpc::CompletionQueue::GOT_EVENT == next) && (TAG_SESSION == tag))
        {
            break;
        }
        if (grpc::CompletionQueue::SHUTDOWN == next)
        {
            break;
        }
        // The call is cancelled once, for one reason. At most one of the two flags gets set, and
        // it decides which error is thrown below.
        if (cancelled || connectExpired)
        {
            continue;
        }
        // The flag is polled here because setting it does not wake the queue.
        if ((nullptr != m_cancelFlag) && m_cancelFlag->load())
        {
            std::lock_guard<std::mutex> lock(m_cancelLock);
            m_sessionContext->TryCancel();
            cancelled = true;
            continue;
        }
        if (!connected)
        {
            // Passing false only reads the state and starts no connection; the call itself does
            // that. Once the channel was ready, a later loss of the connection no longer counts
            // against the connect limit.
            connected = (GRPC_CHANNEL_READY == m_channel->GetState(false));
            if (!connected && (std::chrono::system_clock::now() >= connectEnd))
            {
                std::lock_guard<std::mutex> lock(m_cancelLock);
                m_sessionContext->TryCancel();
                connectExpired = true;
            }
        }
    }
    // The reader belongs to the context's call, so it is released before the context is moved
    // away.
    reader.reset();
    if (!status.ok())
    {
        // A channel whose connection is still being made goes, with its call's context, only once
        // the attempt has ended.
        std::unique_ptr<grpc::ClientContext> context;
        {
            // Taken out under the lock, so that TryCancel finds either a usable context or null.
            std::lock_guard<std::mutex> lock(m_cancelLock);
            context = std::move(m_sessionContext);
        }
        // The stub shares the channel and would keep it alive here after the hand-over.
        m_stub.reset();
        VConnectingChannels::Keep(std::move(m_channel), std::move(context));
    }
    // A reply that arrived before the cancel took effect is kept, and the expired connect limit is
    // then ignored.
    if (connectExpired && !status.ok())
    {
        SetLastStatus(VHighThroughputStatus(grpc::StatusCode::DEADLINE_EXCEEDED));
        throw VantuApiExceptions::VTransferException(DIAG_CONN_TIMEOUT_EXPIRED, "VConnectTimedOut",
            {GetReadApiUrl(), std::to_string(m_connectLimitMs)});
    }
    // Unlike the connect limit, a cancelled statement throws even if a good reply came in first.
    if (cancelled)
    {
        SetLastStatus(VHighThroughputStatus(grpc::StatusCode::CANCELLED));
        throw DSI::OperationCanceledException(V_ERROR, orvex_wstring("VOperationCanceled"));
    }
    SetLastStatus(VHighThroughputStatus(status));
    // The call's deadline is the stall limit after the connect time-out: an answer that did not
    // come by then is a stalled transfer, as on the stream (not a deadline the service reports).
    if ((m_stallLimitMs > 0) && (grpc::StatusCode::DEADLINE_EXCEEDED == status.error_code()) &&
        (std::chrono::system_clock::now() >= deadline))
    {
        // The message gives whole seconds, rounded up: 1500 ms shows as 2, 1000 ms as 1.
        throw VantuApiExceptions::VTransferException(DIAG_CONN_TIMEOUT_EXPIRED, "VTransferStalled",
            {GetReadApiUrl(), std::to_string((m_stallLimitMs + 999) / 1000)});
    }
    INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "InitializeReadSession", "Created read session. Message: %s",
        status.error_message().c_str());
    INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "InitializeReadSession", "Read session name: %s",
        session->name().c_str());
    m_isSessionOpen = status.ok();
    // A session that differs from the requested options is still used; the difference is only
    // logged.
    if (m_isSessionOpen && m_readOptions && !m_readOptions->ValidateReadSession(*session))
    {
        INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "InitializeReadSession",
            "Read session options do not match the requested read options.");
    }
    // Read back from the stored status, so a TryCancel made meanwhile by another thread shows in
    // the result.
    return GetLastStatus();
}

bool VHighThroughputAPI::IsReadStreamEmpty() const
{
    return !m_sessionRequest || (0 == m_sessionRequest->read_session().streams_size());
}

// The reference points into the session request and holds until the next CreateReadSession
// replaces it. Without a schema it refers to a static empty string, so it is valid in that case
// too.
const std::string& VHighThroughputAPI::GetAvroSchema() const
{
    static const std::string s_none;
    if (!m_sessionRequest || !m_sessionRequest->read_session().has_avro_schema())
    {
        return s_none;
    }
    return m_sessionRequest->read_session().avro_schema().schema();
}

// Opens the stream at a row offset, ending one that is still open. False means that the last
// status was a cancel; a session without streams gives true, and GetNextDataBlock then delivers
// nothing.
bool VHighThroughputAPI::PrepareRowRequest(std::int64_t in_offset)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PrepareRowRequest");
    // Checked before FinishStream below, which may itself store CANCELLED for the old stream; that
    // must not pass for a cancel by the caller.
    if (grpc::StatusCode::CANCELLED == GetLastStatus().GetCode())
    {
        TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PrepareRowRequest", "Last status was cancelled.");
        return false;
    }
    if (IsReadStreamEmpty())
    {
        TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PrepareRowRequest", "Read stream is empty.");
        return true;
    }
    if (m_rowReader)
    {
        FinishStream(true);
    }
    const std::string& stream = m_sessionRequest->read_session().streams(0).name();
    m_rowRequest->set_read_stream(stream);
    m_rowRequest->set_offset(in_offset);
    // A gRPC context serves a single call, so each stream gets its own. It is filled in completely
    // before TryCancel can see it.
    std::unique_ptr<grpc::ClientContext> context(new grpc::ClientContext());
    PutCallCredentials(*context);
    context->AddMetadata(s_requestParamMetadataKey, "read_stream=" + stream);
    {
        std::lock_guard<std::mutex> lock(m_cancelLock);
        m_rowContext = std::move(context);
    }
    // Left over from an earlier stream, these flags would make GetNextDataBlock throw when the new
    // one ends normally.
    m_isStalled = false;
    m_isCancelled = false;
    m_rowReader = m_stub->PrepareAsyncReadRows(m_rowContext.get(), *m_rowRequest, m_queue.get());
    // The start's event is awaited before anything else, so that the first read does not pick it
    // up as its own.
    m_rowReader->StartCall(TAG_START);
    // A call that could not start shows its status at the first read.
    AwaitStream(TAG_START);
    // Also replaces the CANCELLED that ending the previous stream may have stored, which would
    // make the next call of this method return false.
    SetLastStatus(VHighThroughputStatus(grpc::StatusCode::OK));
    return true;
}

// Without a stall limit or a cancel flag it blocks until the event comes; otherwise it waits in
// slices and checks both between them.
bool VHighThroughputAPI::AwaitStream(void* in_tag)
{
    void* tag = nullptr;
    bool ok = false;
    const bool stalls = m_stallLimitMs > 0;
    // Fixed once per operation, so the limit applies to each response and not to the stream as a
    // whole.
    const std::chrono::system_clock::time_point stallEnd = After(stalls ? m_stallLimitMs : 0);
    for (;;)
    {
        grpc::CompletionQueue::NextStatus next = grpc::CompletionQueue::TIMEOUT;
        if (!stalls && (nullptr == m_cancelFlag))
        {
            next = m_queue->Next(&tag, &ok) ? grpc::CompletionQueue::GOT_EVENT : grpc::CompletionQueue::SHUTDOWN;
        }
        else
        {
            // With a flag and a stall limit of 50 ms, the waits end at about 20, 40 and 50 ms.
            std::chrono::system_clock::time_point end = (nullptr != m_cancelFlag) ? After(CANCEL_CHECK_MS) : stallEnd;
            end = stalls ? std::min(end, stallEnd) : end;
            next = m_queue->AsyncNext(&tag, &ok, end);
        }
        if (grpc::CompletionQueue::TIMEOUT != next)
        {
            // For a read, ok is false at the normal end as well as after a failure. Which of the
            // two it was is known only from the status that FinishStream collects.
            return (grpc::CompletionQueue::GOT_EVENT == next) && (tag == in_tag) && ok;
        }
        const bool cancelled = (nullptr != m_cancelFlag) && m_cancelFlag->load();
        const bool stalled = stalls && (std::chrono::system_clock::now() >= stallEnd);
        if (cancelled || stalled)
        {
            {
                std::lock_guard<std::mutex> lock(m_cancelLock);
                m_rowContext->TryCancel();
            }
            // If both apply at once, the cancel wins and the stream is not reported as stalled.
            m_isCancelled = cancelled;
            m_isStalled = !cancelled;
            // The cancelled operation still delivers its event. Left on the queue, it would be
            // taken by FinishStream in place of its own, before the final status is written.
            m_queue->Next(&tag, &ok);
            return false;
        }
    }
}

// Reads until a response carries rows. When it returns false the three outputs are unchanged, and
// the caller has to collect the stream's status.
bool VHighThroughputAPI::DoRead(const char*& out_data, std::uint32_t& out_size, std::uint32_t& out_rowCount)
{
    // A response without rows does not end the data; only the end of the stream does.
    for (;;)
    {
        m_rowReader->Read(m_response.get(), TAG_READ);
        if (!AwaitStream(TAG_READ))
        {
            TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "DoRead", "No more data to read from stream.");
            return false;
        }
        const std::string& rows = m_response->avro_rows().serialized_binary_rows();
        if (0 != m_response->row_count())
        {
            // Points into m_response, so the block must be used up before the next read overwrites
            // it.
            out_data = rows.data();
            out_size = static_cast<std::uint32_t>(rows.size());
            out_rowCount = static_cast<std::uint32_t>(m_response->row_count());
            return true;
        }
        // Bytes without a row count cannot be handed out, and skipping them would silently lose
        // rows.
        if (!rows.empty())
        {
            throw VHighThroughputApiErrorException("A row block without a row count holds " +
                                                   std::to_string(rows.size()) + " bytes.");
        }
    }
}

// Needs an open reader with no operation in flight, since it takes the next event on the queue as
// that of Finish.
VHighThroughputStatus VHighThroughputAPI::FinishStream(bool in_cancelFirst)
{
    if (in_cancelFirst)
    {
        std::lock_guard<std::mutex> lock(m_cancelLock);
        m_rowContext->TryCancel();
    }
    grpc::Status status;
    // The local status is filled only when the event arrives, so the method may not return before
    // Next does.
    m_rowReader->Finish(&status, TAG_FINISH);
    void* tag = nullptr;
    bool ok = false;
    m_queue->Next(&tag, &ok);
    // An empty reader is the sign for the other methods that no stream is open.
    m_rowReader.reset();
    SetLastStatus(VHighThroughputStatus(status));
    return GetLastStatus();
}

// A block was delivered if the row count is not 0; OK with a count of 0 is the end of the data.
// The returns for a closed session and for one without streams leave the outputs as they were, so
// the caller should set them beforehand.
VHighThroughputStatus VHighThroughputAPI::GetNextDataBlock(
    const char*& out_data,
    std::uint32_t& out_size,
    std::uint32_t& out_rowCount)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNextDataBlock");
    if (!m_isSessionOpen)
    {
        TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNextDataBlock", "Read session is not open.");
        return GetLastStatus();
    }
    if (IsReadStreamEmpty())
    {
        TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNextDataBlock", "Read stream is empty.");
        return GetLastStatus();
    }
    // Reached after the stream has ended: further calls report no rows and repeat the last status.
    if (!m_rowReader)
    {
        out_rowCount = 0;
        return GetLastStatus();
    }
    if (DoRead(out_data, out_size, out_rowCount))
    {
        return GetLastStatus();
    }
    // The failed read means the stream is already over, so its status comes without a cancel.
    const VHighThroughputStatus status = FinishStream(false);
    // Both flags are tested before the status, which after such a cancel does not tell why the
    // stream was ended.
    if (m_isCancelled)
    {
        throw DSI::OperationCanceledException(V_ERROR, orvex_wstring("VOperationCanceled"));
    }
    if (m_isStalled)
    {
        throw VantuApiExceptions::VTransferException(DIAG_CONN_TIMEOUT_EXPIRED, "VTransferStalled",
            {GetReadApiUrl(), std::to_string((m_stallLimitMs + 999) / 1000)});
    }
    switch (status.GetCode())
    {
        case grpc::StatusCode::OK:
            TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNextDataBlock", "No rows remaining.");
            out_rowCount = 0;
            return status;
        // These codes go back to the caller as a status instead of an exception. The reader is
        // gone by then, so reading on takes a new PrepareRowRequest.
        case grpc::StatusCode::UNKNOWN:
        case grpc::StatusCode::INTERNAL:
        case grpc::StatusCode::UNAVAILABLE:
        case grpc::StatusCode::UNAUTHENTICATED:
            TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNextDataBlock", "Encountered status code: %s",
                status.ToString().c_str());
            return status;
        // A stream ended through TryCancel, without the cancel flag, comes here with CANCELLED.
        default:
            INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNextDataBlock", "Read failed. Status: %s",
                status.ToString().c_str());
            throw VHighThroughputApiErrorException(status.ToString());
    }
}

// Ends the session on this side only and sends the service no request. The flag is cleared first,
// so the destructor does not close a second time.
VHighThroughputStatus VHighThroughputAPI::CloseReadSession()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "CloseReadSession");
    m_isSessionOpen = false;
    if (m_rowReader)
    {
        // The status of a stream whose end has not come arrives only once it is cancelled.
        return FinishStream(true);
    }
    return VHighThroughputStatus(grpc::StatusCode::OK);
}

// Only requests the cancel and leaves the queue alone: the thread waiting there receives the ended
// operation's event. The stored status makes a later PrepareRowRequest return false.
void VHighThroughputAPI::TryCancel()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "TryCancel");
    std::lock_guard<std::mutex> lock(m_cancelLock);
    if (m_rowContext)
    {
        m_rowContext->TryCancel();
    }
    if (m_sessionContext)
    {
        m_sessionContext->TryCancel();
    }
    m_lastStatus = VHighThroughputStatus(grpc::StatusCode::CANCELLED);
}

// Must run before the context's call starts. A token renewed later reaches the next call, not one
// already running.
void VHighThroughputAPI::PutCallCredentials(grpc::ClientContext& io_context)
{
    const CorvantaApi::V3::VHttpCredentials& credential = m_auth->GetAuthCredentials(false);
    io_context.set_credentials(grpc::AccessTokenCredentials(credential.GetValueText()));
}

std::shared_ptr<grpc::ChannelCredentials> VHighThroughputAPI::GetSslCredentials()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetSslCredentials");
    // The options outlive the call, so a second session would otherwise append the file to the
    // roots already loaded.
    m_sslOptions.pem_root_certs.clear();
    std::ifstream file(m_certsFilePath);
    if (!file.is_open())
    {
        return std::shared_ptr<grpc::ChannelCredentials>();
    }
    std::string line;
    while (std::getline(file, line))
    {
        // Only a "#" in the first column marks a comment; a line with a blank before it is kept.
        if (!line.empty() && ('#' == line[0]))
        {
            continue;
        }
        // getline drops the line end, which the PEM text needs, so it is put back.
        m_sslOptions.pem_root_certs += line;
        m_sslOptions.pem_root_certs += "\n";
    }
    file.close();
    // gRPC takes empty roots for its own default ones: a file without a certificate trusts nothing.
    if (std::string::npos == m_sslOptions.pem_root_certs.find_first_not_of(" \t\r\n"))
    {
        m_sslOptions.pem_root_certs.clear();
        return std::shared_ptr<grpc::ChannelCredentials>();
    }
    INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetSslCredentials", "SSL file read is done.");
    return grpc::SslCredentials(m_sslOptions);
}

// A ping goes out after 10 s without traffic and its answer may take 60 s, so a dead connection
// shows after about 70 s. The proxy is not touched: one set on the factory before stays in use.
void VHighThroughputAPI::SetUpChannelArguments(const std::string& in_userAgent)
{
    m_channelArgsFactory.SetUserAgentPrefix(in_userAgent)
        .SetMaxReceiveMessageSize(-1)
        .SetKeepAliveTimeoutMs(60000)
        .SetKeepAlivePingMs(10000);
}

std::shared_ptr<grpc::Channel> VHighThroughputAPI::SetupChannel(
    const std::string& in_userAgent,
    const std::shared_ptr<grpc::ChannelCredentials>& in_credentials)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "SetupChannel");
    SetUpChannelArguments(in_userAgent);
    const std::shared_ptr<grpc::ChannelArguments> args = m_channelArgsFactory.CreateChannelArgs();
    // A limit of 30000 ms gives gRPC's own attempt 31000 ms. Without a limit the argument is left
    // out.
    if (m_connectLimitMs > 0)
    {
        // gRPC ends a connection attempt after 20 s of its own: with a connect time-out it is the
        // session's own check that ends it, a moment earlier.
        args->SetInt(GRPC_ARG_MIN_RECONNECT_BACKOFF_MS, ClampToInt(m_connectLimitMs + CONNECT_MARGIN_MS));
    }
    const std::string target = GetReadApiUrl();
    RequireSpareDescriptors();
    const AsyncSignalBlock blocked;
    // Does not connect yet: the connection is made when the first call needs it, which is why
    // InitializeReadSession watches the channel's state.
    return grpc::CreateCustomChannel(target, in_credentials, *args);
}

// Virtual, so a derived class can direct the channel elsewhere; the time-out messages then name
// that target too.
std::string VHighThroughputAPI::GetReadApiUrl() const
{
    return ConnectionPropertyDefaults::UriDefaults::READ_API;
}

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
