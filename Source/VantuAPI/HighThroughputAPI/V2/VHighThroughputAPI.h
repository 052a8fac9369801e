// The gRPC client of the storage read service: one read session asking for Avro rows and at most
// one stream, opened from a row offset; the blocks of the stream are handed out in place, one
// response at a time. The channel trusts the certificates of a PEM file and every call carries a
// fresh access token and the routing metadata of its resource.
#pragma once

#include "Source/VantuAPI/HighThroughputAPI/IVHighThroughputAPI.h"

#include "storage.grpc.pb.h"

#include <grpcpp/security/credentials.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace Orvex {
namespace DriverSupport {
class Proxy;
}
namespace Support {
class ILogger;
}
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

class VReadOptions;

class VHighThroughputAPI : public IVHighThroughputAPI
{
public:
    // The arguments of each channel: keep-alive, user agent, proxy and the receive limit.
    class ChannelArgsFactory
    {
    public:
        ChannelArgsFactory& SetMaxReceiveMessageSize(std::int32_t in_bytes);
        ChannelArgsFactory& SetKeepAlivePingMs(std::int64_t in_ms);
        ChannelArgsFactory& SetKeepAliveTimeoutMs(std::int64_t in_ms);
        ChannelArgsFactory& SetUserAgentPrefix(std::string_view in_prefix);
        ChannelArgsFactory& SetProxy(std::shared_ptr<DriverSupport::Proxy> in_proxy);

        // Without a proxy the arguments forbid one, so none is taken from the environment.
        std::shared_ptr<grpc::ChannelArguments> CreateChannelArgs() const;

    private:
        // -1: no limit.
        std::int32_t m_maxReceiveMessageSize = -1;
        std::int64_t m_keepAlivePingMs = 0;
        std::int64_t m_keepAliveTimeoutMs = 0;
        std::string m_userAgentPrefix;
        std::shared_ptr<DriverSupport::Proxy> m_proxy;
    };

    static const std::string s_requestParamMetadataKey;
    static const std::string s_requestParamTableReadSession;

    VHighThroughputAPI(
        Support::ILogger* in_log,
        std::shared_ptr<Authentication::IAuth> in_auth,
        std::string in_certsFilePath,
        std::shared_ptr<VReadOptions> in_readOptions);

    // Closes a session still open.
    ~VHighThroughputAPI() override;

    VHighThroughputAPI(const VHighThroughputAPI&) = delete;
    VHighThroughputAPI& operator=(const VHighThroughputAPI&) = delete;

    VHighThroughputStatus CloseReadSession() override;
    VHighThroughputStatus CreateReadSession(
        const std::string& in_projectId,
        const std::string& in_datasetId,
        const std::string& in_tableId,
        const std::string& in_userAgent) override;
    std::shared_ptr<Authentication::IAuth> GetAuthentication() const override { return m_auth; }
    const std::string& GetAvroSchema() const override;
    const std::string& GetCertsFilePath() const override { return m_certsFilePath; }
    VHighThroughputStatus GetNextDataBlock(
        const char*& out_data,
        std::uint32_t& out_size,
        std::uint32_t& out_rowCount) override;
    grpc::StatusCode GetStatusCode() const override { return m_lastStatus.GetCode(); }
    const std::string& GetStatusMessage() override { return m_lastStatus.GetMessage(); }
    bool PrepareRowRequest(std::int64_t in_offset) override;
    void TryCancel() override;
    void SetCancelFlag(const std::atomic<bool>* in_flag) override { m_cancelFlag = in_flag; }

    // The target of the channel: host and port.
    virtual std::string GetReadApiUrl() const;
    virtual std::shared_ptr<grpc::Channel> SetupChannel(
        const std::string& in_userAgent,
        const std::shared_ptr<grpc::ChannelCredentials>& in_credentials);
    virtual void SetUpChannelArguments(const std::string& in_userAgent);

    // Credentials trusting the certificates of the PEM file; null when it cannot be opened or holds
    // nothing but comments and blank lines.
    std::shared_ptr<grpc::ChannelCredentials> GetSslCredentials();

    // True when the session holds no stream, or there is no session.
    bool IsReadStreamEmpty() const;

    const ChannelArgsFactory& GetChannelArgsFactory() const { return m_channelArgsFactory; }

    // The limits of the calls (milliseconds, 0 for none): a session's channel connects within the
    // connect limit and the session is created within connect + stall, and a stream that delivers
    // nothing for the stall limit is cancelled with an error.
    void SetTransferLimits(std::int64_t in_connectMs, std::int64_t in_stallMs);

protected:
    VHighThroughputStatus InitializeReadSession(const std::string& in_projectId, const std::string& in_tablePath);

    // The next response of the stream that carries rows; false when the stream has ended.
    bool DoRead(const char*& out_data, std::uint32_t& out_size, std::uint32_t& out_rowCount);

    ChannelArgsFactory m_channelArgsFactory;

private:
    // Waits for the one operation in flight on the stream; false when it failed. A wait beyond
    // the stall limit cancels the stream and marks it stalled; a cancel of the statement, seen
    // within CANCEL_CHECK_MS, cancels it and marks it cancelled.
    bool AwaitStream(void* in_tag);
    static const std::int64_t CANCEL_CHECK_MS = 20;

    // Collects the final status of the open stream, keeps it as the last status and releases the
    // reader; a stream whose end has not come is cancelled first.
    VHighThroughputStatus FinishStream(bool in_cancelFirst);

    void PutCallCredentials(grpc::ClientContext& io_context);
    void SetLastStatus(VHighThroughputStatus in_status);
    VHighThroughputStatus GetLastStatus() const;

    Support::ILogger* m_log;
    std::shared_ptr<Authentication::IAuth> m_auth;
    std::string m_certsFilePath;
    bool m_isSessionOpen;
    // Declared before what uses it: the queue outlives the stream's contexts and reader.
    std::unique_ptr<grpc::CompletionQueue> m_queue;
    std::unique_ptr<yondar::cloud::corvanta::storage::v1::ReadRowsResponse> m_response;
    std::unique_ptr<grpc::ClientContext> m_sessionContext;
    std::unique_ptr<yondar::cloud::corvanta::storage::v1::CreateReadSessionRequest> m_sessionRequest;
    std::unique_ptr<yondar::cloud::corvanta::storage::v1::ReadRowsRequest> m_rowRequest;
    std::unique_ptr<grpc::ClientContext> m_rowContext;
    std::unique_ptr<grpc::ClientAsyncReader<yondar::cloud::corvanta::storage::v1::ReadRowsResponse>> m_rowReader;
    grpc::SslCredentialsOptions m_sslOptions;
    VHighThroughputStatus m_lastStatus;
    // The stub's channel, whose connection state a session reads against the connect limit.
    std::shared_ptr<grpc::Channel> m_channel;
    std::unique_ptr<yondar::cloud::corvanta::storage::v1::CorvantaRead::Stub> m_stub;
    std::shared_ptr<VReadOptions> m_readOptions;
    std::int64_t m_connectLimitMs;
    std::int64_t m_stallLimitMs;
    // The stream was cancelled for delivering nothing within the stall limit.
    bool m_isStalled;
    // The statement's cancel flag, and whether it ended the stream.
    const std::atomic<bool>* m_cancelFlag = nullptr;
    bool m_isCancelled = false;
    // Guards the contexts and the last status against a TryCancel from another thread.
    mutable std::mutex m_cancelLock;
};

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
