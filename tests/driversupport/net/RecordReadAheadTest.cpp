// The read filter under a TLS connection: whatever the transport gives at a time and whatever the
// room of a read, every byte passes once and in order, no read goes past the end of the record it
// started in, the filter holds no more than the next header, and a transport that has it all is
// read once per record; with the socket known, the filter holds whole records only while the
// socket still has a byte, and reads it far less often than once a record; over loopback TLS 1.3
// and 1.2, answers on a connection kept open come whole, the filter in place, reading from the
// socket where the socket callback told it and only then.

#include "NetTestSupport.h"

#include "DriverSupport/HTTP/DSRecordReadAhead.h"
#include "DriverSupport/HTTP/DSSSLCallbacks.h"

#include <openssl/bio.h>
#include <openssl/ssl.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Orvex::DriverSupport::DSRecordReadAhead;
using Orvex::DriverSupport::DSSSLSettings;

const std::size_t HEADER = DSRecordReadAhead::HEADER_BYTES;

// Records of the given body lengths, one after the other, and where each starts.
std::string Records(const std::vector<std::size_t>& in_bodies, std::vector<std::size_t>& out_starts)
{
    std::string stream;
    for (std::size_t i = 0; i < in_bodies.size(); ++i)
    {
        out_starts.push_back(stream.size());
        const std::size_t length = in_bodies[i];
        stream += std::string{'\x17', '\x03', '\x03', static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
        for (std::size_t k = 0; k < length; ++k)
        {
            stream.push_back(static_cast<char>((i * 31 + k) % 253));
        }
    }
    out_starts.push_back(stream.size());
    return stream;
}

// Counts the reads of the transport.
long CountReads(BIO* in_bio, int in_operation, const char*, std::size_t, int, long, int in_result, std::size_t*)
{
    if (BIO_CB_READ == in_operation)
    {
        ++*static_cast<std::size_t*>(static_cast<void*>(BIO_get_callback_arg(in_bio)));
    }
    return in_result;
}

TEST(RecordReadAhead, ReadsEndWithTheirRecordWhateverTheTransportGives)
{
    const std::vector<std::size_t> bodies = {1, 5, 16384 + 256, 17, 4, 3000, 2, 16384, 6, 4096};
    std::vector<std::size_t> starts;
    const std::string stream = Records(bodies, starts);
    struct Case
    {
        // The bytes the transport gets at a time (all of them with 0), and the room of each read.
        std::size_t m_piece;
        std::size_t m_room;
    };
    const Case cases[] = {{0, 17 * 1024 + 512}, {1, 17 * 1024 + 512}, {3, 64}, {HEADER, 17 * 1024 + 512},
                          {4096, 17 * 1024 + 512}, {16389, 7}, {0, 1}};
    for (const Case& c : cases)
    {
        SSL_CTX* context = SSL_CTX_new(TLS_client_method());
        SSL* ssl = SSL_new(context);
        BIO* inner = nullptr;
        BIO* outer = nullptr;
        ASSERT_EQ(1, BIO_new_bio_pair(&inner, 1 << 20, &outer, 1 << 20));
        std::size_t transportReads = 0;
        BIO_set_callback_ex(inner, &CountReads);
        BIO_set_callback_arg(inner, static_cast<char*>(static_cast<void*>(&transportReads)));
        SSL_set_bio(ssl, inner, inner);
        ASSERT_TRUE(DSRecordReadAhead::Install(ssl));
        EXPECT_TRUE(DSRecordReadAhead::IsInstalled(ssl));
        EXPECT_EQ(1, SSL_get_read_ahead(ssl));
        EXPECT_FALSE(DSRecordReadAhead::Install(ssl)) << "installed twice";
        BIO* reader = SSL_get_rbio(ssl);

        std::string passed;
        std::size_t written = 0;
        std::size_t reads = 0;
        std::vector<char> room(c.m_room);
        while (passed.size() < stream.size())
        {
            const std::size_t piece = (0 == c.m_piece) ? stream.size() : c.m_piece;
            if (written < stream.size())
            {
                const std::size_t length = std::min(piece, stream.size() - written);
                ASSERT_EQ(static_cast<int>(length), BIO_write(outer, stream.data() + written, static_cast<int>(length)));
                written += length;
            }
            for (;;)
            {
                const int length = BIO_read(reader, room.data(), static_cast<int>(room.size()));
                if (length <= 0)
                {
                    ASSERT_TRUE(BIO_should_retry(reader)) << "piece " << c.m_piece;
                    break;
                }
                ++reads;
                // The record the read started in holds all it gave.
                const std::size_t at = passed.size();
                const std::size_t record =
                    static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
                passed.append(room.data(), static_cast<std::size_t>(length));
                ASSERT_LE(passed.size(), starts[record + 1]) << "piece " << c.m_piece << ", read from " << at;
            }
            ASSERT_LE(passed.size(), written);
            // What the filter read and did not give is the start of the next record's header.
            const std::size_t held = written - passed.size() - BIO_ctrl_pending(inner);
            ASSERT_LE(held, HEADER);
            ASSERT_TRUE((0 == held) || std::binary_search(starts.begin(), starts.end(), passed.size()));
            ASSERT_EQ(written - passed.size(), BIO_ctrl_pending(reader));
        }
        EXPECT_EQ(stream, passed) << "piece " << c.m_piece << ", room " << c.m_room;
        if ((0 == c.m_piece) && (c.m_room > 16384 + 256 + 2 * HEADER))
        {
            // A record a read; of the transport, the first header alone, then each body with the
            // next header, and the read that finds it empty.
            EXPECT_EQ(bodies.size(), reads);
            EXPECT_EQ(bodies.size() + 2, transportReads);
        }
        SSL_free(ssl);
        BIO_free(outer);
        SSL_CTX_free(context);
    }
}

// The bytes waiting in a socket.
std::size_t Waiting(int in_socket)
{
    int waiting = -1;
    EXPECT_EQ(0, ioctl(in_socket, FIONREAD, &waiting));
    return (waiting > 0) ? static_cast<std::size_t>(waiting) : 0;
}

TEST(RecordReadAhead, ReadsFromTheSocketHoldWholeRecordsOnlyWhileItIsReadable)
{
    // Records of every size, with headers split by the pieces; the long stream is more than the
    // filter's buffer, for the pieces that fill it.
    const std::vector<std::size_t> shortBodies = {1, 5, 16384 + 256, 17, 0, 4, 3000, 2, 16384, 6, 4096};
    std::vector<std::size_t> longBodies = shortBodies;
    for (std::size_t i = 0; i < 100; ++i)
    {
        longBodies.push_back((0 == i % 2) ? 16384 : 700 + 97 * i);
    }
    std::vector<std::size_t> shortStarts;
    std::vector<std::size_t> longStarts;
    const std::string shortStream = Records(shortBodies, shortStarts);
    const std::string longStream = Records(longBodies, longStarts);
    ASSERT_GT(longStream.size(), 2 * DSRecordReadAhead::BUFFER_BYTES);
    struct Case
    {
        // The bytes written into the socket at a time (0: as many as it takes), and the room of
        // each read.
        std::size_t m_piece;
        std::size_t m_room;
    };
    const Case cases[] = {{0, 17 * 1024 + 512}, {1, 17 * 1024 + 512}, {3, 64}, {HEADER, 17 * 1024 + 512},
                          {4096, 17 * 1024 + 512}, {16389, 7}, {100000, 17 * 1024 + 512}, {0, 64}};
    for (const Case& c : cases)
    {
        const bool isLong = (0 == c.m_piece) || (c.m_piece >= 4096);
        const std::vector<std::size_t>& bodies = isLong ? longBodies : shortBodies;
        const std::vector<std::size_t>& starts = isLong ? longStarts : shortStarts;
        const std::string& stream = isLong ? longStream : shortStream;
        int sockets[2] = {-1, -1};
        ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, sockets));
        ASSERT_EQ(0, fcntl(sockets[0], F_SETFL, O_NONBLOCK));
        ASSERT_EQ(0, fcntl(sockets[1], F_SETFL, O_NONBLOCK));
        SSL_CTX* context = SSL_CTX_new(TLS_client_method());
        SSL* ssl = SSL_new(context);
        BIO* transport = BIO_new_socket(sockets[0], BIO_NOCLOSE);
        std::size_t transportReads = 0;
        BIO_set_callback_ex(transport, &CountReads);
        BIO_set_callback_arg(transport, static_cast<char*>(static_cast<void*>(&transportReads)));
        SSL_set_bio(ssl, transport, transport);
        ASSERT_TRUE(DSRecordReadAhead::Install(ssl, sockets[0]));
        EXPECT_TRUE(DSRecordReadAhead::ReadsFromSocket(ssl));
        BIO* reader = SSL_get_rbio(ssl);

        std::string passed;
        std::size_t written = 0;
        std::vector<char> room(c.m_room);
        while (passed.size() < stream.size())
        {
            if (written < stream.size())
            {
                const std::size_t piece = (0 == c.m_piece) ? stream.size() - written : c.m_piece;
                const ssize_t length =
                    write(sockets[1], stream.data() + written, std::min(piece, stream.size() - written));
                ASSERT_TRUE((length > 0) || (EAGAIN == errno) || (EWOULDBLOCK == errno));
                written += (length > 0) ? static_cast<std::size_t>(length) : 0;
            }
            for (;;)
            {
                const int length = BIO_read(reader, room.data(), static_cast<int>(room.size()));
                if (length <= 0)
                {
                    ASSERT_TRUE(BIO_should_retry(reader)) << "piece " << c.m_piece;
                    break;
                }
                const std::size_t at = passed.size();
                const std::size_t record =
                    static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
                passed.append(room.data(), static_cast<std::size_t>(length));
                ASSERT_LE(passed.size(), starts[record + 1]) << "piece " << c.m_piece << ", read from " << at;
                // The record in progress is the one the next byte is in; none after it is held
                // whole once the socket is empty.
                const std::size_t held = BIO_ctrl_pending(reader);
                const std::size_t waiting = Waiting(sockets[0]);
                ASSERT_EQ(written, passed.size() + held + waiting);
                if (0 == waiting)
                {
                    const std::size_t next =
                        static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), passed.size()) -
                                                 starts.begin());
                    ASSERT_TRUE((next + 1 >= starts.size()) || (passed.size() + held < starts[next + 1]))
                        << "piece " << c.m_piece << ": whole records held at " << passed.size();
                }
            }
        }
        EXPECT_EQ(stream, passed) << "piece " << c.m_piece << ", room " << c.m_room;
        EXPECT_EQ(0u, BIO_ctrl_pending(reader));
        if ((0 == c.m_piece) || (c.m_piece > DSRecordReadAhead::BUFFER_BYTES / 4))
        {
            // The socket has many records at a time: it is read far less often than once each.
            EXPECT_LT(transportReads, bodies.size() / 3) << "piece " << c.m_piece << ", room " << c.m_room;
        }
        SSL_free(ssl);
        SSL_CTX_free(context);
        close(sockets[0]);
        close(sockets[1]);
    }
}

// The body the fixture's "/records" answer sends, in writes of these sizes (tls_proxy_fixture.py).
std::string RecordsBody()
{
    const std::size_t writes[] = {1, 5, 16384, 7, 16000, 3, 4, 16384, 16384, 100, 9000, 2, 16384, 6};
    std::string body;
    for (std::size_t i = 0; i < sizeof(writes) / sizeof(writes[0]); ++i)
    {
        for (std::size_t k = 0; k < writes[i]; ++k)
        {
            body.push_back(static_cast<char>((i * 7 + k) % 251));
        }
    }
    return body;
}

// Collects the body, and whether the filter reads for the connection while the answer comes, from
// its socket or not as wanted.
struct Answer
{
    CURL* m_curl;
    bool m_fromSocket;
    std::string m_body;
    bool m_filtered = true;

    static std::size_t Write(char* in_data, std::size_t in_size, std::size_t in_count, void* io_answer)
    {
        Answer& answer = *static_cast<Answer*>(io_answer);
        SSL* const ssl = DsNetTest::OpenSslOf(answer.m_curl);
        answer.m_filtered = answer.m_filtered && ssl && DSRecordReadAhead::IsInstalled(ssl) &&
            (answer.m_fromSocket == DSRecordReadAhead::ReadsFromSocket(ssl));
        answer.m_body.append(in_data, in_size * in_count);
        return in_size * in_count;
    }
};

TEST(RecordReadAhead, AnswersOnAConnectionKeptOpenComeWhole)
{
    DsNetTest::LoopbackFixture& fixture = DsNetTest::LoopbackFixture::Get();
    ASSERT_TRUE(fixture.IsUp()) << "the loopback fixture did not start";
    const std::string expected = RecordsBody();
    // The socket as the transport gives it, not at all, or one that does not carry the connection,
    // which the filter must not read by.
    enum Road
    {
        SOCKET_CALLBACK,
        NO_SOCKET,
        OTHER_SOCKET
    };
    int other[2] = {-1, -1};
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, other));
    for (const char* listener : {"good", "tls12only"})
    {
        for (const Road road : {SOCKET_CALLBACK, NO_SOCKET, OTHER_SOCKET})
        {
            DSSSLSettings settings;
            settings.m_ssl = true;
            settings.m_useSystemTrustStore = false;
            settings.m_trustedCerts = fixture.Text("ca");
            CURL* curl = curl_easy_init();
            const std::string url = fixture.Url(listener) + "records";
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            curl_easy_setopt(curl, CURLOPT_CAINFO, settings.m_trustedCerts.c_str());
            curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
            curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &Orvex::DriverSupport::SslCtx_Callback);
            curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &settings);
            if (SOCKET_CALLBACK == road)
            {
                curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, &Orvex::DriverSupport::SslSocket_Callback);
                curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, &settings);
            }
            else if (OTHER_SOCKET == road)
            {
                settings.m_connectionSocket = other[0];
            }
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Answer::Write);
            // A read that left a record unseen would wait on the socket until this deadline.
            curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
            for (int round = 0; round < 3; ++round)
            {
                Answer answer{curl, SOCKET_CALLBACK == road};
                curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
                ASSERT_EQ(CURLE_OK, curl_easy_perform(curl)) << listener << ", road " << road << ", round " << round;
                EXPECT_EQ(expected.size(), answer.m_body.size()) << listener << ", road " << road;
                EXPECT_TRUE(expected == answer.m_body) << listener << ", road " << road << ", round " << round;
                EXPECT_TRUE(answer.m_filtered) << listener << ", road " << road << ", round " << round;
                long connects = -1;
                curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &connects);
                EXPECT_EQ((0 == round) ? 1 : 0, connects) << listener << ": the connection is kept";
            }
            curl_easy_cleanup(curl);
        }
    }
    close(other[0]);
    close(other[1]);
}

} // namespace
