// The storage read client and the read-session driver against the stand-in's storage read service
// over gRPC and TLS: sessions of a fixture table whose blocks avro-c decodes, the metadata and
// bearer of every call, the resume of a broken stream at the first row not yet delivered, the
// statuses that end a read, a cancel and a stall mid-stream, the proxy; and, without the stand-in,
// the channel arguments, the status text and the read options.
#include "Source/Core/VantuSettings.h"
#include "Source/DataEngine/QueryEngine/V1/Clients/VHighThroughputAPIClient.h"
#include "Source/DataEngine/QueryEngine/V1/ResponseCaches/VHighThroughputAPIResponseCache.h"
#include "DriverSupport/GeneralUtils/DSEncryptionUtils.h"
#include "DriverSupport/Proxy/Proxy.h"
#include "RestTestSupport.h"
#include "Support/ErrorException.h"
#include "Source/Utils/VExponentialBackoff.h"
#include "Source/Utils/VUtilities.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/VReadOptions.h"
#include "Source/VantuAPI/HighThroughputAPI/V3/VHighThroughputAPI.h"
#include "VantuTestSupport.h"

#include <avro.h>
#include <gtest/gtest.h>
#include <grpc/grpc.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::HighThroughputAPI;
using namespace Orvex::Vantu::QueryEngine::V1;
using namespace RestTest;
using Orvex::DriverSupport::Proxy;
using Orvex::DriverSupport::Uri;
using Orvex::Support::ErrorException;

namespace {

// The path under which Scenario registers its answers and which the routing text must name. Its
// parts have to match the "p", "ds1" and "people" that Driver and the tests pass separately, or
// the scenarios would not apply.
const char* const PEOPLE = "projects/p/datasets/ds1/tables/people";

// One call of the storage read service as the stand-in journaled it.
struct GrpcCall
{
    std::string m_method;
    std::string m_path;
    std::string m_code;
    std::string m_message;
    std::string m_token;
    std::string m_routing;
    std::string m_userAgent;
    // Stays at -1 when the entry has no integer offset, so a session call cannot be mistaken for a
    // stream opened at row 0.
    std::int64_t m_offset = -1;
    // The number pairs of the blocks sent. The first number continues from the stream's offset: a
    // stream opened at 2 with one row per block lists {2, 1} and {3, 1}.
    std::vector<std::pair<std::int64_t, std::int64_t>> m_blocks;
    bool m_cancelled = false;
    // A copy of the whole entry, for the fields that have no member here, such as "request" and
    // "streams".
    VJsonDocument m_entry;
};

std::int64_t Int(const VJsonValue& in_value, const char* in_name)
{
    return (in_value.HasMember(in_name) && in_value[in_name].IsInt64()) ? in_value[in_name].GetInt64() : -1;
}

// The stand-in's entries of a kind after the mark, once there are in_count of them.
std::vector<GrpcCall> Calls(int in_mark, int in_count, const char* in_kind = "grpc")
{
    VJsonDocument doc;
    doc.Parse(StandIn::Get()
                  .Admin("/journal/wait?kind=" + std::string(in_kind) + "&since=" + std::to_string(in_mark) +
                      "&count=" + std::to_string(in_count) + "&timeout=20")
                  .c_str());
    std::vector<GrpcCall> calls;
    for (const auto& entry : doc["entries"].GetArray())
    {
        GrpcCall call;
        call.m_method = Member(entry, "method");
        call.m_path = Member(entry, "path");
        call.m_code = Member(entry, "code");
        call.m_message = Member(entry, "message");
        call.m_token = Member(entry, "token");
        call.m_routing = Member(entry, "routing");
        call.m_userAgent = Member(entry, "user_agent");
        call.m_offset = Int(entry, "offset");
        call.m_cancelled = entry.HasMember("cancelled") && entry["cancelled"].IsTrue();
        if (entry.HasMember("blocks"))
        {
            for (const auto& block : entry["blocks"].GetArray())
            {
                call.m_blocks.emplace_back(block[0].GetInt64(), block[1].GetInt64());
            }
        }
        // The entry is copied with the call's own allocator because doc, which owns the parsed
        // values, is gone when this function returns.
        call.m_entry.CopyFrom(entry, call.m_entry.GetAllocator());
        calls.push_back(std::move(call));
    }
    return calls;
}

// The "id" of every row of a block, decoded by avro-c against the session's schema.
std::vector<std::int64_t> DecodeIds(const std::string& in_schema, const char* in_data, std::uint32_t in_size,
                                    std::uint32_t in_rows)
{
    // The schema is parsed first, then one generic row value is created and reused for each row.
    // Failures are reported to the running test, and the ids decoded so far are returned.
    std::vector<std::int64_t> ids;
    avro_schema_t schema = nullptr;
    if (0 != avro_schema_from_json_length(in_schema.data(), in_schema.size(), &schema))
    {
        ADD_FAILURE() << "schema: " << avro_strerror();
        return ids;
    }
    avro_value_iface_t* const iface = avro_generic_class_from_schema(schema);
    avro_value_t row;
    avro_generic_value_new(iface, &row);
    // The reader works on the caller's memory without copying it, so the block has to stay valid
    // until the reader is freed.
    avro_reader_t reader = avro_reader_memory(in_data, static_cast<int64_t>(in_size));
    // The rows follow one another in the block with no count in front, so the row count from the
    // response bounds the loop.
    for (std::uint32_t i = 0; i < in_rows; ++i)
    {
        avro_value_t field;
        avro_value_t branch;
        int64_t id = 0;
        // The order matters, as each step uses the result of the one before. The "id" column is a
        // union, so its current branch has to be taken before the long can be read.
        if ((0 != avro_value_read(reader, &row)) || (0 != avro_value_get_by_name(&row, "id", &field, nullptr)) ||
            (0 != avro_value_get_current_branch(&field, &branch)) || (0 != avro_value_get_long(&branch, &id)))
        {
            ADD_FAILURE() << "row " << i << ": " << avro_strerror();
            // After a failed read the position in the block is unknown, so decoding the following
            // rows would give meaningless values. Leaving by break still reaches the releases
            // below.
            break;
        }
        ids.push_back(id);
    }
    avro_reader_free(reader);
    avro_value_decref(&row);
    avro_value_iface_decref(iface);
    avro_schema_decref(schema);
    return ids;
}

// The waits of the read-session driver, recorded instead of slept; they move the back-off's clock.
class RecordedWaits
{
public:
    RecordedWaits()
    {
        // Both hooks are static and hold a pointer to this object. It therefore has to outlive the
        // reads that use them, and two such objects must not be in use at once. The tests declare
        // it before the driver, so the driver is destroyed first.
        VExponentialBackoff::SetClockForTesting([this] { return m_now.load(); });
        VHighThroughputAPIClient::SetSleepForTesting([this](std::int64_t in_ms) {
            m_waits.push_back(in_ms);
            // Moving the clock by the length of the wait lets a retry budget run out without real
            // time passing.
            m_now += in_ms;
        });
    }
    ~RecordedWaits()
    {
        // Removes the hooks, which would otherwise point to a destroyed object in the tests that
        // follow.
        VHighThroughputAPIClient::SetSleepForTesting(nullptr);
        VExponentialBackoff::SetClockForTesting(nullptr);
    }

    // The requested waits in milliseconds, in the order in which they were asked for.
    std::vector<std::int64_t> m_waits;

private:
    std::atomic<std::int64_t> m_now{1000000};
};

// A new token from the stand-in at every request for one.
class MintingAuth : public StandInAuth
{
public:
    Orvex::Vantu::CorvantaApi::V3::VHttpCredentials& GetAuthCredentials(bool) override
    {
        // The argument of the caller is ignored and true is passed on, so each request for
        // credentials renews the token. The refresh count then equals the number of requests, and
        // calls can be told apart by their tokens.
        return StandInAuth::GetAuthCredentials(true);
    }
};

class StorageStandIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StandIn& standIn = StandIn::Get();
        ASSERT_TRUE(standIn.IsRunning()) << standIn.GetError();
        standIn.ClearScenarios();
        m_settings = standIn.MakeSettings();
        const VJsonValue& readApi = standIn.GetInfo()["read_api"];
        // The service's own name and port are kept even when the settings are pointed at an
        // address below: the proxy tests need the name.
        m_host = Member(readApi, "host");
        m_port = static_cast<std::uint32_t>(readApi["port"].GetInt());
        if (!standIn.IsDefaultUniverse())
        {
            // gRPC resolves names itself, and outside the stand-in's namespace its host names resolve
            // nowhere: the channel goes to the service's address, which its certificate covers too.
            m_settings->m_serviceUris->m_readApiAuthority = Uri::Authority("127.0.0.1", m_port);
        }
        m_auth = std::make_shared<StandInAuth>();
        // Taken last, so that what was journaled before the test body is not counted among its
        // calls.
        m_mark = standIn.Mark();
    }

    void TearDown() override { StandIn::Get().ClearScenarios(); }

    // The answers are inserted as raw JSON, so they must be a complete array with its quotes in
    // place. Successive calls take successive elements, and once they are used up a call is
    // answered from the fixture table. The path limits the scenario to the people table.
    static void Scenario(const std::string& in_method, const std::string& in_answers)
    {
        StandIn::Get().AddScenario("{\"service\": \"read_api\", \"method\": \"" + in_method + "\", \"path\": \"" +
                                   PEOPLE + "\", \"answers\": " + in_answers + "}");
    }

    // Builds the driver from the fixture's current settings and credentials, so a test changes
    // those before it calls this.
    std::unique_ptr<VHighThroughputAPIClient> Driver(const std::string& in_table = "people")
    {
        return std::unique_ptr<VHighThroughputAPIClient>(
            new VHighThroughputAPIClient(&m_log, *m_settings, m_auth, "p", "ds1", in_table));
    }

    // Reads the whole table through the driver, decoding every block as the row cache would.
    std::vector<std::int64_t> ReadAll(VHighThroughputAPIClient& io_driver)
    {
        // The driver needs this order: the session first, then the row request with its starting
        // offset, then responses until there are no more. An error of the driver passes through to
        // the test.
        io_driver.CreateReadSession();
        EXPECT_TRUE(io_driver.PrepareRowRequest(0));
        std::vector<_CVCellMetadata> columns;
        VHighThroughputAPIResponseCache cache(&m_log, columns, io_driver.GetReadOptions());
        std::vector<std::int64_t> ids;
        // False means the end of the data. For a session without a stream it comes at the first
        // call, and the result is empty.
        while (io_driver.GetNextResponse(cache))
        {
            // Each block is decoded before the next response is asked for, since that call fills
            // the same cache again.
            const std::vector<std::int64_t> block =
                DecodeIds(io_driver.GetAvroSchema(), cache.m_blockData, cache.m_blockSize, cache.m_blockRowCount);
            ids.insert(ids.end(), block.begin(), block.end());
            // Counts the rows as delivered. In the resume test two blocks of one row bring this to
            // 2, and the next stream is opened at offset 2.
            cache.m_rowsRead += cache.m_blockRowCount;
        }
        return ids;
    }

    // The client below the driver. Its tests see the status of a single call as it is, with no
    // back-off and no reopened stream in between.
    std::unique_ptr<V3::VHighThroughputAPI> Client(const Uri::Authority& in_authority, std::shared_ptr<Proxy> in_proxy)
    {
        return std::unique_ptr<V3::VHighThroughputAPI>(new V3::VHighThroughputAPI(&m_log, m_auth,
            m_settings->m_sslSettings.m_trustedCerts, in_authority, std::move(in_proxy),
            std::make_shared<V2::VReadOptions>()));
    }

    // The drivers and clients get a pointer to this log. They are local to the test bodies and are
    // gone before the fixture is destroyed.
    VantuTest::RecordingLog m_log;
    std::unique_ptr<VantuSettings> m_settings;
    std::shared_ptr<Orvex::Vantu::Authentication::IAuth> m_auth;
    std::string m_host;
    std::uint32_t m_port = 0;
    int m_mark = 0;
};

// The ids of the people table in row order. They start at 1, so a read from offset n begins with
// id n + 1. Comparing with the whole list also catches lost, repeated and reordered rows.
const std::vector<std::int64_t> ALL_IDS = {1, 2, 3, 4, 5};

TEST_F(StorageStandIn, ReadClientStreamsTheBlocksOfAFixtureTableWithTokenAndRoutingOnEveryCall)
{
    // Five rows at two per block must arrive as blocks of 2, 2 and 1.
    Scenario("CreateReadSession", "[{\"rows_per_block\": 2}]");
    std::unique_ptr<V3::VHighThroughputAPI> client = Client(m_settings->m_serviceUris->GetReadApiAuthority(), nullptr);
    const VHighThroughputStatus status = client->CreateReadSession("p", "ds1", "people", VUtilities::GetUserAgentString());
    ASSERT_EQ(grpc::StatusCode::OK, status.GetCode()) << status.ToString();
    EXPECT_FALSE(client->IsReadStreamEmpty());
    ASSERT_TRUE(client->PrepareRowRequest(0));
    std::vector<std::int64_t> ids;
    std::vector<std::uint32_t> counts;
    for (;;)
    {
        const char* data = nullptr;
        std::uint32_t size = 0;
        std::uint32_t rows = 0;
        ASSERT_EQ(grpc::StatusCode::OK, client->GetNextDataBlock(data, size, rows).GetCode());
        // An OK status with zero rows is how the client reports the end of the stream; there is no
        // separate flag for it.
        if (0 == rows)
        {
            break;
        }
        counts.push_back(rows);
        for (std::int64_t id : DecodeIds(client->GetAvroSchema(), data, size, rows))
        {
            ids.push_back(id);
        }
    }
    EXPECT_EQ(ids, ALL_IDS);
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{2, 2, 1}));
    // The end of the stream stays the end.
    const char* data = nullptr;
    std::uint32_t size = 0;
    // Preset to a value other than zero, so that the zero expected below proves the call wrote it.
    std::uint32_t rows = 7;
    EXPECT_EQ(grpc::StatusCode::OK, client->GetNextDataBlock(data, size, rows).GetCode());
    EXPECT_EQ(0u, rows);

    // One session and one stream make up the whole read; the calls after the end of the stream
    // open nothing new.
    const std::vector<GrpcCall> calls = Calls(m_mark, 2);
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("CreateReadSession", calls[0].m_method);
    EXPECT_EQ(std::string("read_session.table=") + PEOPLE, calls[0].m_routing);
    const VJsonValue& request = calls[0].m_entry["request"];
    EXPECT_EQ("projects/p", Member(request, "parent"));
    EXPECT_EQ(1, request["max_stream_count"].GetInt());
    EXPECT_EQ(1, request["data_format"].GetInt());
    EXPECT_TRUE(request["display_names"].IsTrue());
    EXPECT_TRUE(request["has_serialization_options"].IsTrue());
    EXPECT_TRUE(request["has_picos"].IsFalse());
    EXPECT_EQ("ReadRows", calls[1].m_method);
    // The routing text of the row request has to name the very stream that the session call
    // returned, so it is taken from the journaled reply.
    EXPECT_EQ("read_stream=" + std::string(calls[0].m_entry["streams"][0].GetString()), calls[1].m_routing);
    EXPECT_EQ(0, calls[1].m_offset);
    for (const GrpcCall& call : calls)
    {
        EXPECT_EQ("OK", call.m_code);
        EXPECT_EQ(static_cast<StandInAuth&>(*m_auth).GetToken(), call.m_token);
        // rfind with position 0 tests for a prefix. The journaled value may go on after the
        // driver's own text, because gRPC adds its name there.
        EXPECT_EQ(0u, call.m_userAgent.rfind(VUtilities::GetUserAgentString(), 0)) << call.m_userAgent;
    }
}

TEST_F(StorageStandIn, DriverResumesABrokenStreamAtTheFirstRowNotYetDelivered)
{
    RecordedWaits waits;
    // Kept under its own type as well, because the test asks it for the refresh count later. It
    // has to be in m_auth before the driver is built.
    std::shared_ptr<MintingAuth> auth = std::make_shared<MintingAuth>();
    m_auth = auth;
    Scenario("CreateReadSession", "[{\"rows_per_block\": 1}]");
    // The first stream sends rows 0 and 1 and breaks with INTERNAL. The second starts at 2, sends
    // rows 2 and 3 and breaks with UNAVAILABLE. The third has no scripted answer left, sends row 4
    // and ends with OK. With the session that makes four calls.
    Scenario("ReadRows", "[{\"after_blocks\": 2, \"code\": \"INTERNAL\", \"message\": \"Received RST_STREAM\"},"
                         " {\"after_blocks\": 2, \"code\": \"UNAVAILABLE\", \"message\": \"Connection reset\"}]");
    std::unique_ptr<VHighThroughputAPIClient> driver = Driver();
    EXPECT_EQ(ALL_IDS, ReadAll(*driver));
    const std::vector<GrpcCall> calls = Calls(m_mark, 4);
    ASSERT_EQ(4u, calls.size());
    using Blocks = std::vector<std::pair<std::int64_t, std::int64_t>>;
    EXPECT_EQ(0, calls[1].m_offset);
    EXPECT_EQ((Blocks{{0, 1}, {1, 1}}), calls[1].m_blocks);
    EXPECT_EQ("INTERNAL", calls[1].m_code);
    EXPECT_EQ(2, calls[2].m_offset);
    EXPECT_EQ((Blocks{{2, 1}, {3, 1}}), calls[2].m_blocks);
    EXPECT_EQ("UNAVAILABLE", calls[2].m_code);
    EXPECT_EQ(4, calls[3].m_offset);
    EXPECT_EQ((Blocks{{4, 1}}), calls[3].m_blocks);
    EXPECT_EQ("OK", calls[3].m_code);
    // Every call asks for the token anew: the constructor once, then each call its own.
    EXPECT_EQ(5, auth->GetRefreshCount());
    EXPECT_EQ(auth->GetToken(), calls[3].m_token);
    for (std::size_t i = 1; i < calls.size(); ++i)
    {
        EXPECT_NE(calls[i - 1].m_token, calls[i].m_token);
    }
    // Each break is the first failure of its call: the first wait of the back-off, 250 ms +-15%.
    ASSERT_EQ(2u, waits.m_waits.size());
    for (std::int64_t wait : waits.m_waits)
    {
        // 15 percent of 250 is 37.5, so the range is 212.5 to 287.5, and the bounds are rounded
        // outwards to whole milliseconds.
        EXPECT_GE(wait, 212);
        EXPECT_LE(wait, 288);
    }
}

TEST_F(StorageStandIn, StatusesThatEndARead)
{
    struct Case
    {
        const char* m_answers;
        const char* m_key;
        std::string m_text;
        // Counts the row requests only. The journal holds one call more, the session, which is why
        // 1 is added below.
        std::size_t m_streams;
        std::size_t m_waits;
        std::uint64_t m_budgetSeconds;
    };
    // Whether a read is tried again depends on the message as well as on the code: UNAVAILABLE
    // with "Socket closed" ends at once, while "upstream gone" is repeated. Ten streams go with
    // nine waits, because the last failure is not followed by one. The error text is the whole
    // status for PERMISSION_DENIED, but only the message for "Socket closed" and "out of memory".
    const Case cases[] = {
        {"[{\"code\": \"PERMISSION_DENIED\", \"message\": \"no\"}]", "VHighThroughputApiError",
         "Error: { code: PERMISSION_DENIED, message: no }", 1, 0, 600},
        {"[{\"code\": \"UNAVAILABLE\", \"message\": \"Socket closed\"}]", "VHighThroughputApiError", "Socket closed",
         1, 0, 600},
        {"[{\"code\": \"INTERNAL\", \"message\": \"out of memory\"}]", "VHighThroughputApiError", "out of memory", 1,
         0, 600},
        {"[{\"code\": \"INTERNAL\"}]", "VHighThroughputApiError",
         "Error (13) encountered with no status message. Cannot retry without the additional context.", 1, 0, 600},
        {"[{\"code\": \"UNAVAILABLE\", \"message\": \"upstream gone\", \"repeat\": 10}]", "VHighThroughputApiError",
         "Cannot retry; maximum number of retries reached.", 10, 9, 600},
        // Within a budget of one second the fourth wait is not taken.
        {"[{\"code\": \"UNKNOWN\", \"message\": \"Stream removed: Rst Stream\", \"repeat\": 10}]", "VOperationTimedOut",
         "GetNextResponse", 4, 3, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_answers);
        StandIn::Get().ClearScenarios();
        // A new recorder for each case, so the waits are counted from zero.
        RecordedWaits waits;
        Scenario("ReadRows", c.m_answers);
        // Has to be set before the driver is built. The budget is measured against the recorder's
        // clock, which moves only by the waits, so no case really waits.
        m_settings->m_htapiSessionRetryTimeout = c.m_budgetSeconds;
        // Each case takes its own mark, since the journal runs on through the loop and would
        // otherwise add the calls of earlier cases.
        const int mark = StandIn::Get().Mark();
        std::unique_ptr<VHighThroughputAPIClient> driver = Driver();
        try
        {
            ReadAll(*driver);
            ADD_FAILURE() << "no error";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(c.m_key, VantuTest::KeyOf(e));
            ASSERT_EQ(1u, e.GetMessageParams().size());
            EXPECT_EQ(c.m_text, e.GetMessageParams()[0].GetAsUTF8());
        }
        EXPECT_EQ(1 + c.m_streams, Calls(mark, static_cast<int>(1 + c.m_streams)).size());
        EXPECT_EQ(c.m_waits, waits.m_waits.size());
    }
}

// A cancel that comes while the driver backs off after a broken stream ends the read with HY008:
// the stream is not opened again.
TEST_F(StorageStandIn, ACancelDuringTheBackOffEndsTheReadWithoutAnotherStream)
{
    std::atomic<bool> cancelled{false};
    std::vector<std::int64_t> waits;
    // The cancel is set from inside the wait, which fixes the moment: the stream has already
    // broken and the next one has not been opened. The hook refers to local variables, so it is
    // removed before they go out of scope.
    VHighThroughputAPIClient::SetSleepForTesting([&](std::int64_t in_ms) {
        waits.push_back(in_ms);
        cancelled = true;
    });
    Scenario("CreateReadSession", "[{\"rows_per_block\": 1}]");
    Scenario("ReadRows", "[{\"after_blocks\": 2, \"code\": \"UNAVAILABLE\", \"message\": \"Connection reset\"}]");
    std::unique_ptr<VHighThroughputAPIClient> driver = Driver();
    // The driver gets the address of the flag, which is declared before the driver and so outlives
    // it.
    driver->SetCancelFlag(&cancelled);
    std::vector<std::int64_t> ids;
    try
    {
        ids = ReadAll(*driver);
        ADD_FAILURE() << "no error";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("VOperationCanceled", VantuTest::KeyOf(e));
        EXPECT_EQ(Orvex::Support::DIAG_OPER_CANCELED, e.GetStateKey());
    }
    VHighThroughputAPIClient::SetSleepForTesting(nullptr);
    // One wait and two calls show that the cancel was noticed right after the back-off, with no
    // third call for a new stream.
    EXPECT_EQ(1u, waits.size());
    const std::vector<GrpcCall> calls = Calls(m_mark, 2);
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("ReadRows", calls[1].m_method);
    EXPECT_EQ("UNAVAILABLE", calls[1].m_code);
}

TEST_F(StorageStandIn, SessionFailuresAndSessionsWithoutAStream)
{
    // The three answers are used up in order by the three sessions for the people table: a
    // refusal, a session without streams, and one whose schema cannot be parsed and whose options
    // differ from those asked for.
    Scenario("CreateReadSession", "[{\"code\": \"PERMISSION_DENIED\", \"message\": \"no read permission\"},"
                                  " {\"no_streams\": true}, {\"schema\": \"{not a schema\","
                                  " \"read_options\": {\"enable_display_name_attribute\": false}}]");
    std::unique_ptr<VHighThroughputAPIClient> driver = Driver();
    try
    {
        driver->CreateReadSession();
        ADD_FAILURE() << "no error";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("VHighThroughputApiError", VantuTest::KeyOf(e));
        EXPECT_EQ("no read permission", e.GetMessageParams()[0].GetAsUTF8());
    }
    // Not active: nothing is read.
    std::vector<_CVCellMetadata> columns;
    // The cache can be set up although the session failed, because the read options come from the
    // driver and not from a reply.
    VHighThroughputAPIResponseCache cache(&m_log, columns, driver->GetReadOptions());
    EXPECT_FALSE(driver->GetNextResponse(cache));

    // A table without rows: no stream, no row request, no rows.
    driver = Driver();
    EXPECT_TRUE(ReadAll(*driver).empty());
    // The schema reaches the row cache as the session reports it, refused or not; options other
    // than those asked for are only noted.
    EXPECT_FALSE(m_log.Has("Read session options do not match the requested read options."));
    driver = Driver();
    driver->CreateReadSession();
    // The driver passes the schema on without parsing it. A bad one therefore does not fail here
    // but would do so in the code that decodes the rows.
    EXPECT_EQ("{not a schema", driver->GetAvroSchema());
    EXPECT_TRUE(m_log.Has("Read session options do not match the requested read options."));
    const std::vector<GrpcCall> calls = Calls(m_mark, 3);
    for (const GrpcCall& call : calls)
    {
        // No ReadRows call among them: neither the refused session nor the one without streams led
        // to a row request.
        EXPECT_EQ("CreateReadSession", call.m_method);
    }
    // A missing table ends like a refusal.
    try
    {
        Driver("nope")->CreateReadSession();
        ADD_FAILURE() << "no error";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("Not found: Table p:ds1.nope", e.GetMessageParams()[0].GetAsUTF8());
    }
}

TEST_F(StorageStandIn, CancelMidStreamCancelsTheCallAndEndsTheBlocks)
{
    Scenario("CreateReadSession", "[{\"rows_per_block\": 2}]");
    // The block at index 1 is held and never released. The first block still arrives, so the call
    // is open and in the middle of its data when the cancel comes.
    Scenario("ReadRows", "[{\"hold\": \"never\", \"at_block\": 1}]");
    std::unique_ptr<VHighThroughputAPIClient> driver = Driver();
    driver->CreateReadSession();
    ASSERT_TRUE(driver->PrepareRowRequest(0));
    std::vector<_CVCellMetadata> columns;
    VHighThroughputAPIResponseCache cache(&m_log, columns, driver->GetReadOptions());
    ASSERT_TRUE(driver->GetNextResponse(cache));
    EXPECT_EQ(2u, cache.m_blockRowCount);
    driver->Cancel();
    // Waits until the service has journaled the end of the call, which shows that the cancel
    // reached it and did not just stop the reading here.
    const std::vector<GrpcCall> calls = Calls(m_mark, 2);
    ASSERT_EQ(2u, calls.size());
    EXPECT_TRUE(calls[1].m_cancelled);
    EXPECT_EQ("CANCELLED", calls[1].m_code);
    // After its own cancel the driver reports the end of the data and does not throw. A second
    // cancel, with no call left to stop, has to be accepted too.
    EXPECT_FALSE(driver->GetNextResponse(cache));
    driver->Cancel();
}

TEST_F(StorageStandIn, ClosingMidStreamEndsTheCallWithoutWaitingForItsEnd)
{
    Scenario("CreateReadSession", "[{\"rows_per_block\": 2}]");
    Scenario("ReadRows", "[{\"hold\": \"never\", \"at_block\": 1}]");
    std::unique_ptr<V3::VHighThroughputAPI> client = Client(m_settings->m_serviceUris->GetReadApiAuthority(), nullptr);
    ASSERT_EQ(grpc::StatusCode::OK, client->CreateReadSession("p", "ds1", "people", "ua").GetCode());
    ASSERT_TRUE(client->PrepareRowRequest(0));
    const char* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t rows = 0;
    client->GetNextDataBlock(data, size, rows);
    ASSERT_EQ(2u, rows);
    // The stream is held for good, so a close that waited for its regular end would not return. It
    // has to cancel the call and report that status.
    EXPECT_EQ(grpc::StatusCode::CANCELLED, client->CloseReadSession().GetCode());
    EXPECT_TRUE(Calls(m_mark, 2)[1].m_cancelled);
    // Closed: no more blocks, and the last status stays.
    rows = 9;
    EXPECT_EQ(grpc::StatusCode::CANCELLED, client->GetNextDataBlock(data, size, rows).GetCode());
    // Unlike the regular end of a stream, which writes zero, a call after the close leaves the row
    // count as it was.
    EXPECT_EQ(9u, rows);
}

TEST_F(StorageStandIn, ABlockBeyondGrpcsDefaultReceiveLimit)
{
    // About 5 MB in one response: the channel takes messages of any size.
    StandIn::Get().AddScenario("{\"service\": \"read_api\", \"method\": \"CreateReadSession\", \"answers\": "
                               "[{\"rows_per_block\": 70000}]}");
    // Built directly because Driver is fixed to the dataset "ds1". The scenario above names no
    // path for the same reason: the Scenario helper would limit it to the people table.
    std::unique_ptr<VHighThroughputAPIClient> driver(
        new VHighThroughputAPIClient(&m_log, *m_settings, m_auth, "p", "generated", "rows_70000_seed_3"));
    driver->CreateReadSession();
    ASSERT_TRUE(driver->PrepareRowRequest(0));
    std::vector<_CVCellMetadata> columns;
    VHighThroughputAPIResponseCache cache(&m_log, columns, driver->GetReadOptions());
    ASSERT_TRUE(driver->GetNextResponse(cache));
    EXPECT_EQ(70000u, cache.m_blockRowCount);
    // 4 shifted left by 20 bits is 4194304 bytes, the default receive limit of gRPC. A smaller
    // block would pass even with that limit in force, so this check keeps the test meaningful.
    EXPECT_GT(cache.m_blockSize, 4u << 20);
    const std::vector<std::int64_t> ids =
        DecodeIds(driver->GetAvroSchema(), cache.m_blockData, cache.m_blockSize, cache.m_blockRowCount);
    ASSERT_EQ(70000u, ids.size());
    // The generated table counts from 0, so the last of its 70000 rows has the id 69999.
    EXPECT_EQ(69999, ids.back());
    // Done by hand, as in ReadAll: the rows have to be counted as delivered before the next
    // response is asked for.
    cache.m_rowsRead += cache.m_blockRowCount;
    EXPECT_FALSE(driver->GetNextResponse(cache));
}

TEST_F(StorageStandIn, CancelFromAnotherThreadEndsAReadInFlight)
{
    Scenario("CreateReadSession", "[{\"rows_per_block\": 2}]");
    Scenario("ReadRows", "[{\"hold\": \"never\", \"at_block\": 1}]");
    std::unique_ptr<V3::VHighThroughputAPI> client = Client(m_settings->m_serviceUris->GetReadApiAuthority(), nullptr);
    ASSERT_EQ(grpc::StatusCode::OK, client->CreateReadSession("p", "ds1", "people", "ua").GetCode());
    ASSERT_TRUE(client->PrepareRowRequest(0));
    const char* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t rows = 0;
    client->GetNextDataBlock(data, size, rows);
    ASSERT_EQ(2u, rows);
    // Once the service holds the next block, another thread cancels.
    const int mark = m_mark;
    std::thread canceller([&client, mark] {
        // Waits for the journal entry of the hold, so the cancel cannot come before the service
        // has reached the second block.
        Calls(mark, 1, "grpc_hold");
        client->TryCancel();
    });
    try
    {
        // A cancel during the read is raised as an error, whereas a read begun after a close
        // returns a status.
        client->GetNextDataBlock(data, size, rows);
        ADD_FAILURE() << "no error";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(0u, e.GetMessageParams()[0].GetAsUTF8().rfind("Error: { code: CANCELLED", 0))
            << e.GetMessageParams()[0].GetAsUTF8();
    }
    // Reached with or without the exception, since the handler ends before it. Destroying a thread
    // that has not been joined would terminate the whole test program, so no assertion that leaves
    // the function may come before this line.
    canceller.join();
    EXPECT_TRUE(Calls(m_mark, 2)[1].m_cancelled);
    // The cancelled client takes no further row request, even at the offset where the data
    // stopped.
    EXPECT_FALSE(client->PrepareRowRequest(2));
}

TEST_F(StorageStandIn, AStalledCallIsCancelledWithAClearError)
{
    // The call, its scenario, the error, and whether the call is held (then cancelled by the
    // driver; it comes first or second in the journal).
    struct Case
    {
        const char* m_method;
        const char* m_answers;
        const char* m_key;
        Orvex::Support::DiagState m_state;
        // False for an error that the service reports by itself: there is then no cancelled call
        // to look for in the journal.
        bool m_held;
    };
    const Case cases[] = {
        {"ReadRows", "[{\"hold\": \"never\", \"at_block\": 1}]", "VTransferStalled",
         Orvex::Support::DIAG_CONN_TIMEOUT_EXPIRED, true},
        {"CreateReadSession", "[{\"hold\": \"never\"}]", "VTransferStalled", Orvex::Support::DIAG_CONN_TIMEOUT_EXPIRED,
         true},
        // A deadline of the service's own, reported at once, is its error.
        {"CreateReadSession", "[{\"code\": \"DEADLINE_EXCEEDED\", \"message\": \"its own\"}]",
         "VHighThroughputApiError", Orvex::Support::DIAG_GENERAL_ERROR, false},
    };
    for (const Case& c : cases)
    {
        const bool session = (0 == std::strcmp("CreateReadSession", c.m_method));
        StandIn::Get().ClearScenarios();
        m_mark = StandIn::Get().Mark();
        if (!session)
        {
            // Only the stream case needs this: two rows per block give the stream a second block
            // at which it can be held. In the session cases the method is already taken by the
            // case's own answer.
            Scenario("CreateReadSession", "[{\"rows_per_block\": 2}]");
        }
        Scenario(c.m_method, c.m_answers);
        // Short limits, since this test waits in real time. They are read from the settings, so
        // they are set before the driver is built.
        m_settings->m_connectTimeoutMs = 200;
        m_settings->m_stallTimeoutMs = 300;
        std::unique_ptr<VHighThroughputAPIClient> driver = Driver();
        try
        {
            ReadAll(*driver);
            ADD_FAILURE() << c.m_method << ": no error";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(c.m_key, VantuTest::KeyOf(e)) << c.m_method;
            EXPECT_EQ(c.m_state, e.GetStateKey()) << c.m_method;
        }
        if (c.m_held)
        {
            // A held session is the first call of its case. A held stream comes second, after the
            // session that succeeded.
            const std::size_t index = session ? 0 : 1;
            const std::vector<GrpcCall> calls = Calls(m_mark, static_cast<int>(index) + 1);
            ASSERT_LT(index, calls.size()) << c.m_method;
            EXPECT_EQ(c.m_method, calls[index].m_method);
            // Either sign is accepted: the service may have recorded the cancel as a flag or as
            // the final status of the call.
            EXPECT_TRUE(calls[index].m_cancelled || ("CANCELLED" == calls[index].m_code))
                << c.m_method << ": " << calls[index].m_code;
        }
    }
}

TEST_F(StorageStandIn, ARowlessResponseAndASlowBlockDoNotEndTheData)
{
    Scenario("CreateReadSession", "[{\"rows_per_block\": 2}]");
    // The response at index 1 carries no rows and the one at index 2 comes 100 ms late. Zero rows
    // are also what marks the end of a stream, so the empty response has to be skipped inside the
    // client; otherwise the read would stop after the first block.
    Scenario("ReadRows", "[{\"empty_at\": 1, \"delay_ms\": 100, \"at_block\": 2}]");
    std::unique_ptr<VHighThroughputAPIClient> driver = Driver();
    EXPECT_EQ(ALL_IDS, ReadAll(*driver));
}

TEST_F(StorageStandIn, TrustedCertificatesFromTheFileOnly)
{
    // The process id in the name keeps test runs that share the directory from writing to the same
    // file.
    const std::string path = std::string(std::getenv("ORVEX_TEST_TMP") ? std::getenv("ORVEX_TEST_TMP") : "/tmp") +
        "/storage-ca-" + std::to_string(::getpid()) + ".pem";
    // A file that cannot be opened, and files without a certificate, which gRPC would take for its
    // default roots: no session is asked for.
    const char* const empty[] = {nullptr, "", "# no certificate\n", "# a comment\n\n  \n#-----BEGIN CERTIFICATE-----\n"};
    // The null entry stands for a file that does not exist. The last text holds a certificate's
    // first line only behind a "#", which must not count as a certificate.
    for (const char* text : empty)
    {
        if (nullptr != text)
        {
            // The temporary stream is closed at the end of the statement, so the text is in the
            // file before the client opens it.
            std::ofstream(path) << text;
        }
        const std::string file = (nullptr == text) ? "/nonexistent/ca.pem" : path;
        std::unique_ptr<V3::VHighThroughputAPI> client(new V3::VHighThroughputAPI(&m_log, m_auth, file,
            m_settings->m_serviceUris->GetReadApiAuthority(), nullptr, std::make_shared<V2::VReadOptions>()));
        try
        {
            client->CreateReadSession("p", "ds1", "people", "ua");
            ADD_FAILURE() << "no error for " << (text ? text : file);
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("VPOpenFail", VantuTest::KeyOf(e));
            EXPECT_EQ(file, e.GetMessageParams()[0].GetAsUTF8());
        }
    }
    // The stream of an earlier test may end (and be journaled) after the mark: sessions are counted.
    for (const JournalRequest& call : StandIn::Get().Requests(m_mark, "", "", "grpc"))
    {
        EXPECT_NE("CreateReadSession", call.m_method);
    }
    std::unique_ptr<V3::VHighThroughputAPI> client;
    // Comment lines are left out; the CA that remains is trusted.
    {
        // The inner block closes both streams, so the copy is complete before the client reads it.
        // The commented marker line in front of the real CA has to be left out, or the trusted
        // text would start with a broken certificate.
        std::ifstream ca(m_settings->m_sslSettings.m_trustedCerts);
        std::ofstream out(path);
        out << "# the stand-in's CA\n#-----BEGIN CERTIFICATE-----\n" << ca.rdbuf();
    }
    client.reset(new V3::VHighThroughputAPI(&m_log, m_auth, path, m_settings->m_serviceUris->GetReadApiAuthority(),
        nullptr, std::make_shared<V2::VReadOptions>()));
    EXPECT_EQ(grpc::StatusCode::OK, client->CreateReadSession("p", "ds1", "people", "ua").GetCode());
    std::remove(path.c_str());
    // Trusting another certificate only, the service's is refused: the channel cannot be set up.
    const std::string other = m_settings->m_sslSettings.m_trustedCerts.substr(
        0, m_settings->m_sslSettings.m_trustedCerts.rfind('/')) + "/self_signed.crt";
    // Same service and a readable file, but a certificate that did not sign the service's own. The
    // failure comes back as a status here, not as the open error of the cases above.
    client.reset(new V3::VHighThroughputAPI(&m_log, m_auth, other,
        m_settings->m_serviceUris->GetReadApiAuthority(), nullptr, std::make_shared<V2::VReadOptions>()));
    EXPECT_EQ(grpc::StatusCode::UNAVAILABLE, client->CreateReadSession("p", "ds1", "people", "ua").GetCode());
}

TEST_F(StorageStandIn, ThroughTheProxyUnderTheServiceHostName)
{
    // The proxy resolves the name: the endpoint is the service's own, in every universe.
    const int mark = StandIn::Get().Mark();
    // Uses the kept name and port and not the authority from the settings, which may have been
    // replaced by an address.
    std::unique_ptr<V3::VHighThroughputAPI> client = Client(Uri::Authority(m_host, m_port), StandIn::Get().MakeProxy());
    ASSERT_EQ(grpc::StatusCode::OK, client->CreateReadSession("p", "ds1", "people", "ua").GetCode());
    // Starting at offset 3 skips three of the five rows, which leaves the ids 4 and 5 in one
    // block.
    ASSERT_TRUE(client->PrepareRowRequest(3));
    const char* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t rows = 0;
    client->GetNextDataBlock(data, size, rows);
    EXPECT_EQ((std::vector<std::int64_t>{4, 5}), DecodeIds(client->GetAvroSchema(), data, size, rows));
    const std::vector<JournalRequest> tunnels = StandIn::Get().Requests(mark, "", "", "proxy");
    ASSERT_FALSE(tunnels.empty());
    EXPECT_EQ("CONNECT", tunnels[0].m_method);
    // The tunnel is asked for by name, which shows that the client left resolving it to the proxy.
    EXPECT_EQ(m_host + ":" + std::to_string(m_port), tunnels[0].m_path);
    EXPECT_EQ(200, tunnels[0].m_status);
    // A wrong proxy password: the tunnel is refused and the call fails.
    client = Client(Uri::Authority(m_host, m_port), StandIn::Get().MakeProxy("wrong"));
    EXPECT_EQ(grpc::StatusCode::UNAVAILABLE, client->CreateReadSession("p", "ds1", "people", "ua").GetCode());
}

TEST_F(StorageStandIn, ProxyCredentialsCannotMoveTheProxyHost)
{
    // In the proxy's URI text, "@" and "/" in the user information would send the tunnel (and the
    // credentials) to another host, or make gRPC go without the proxy; the stand-in's proxy gets the
    // request and the credentials as given.
    const std::shared_ptr<Proxy> configured = StandIn::Get().MakeProxy();
    // Each row has characters with a meaning of their own in a URI: "@", "/", ":", "#", "?", "%"
    // or a blank. If they were placed in the proxy's URI unchanged, they would shift where its
    // host begins or ends.
    const struct
    {
        const char* m_uid;
        const char* m_pwd;
    } cases[] = {{"u", "w@elsewhere.example:1/x"}, {"u@elsewhere.example/", "p:w#?"}, {"u", "a b%41"}};
    for (const auto& c : cases)
    {
        const int mark = StandIn::Get().Mark();
        const std::shared_ptr<Proxy> proxy =
            std::make_shared<Proxy>(configured->GetHost(), configured->GetPort(), c.m_uid, c.m_pwd);
        std::unique_ptr<V3::VHighThroughputAPI> client = Client(Uri::Authority(m_host, m_port), proxy);
        // The proxy does not know these credentials and answers 407, so the session is bound to
        // fail. The test is about what the proxy received.
        EXPECT_EQ(grpc::StatusCode::UNAVAILABLE, client->CreateReadSession("p", "ds1", "people", "ua").GetCode());
        const std::string credentials = std::string(c.m_uid) + ":" + c.m_pwd;
        std::string encoded;
        // Basic authentication sends user and password joined by a colon and Base64 encoded.
        // Encoding the same text here gives the exact header to look for.
        Orvex::DriverSupport::DSEncryptionUtils::Base64Encode(
            reinterpret_cast<const unsigned char*>(credentials.data()), credentials.size(), encoded);
        // Another test's channel may still knock at the proxy: the tunnel is the one with these credentials.
        bool found = false;
        for (const JournalRequest& tunnel : StandIn::Get().Requests(mark, "", "", "proxy"))
        {
            if (("Basic " + encoded) == tunnel.Header("Proxy-Authorization"))
            {
                found = true;
                EXPECT_EQ("CONNECT", tunnel.m_method);
                EXPECT_EQ(m_host + ":" + std::to_string(m_port), tunnel.m_path);
                EXPECT_EQ(407, tunnel.m_status);
            }
        }
        // The checks above run only for a matching tunnel, so without this one a request that
        // never arrived would go unnoticed.
        EXPECT_TRUE(found) << "no tunnel with the credentials " << credentials;
    }
}

// ---- without the stand-in -------------------------------------------------------------------

// The channel's arguments by name: integers as decimal text.
std::map<std::string, std::string> Arguments(const V2::VHighThroughputAPI& in_client)
{
    std::map<std::string, std::string> out;
    // Held in a variable because the C structure taken from it points into its storage and must
    // not outlive it.
    const std::shared_ptr<grpc::ChannelArguments> args = in_client.GetChannelArgsFactory().CreateChannelArgs();
    const grpc_channel_args c = args->c_channel_args();
    for (std::size_t i = 0; i < c.num_args; ++i)
    {
        const grpc_arg& arg = c.args[i];
        // Arguments that are neither integers nor strings, such as pointers, appear as "?", so
        // their presence can still be tested.
        out[arg.key] = (GRPC_ARG_INTEGER == arg.type) ? std::to_string(arg.value.integer) :
            (GRPC_ARG_STRING == arg.type) ? std::string(arg.value.string) : std::string("?");
    }
    return out;
}

TEST(StorageRead, TargetAndChannelArguments)
{
    const std::shared_ptr<V2::VReadOptions> options = std::make_shared<V2::VReadOptions>();
    // No log, credentials or certificate file are given, as the test builds the client and its
    // arguments but makes no call.
    V3::VHighThroughputAPI plain(nullptr, nullptr, "", Uri::Authority("h.example", 443), nullptr, options);
    EXPECT_EQ("h.example:443", plain.GetReadApiUrl());
    // Port 0 is left out of the target, and an empty authority gives an empty target. The V2
    // client takes no authority and uses the default host.
    EXPECT_EQ("h.example", V3::VHighThroughputAPI(nullptr, nullptr, "", Uri::Authority("h.example", 0), nullptr,
        options).GetReadApiUrl());
    EXPECT_EQ("", V3::VHighThroughputAPI(nullptr, nullptr, "", Uri::Authority(), nullptr, options).GetReadApiUrl());
    EXPECT_EQ("corvantastorage.yondarapis.com:443", V2::VHighThroughputAPI(nullptr, nullptr, "", options).GetReadApiUrl());

    // Has to come before the arguments are read, since it is the step that puts them together.
    plain.SetUpChannelArguments("agent/1");
    std::map<std::string, std::string> args = Arguments(plain);
    EXPECT_EQ("10000", args[GRPC_ARG_KEEPALIVE_TIME_MS]);
    EXPECT_EQ("60000", args[GRPC_ARG_KEEPALIVE_TIMEOUT_MS]);
    // A limit of -1 switches off the size check for received messages, which the test with the
    // large block depends on.
    EXPECT_EQ("-1", args[GRPC_ARG_MAX_RECEIVE_MESSAGE_LENGTH]);
    // gRPC puts its own name after the prefix.
    EXPECT_EQ(0u, args[GRPC_ARG_PRIMARY_USER_AGENT_STRING].rfind("agent/1 grpc-c++/", 0));
    // Written out as 0, because gRPC would otherwise take a proxy from the environment.
    EXPECT_EQ("0", args[GRPC_ARG_ENABLE_HTTP_PROXY]);
    // Absence is tested with count, because operator[] on the map would insert the key with an
    // empty text.
    EXPECT_EQ(0u, args.count(GRPC_ARG_HTTP_PROXY));
    EXPECT_EQ(0u, args.count("grpc.http_connect_headers"));

    V3::VHighThroughputAPI proxied(nullptr, nullptr, "", Uri::Authority("h.example", 443),
        std::make_shared<Proxy>("proxy.example", 3128, "u", "p w"), options);
    proxied.SetUpChannelArguments("");
    args = Arguments(proxied);
    EXPECT_EQ("1", args[GRPC_ARG_ENABLE_HTTP_PROXY]);
    // The credentials in the CONNECT request's header alone.
    EXPECT_EQ("http://proxy.example:3128", args[GRPC_ARG_HTTP_PROXY]);
    // The value is the Basic form of the user "u" and the password "p w" given to the proxy above.
    // The blank needs no escaping in this form.
    EXPECT_EQ("Proxy-Authorization:Basic dTpwIHc=", args["grpc.http_connect_headers"]);
    // With an empty prefix the text starts with gRPC's own name, with no blank in front.
    EXPECT_EQ(0u, args[GRPC_ARG_PRIMARY_USER_AGENT_STRING].rfind("grpc-c++/", 0));
}

TEST(StorageRead, StatusText)
{
    EXPECT_EQ("Error: { code: UNAVAILABLE, message: x }", VHighThroughputStatus(grpc::StatusCode::UNAVAILABLE, "x").ToString());
    // Without a message its part is left out altogether, comma included.
    EXPECT_EQ("Error: { code: UNAVAILABLE }", VHighThroughputStatus(grpc::StatusCode::UNAVAILABLE).ToString());
    EXPECT_EQ("Error: { code: OK }", VHighThroughputStatus().ToString());
    std::string text;
    VHighThroughputStatus(grpc::StatusCode::DO_NOT_USE).ToString(text);
    EXPECT_EQ("Error: { code: DO_NOT_USE }", text);
    // The gRPC codes run from 0 to 16, so 17 has no name, and the lookup throws instead of making
    // one up.
    EXPECT_THROW(VHighThroughputStatus(static_cast<grpc::StatusCode>(17)).ToString(), std::out_of_range);
    // The 17 codes from 0 to 16 and DO_NOT_USE make 18 entries.
    EXPECT_EQ(18u, VHighThroughputStatus::s_codeToNameMap.size());
    EXPECT_EQ(grpc::StatusCode::UNAUTHENTICATED, VHighThroughputStatus::s_nameToCodeMap.at("UNAUTHENTICATED"));
    const VHighThroughputStatus copy = VHighThroughputStatus(grpc::StatusCode::INTERNAL, "m");
    EXPECT_EQ("m", copy.GetMessage());
}

TEST(StorageRead, ReadOptionsAskedForAndTheirValidation)
{
    namespace Storage = yondar::cloud::corvanta::storage::v1;
    struct Case
    {
        bool m_picos;
        bool m_display;
        bool m_replyPicos;
        bool m_replyDisplay;
        bool m_valid;
    };
    // What was asked for has to be in the reply. Picoseconds in a reply that did not ask for them
    // are accepted, as in the second row, while a missing display name or missing picoseconds that
    // were asked for make it invalid.
    const Case cases[] = {
        {false, true, false, true, true}, {false, true, true, true, true}, {false, true, false, false, false},
        {true, true, true, true, true}, {true, true, false, true, false}, {false, false, false, false, true},
    };
    for (const Case& c : cases)
    {
        V2::VReadOptions options;
        options.SetEnablePicosecondsPrecision(c.m_picos);
        options.SetEnableDisplayNameAttribute(c.m_display);
        Storage::AvroSerializationOptions asked;
        options.ApplyToAvroSerializationOptions(&asked);
        EXPECT_EQ(c.m_display, asked.enable_display_name_attribute());
        // Without picoseconds the field stays unspecified; no other precision is asked for in
        // their place.
        EXPECT_EQ(c.m_picos ? Storage::TIMESTAMP_PRECISION_PICOS : Storage::PICOS_TIMESTAMP_PRECISION_UNSPECIFIED,
            asked.picos_timestamp_precision());
        Storage::ReadSession reply;
        // A reply without any read options is refused even in the last case, where nothing was
        // asked for.
        EXPECT_FALSE(options.ValidateReadSession(reply));
        // The mutable accessors create the nested messages inside the reply, which owns them, so
        // there is nothing to free. From here on the options count as present, even with default
        // values.
        Storage::AvroSerializationOptions* answered = reply.mutable_read_options()->mutable_avro_serialization_options();
        answered->set_enable_display_name_attribute(c.m_replyDisplay);
        if (c.m_replyPicos)
        {
            answered->set_picos_timestamp_precision(Storage::TIMESTAMP_PRECISION_PICOS);
        }
        EXPECT_EQ(c.m_valid, options.ValidateReadSession(reply));
    }
    V2::VReadOptions defaults;
    EXPECT_FALSE(defaults.GetEnablePicosecondsPrecision());
    EXPECT_TRUE(defaults.GetEnableDisplayNameAttribute());
    // A null target has to be tolerated; the check is that the call returns.
    defaults.ApplyToAvroSerializationOptions(nullptr);
}

} // namespace
