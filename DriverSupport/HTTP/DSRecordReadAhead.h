#pragma once

// A read filter under a TLS connection that takes a record's body and the next record's header
// in one read of the transport, instead of one read for each.
//
// The HTTP library waits on the socket once the TLS layer has no decrypted bytes pending, so no
// byte read ahead may hold a record that could be decrypted without more from the socket. The TLS
// layer gets one record at a time, never more; the filter keeps the next record's header (at most
// its five bytes), which alone never makes a record: the socket must still bring its body.

#include <openssl/bio.h>
#include <openssl/ssl.h>

#include <cstddef>

namespace Orvex {
namespace DriverSupport {

class DSRecordReadAhead
{
public:
    // The bytes of a record header: its type, its version and its body's length.
    static const std::size_t HEADER_BYTES = 5;

    // Puts the filter over the connection's read side, with the TLS layer's read-ahead on (which
    // lets a header read take the record whole), once the connection holds no byte it has not
    // processed; false when it is left as it was.
    static bool Install(SSL* io_ssl);
    // Whether the filter reads for the connection.
    static bool IsInstalled(const SSL* in_ssl);

    // Gives at most in_room bytes of the current record from in_transport, the record's header
    // and as much of its body as one read brings; like BIO_read, 0 or less when none came.
    int Read(BIO* in_transport, unsigned char* out_bytes, std::size_t in_room);
    // The bytes of the next record's header read and not yet given.
    std::size_t GetHeldSize() const { return m_heldSize; }

private:
    // Reads the transport into out_bytes, at most in_length.
    static int ReadTransport(BIO* in_transport, unsigned char* out_bytes, std::size_t in_length);

    // The bytes of the next header read from the transport and not yet given.
    unsigned char m_held[HEADER_BYTES] = {};
    std::size_t m_heldSize = 0;
    // The current record's header bytes given so far, and the bytes of its body still to give.
    unsigned char m_header[HEADER_BYTES] = {};
    std::size_t m_headerGiven = 0;
    std::size_t m_bodyLeft = 0;
};

} // namespace DriverSupport
} // namespace Orvex
