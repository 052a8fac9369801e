#pragma once

// A read filter under a TLS connection that gives the TLS layer one record a read, taken from the
// transport in few reads: with the connection's socket known, as much as the socket holds, into a
// buffer of its own; without it, a record's body and the next record's header in one read.
//
// The HTTP library waits on the socket once the TLS layer has no decrypted bytes pending, so no
// byte read ahead may hold a record that could be decrypted without more from the socket. The TLS
// layer gets one record at a time, never more. Without the socket the filter keeps the next
// record's header (at most its five bytes), which alone never makes a record. With it, a read of
// the socket that could bring more than the current record leaves the socket a byte at least, so
// that the socket stays readable while the filter holds whole records.

#include <openssl/bio.h>
#include <openssl/ssl.h>

#include <cstddef>
#include <memory>

namespace Orvex {
namespace DriverSupport {

class DSRecordReadAhead
{
public:
    // The bytes of a record header: its type, its version and its body's length.
    static const std::size_t HEADER_BYTES = 5;
    // The room of the filter's buffer where the socket is known.
    static constexpr std::size_t BUFFER_BYTES = 256 << 10;

    // Puts the filter over the connection's read side, with the TLS layer's read-ahead on (which
    // lets a header read take the record whole), once the connection holds no byte it has not
    // processed; false when it is left as it was. in_socket is the connection's socket, whose
    // waiting bytes the filter asks for (-1 when not known).
    static bool Install(SSL* io_ssl, int in_socket = -1);
    // Whether the filter reads for the connection; and whether it reads ahead from its socket.
    static bool IsInstalled(const SSL* in_ssl);
    static bool ReadsFromSocket(const SSL* in_ssl);

    // Gives at most in_room bytes of the current record from in_transport, the record's header
    // and as much of its body as one read brings; like BIO_read, 0 or less when none came.
    int Read(BIO* in_transport, unsigned char* out_bytes, std::size_t in_room);
    // The bytes read from the transport and not yet given.
    std::size_t GetHeldSize() const { return m_heldSize + (m_end - m_begin); }

private:
    // Reads the transport into out_bytes, at most in_length.
    static int ReadTransport(BIO* in_transport, unsigned char* out_bytes, std::size_t in_length);

    // Read for Read with the socket known: the current record from the buffer, which is filled
    // first when it is empty.
    int ReadBuffered(BIO* in_transport, unsigned char* out_bytes, std::size_t in_room);
    // One read of the transport into the empty buffer: what the current record lacks, or all the
    // socket holds but one byte, when that is more.
    int Fill(BIO* in_transport);

    // The bytes of the next header read from the transport and not yet given.
    unsigned char m_held[HEADER_BYTES] = {};
    std::size_t m_heldSize = 0;
    // The current record's header bytes given so far, and the bytes of its body still to give.
    unsigned char m_header[HEADER_BYTES] = {};
    std::size_t m_headerGiven = 0;
    std::size_t m_bodyLeft = 0;
    // With the socket known: the socket, and the buffer with its bytes not given, [m_begin, m_end).
    int m_socket = -1;
    std::unique_ptr<unsigned char[]> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
};

} // namespace DriverSupport
} // namespace Orvex
