// The read filter under a TLS connection: whatever the transport gives at a time and whatever the
// room of a read, every byte passes once and in order, no read goes past the end of the record it
// started in, the filter holds no more than the next header, and a transport that has it all is
// read once per record; over loopback TLS 1.3 and 1.2, answers on a connection kept open come
// whole, the filter in place.

#include "NetTestSupport.h"

#include "DriverSupport/HTTP/DSRecordReadAhead.h"
#include "DriverSupport/HTTP/DSSSLCallbacks.h"

#include <openssl/bio.h>
#include <openssl/ssl.h>

#include <algorithm>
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

// Collects the body, and whether the filter reads for the connection while the answer comes.
struct Answer
{
    CURL* m_curl;
    std::string m_body;
    bool m_filtered = true;

    static std::size_t Write(char* in_data, std::size_t in_size, std::size_t in_count, void* io_answer)
    {
        Answer& answer = *static_cast<Answer*>(io_answer);
        curl_tlssessioninfo* session = nullptr;
        answer.m_filtered = answer.m_filtered &&
            (CURLE_OK == curl_easy_getinfo(answer.m_curl, CURLINFO_TLS_SSL_PTR, &session)) && session &&
            (CURLSSLBACKEND_OPENSSL == session->backend) &&
            DSRecordReadAhead::IsInstalled(static_cast<SSL*>(session->internals));
        answer.m_body.append(in_data, in_size * in_count);
        return in_size * in_count;
    }
};

TEST(RecordReadAhead, AnswersOnAConnectionKeptOpenComeWhole)
{
    DsNetTest::LoopbackFixture& fixture = DsNetTest::LoopbackFixture::Get();
    ASSERT_TRUE(fixture.IsUp()) << "the loopback fixture did not start";
    const std::string expected = RecordsBody();
    for (const char* listener : {"good", "tls12only"})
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
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Answer::Write);
        // A read that left a record unseen would wait on the socket until this deadline.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
        for (int round = 0; round < 3; ++round)
        {
            Answer answer{curl};
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
            ASSERT_EQ(CURLE_OK, curl_easy_perform(curl)) << listener << ", round " << round;
            EXPECT_EQ(expected.size(), answer.m_body.size()) << listener;
            EXPECT_TRUE(expected == answer.m_body) << listener << ", round " << round;
            EXPECT_TRUE(answer.m_filtered) << listener << ", round " << round;
            long connects = -1;
            curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &connects);
            EXPECT_EQ((0 == round) ? 1 : 0, connects) << listener << ": the connection is kept";
        }
        curl_easy_cleanup(curl);
    }
}

} // namespace
