#include "DriverSupport/HTTP/DSRecordReadAhead.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace Orvex {
namespace DriverSupport {

namespace {

DSRecordReadAhead* Filter(BIO* in_bio)
{
    return static_cast<DSRecordReadAhead*>(BIO_get_data(in_bio));
}

int Read(BIO* io_bio, char* out_bytes, int in_room)
{
    DSRecordReadAhead* filter = Filter(io_bio);
    BIO* next = BIO_next(io_bio);
    if ((nullptr == filter) || (nullptr == next) || (nullptr == out_bytes) || (in_room <= 0))
    {
        return 0;
    }
    BIO_clear_retry_flags(io_bio);
    const int length =
        filter->Read(next, reinterpret_cast<unsigned char*>(out_bytes), static_cast<std::size_t>(in_room));
    if (length <= 0)
    {
        BIO_copy_next_retry(io_bio);
    }
    return length;
}

int Write(BIO* io_bio, const char* in_bytes, int in_length)
{
    BIO* next = BIO_next(io_bio);
    if (nullptr == next)
    {
        return 0;
    }
    BIO_clear_retry_flags(io_bio);
    const int length = BIO_write(next, in_bytes, in_length);
    if (length <= 0)
    {
        BIO_copy_next_retry(io_bio);
    }
    return length;
}

long Control(BIO* io_bio, int in_command, long in_number, void* io_pointer)
{
    BIO* next = BIO_next(io_bio);
    const DSRecordReadAhead* filter = Filter(io_bio);
    if ((nullptr == next) || (nullptr == filter) || (BIO_CTRL_PUSH == in_command) || (BIO_CTRL_POP == in_command))
    {
        return 0;
    }
    // The header held is read, and not at the end; the rest the transport answers.
    const long held = static_cast<long>(filter->GetHeldSize());
    if (BIO_CTRL_PENDING == in_command)
    {
        return held + BIO_ctrl(next, in_command, in_number, io_pointer);
    }
    if ((BIO_CTRL_EOF == in_command) && (0 != held))
    {
        return 0;
    }
    return BIO_ctrl(next, in_command, in_number, io_pointer);
}

int Create(BIO* io_bio)
{
    BIO_set_data(io_bio, new (std::nothrow) DSRecordReadAhead());
    BIO_set_init(io_bio, nullptr != BIO_get_data(io_bio));
    return (nullptr != BIO_get_data(io_bio)) ? 1 : 0;
}

int Destroy(BIO* io_bio)
{
    delete Filter(io_bio);
    BIO_set_data(io_bio, nullptr);
    BIO_set_init(io_bio, 0);
    return 1;
}

struct Method
{
    Method() :
        m_index(BIO_get_new_index()),
        m_type(m_index | BIO_TYPE_FILTER),
        m_method((-1 == m_index) ? nullptr : BIO_meth_new(m_type, "record read-ahead"))
    {
        if ((nullptr != m_method) &&
            !(BIO_meth_set_read(m_method, &Read) && BIO_meth_set_write(m_method, &Write) &&
              BIO_meth_set_ctrl(m_method, &Control) && BIO_meth_set_create(m_method, &Create) &&
              BIO_meth_set_destroy(m_method, &Destroy)))
        {
            BIO_meth_free(m_method);
            m_method = nullptr;
        }
    }
    const int m_index;
    const int m_type;
    BIO_METHOD* m_method;
};

// Kept to the end of the process: a connection may be freed after the statics are destroyed.
const Method& TheMethod()
{
    static const Method* const s_method = new Method();
    return *s_method;
}

} // namespace

bool DSRecordReadAhead::Install(SSL* io_ssl, int in_socket)
{
    BIO* const transport = (nullptr != io_ssl) ? SSL_get_rbio(io_ssl) : nullptr;
    // Bytes the TLS layer holds unprocessed would leave the filter out of step with the records.
    if ((nullptr == transport) || IsInstalled(io_ssl) || (0 != SSL_has_pending(io_ssl)) ||
        (nullptr == TheMethod().m_method))
    {
        return false;
    }
    BIO* const filter = BIO_new(TheMethod().m_method);
    if (nullptr == filter)
    {
        return false;
    }
    if (in_socket >= 0)
    {
        // Without its buffer the filter reads as without the socket.
        DSRecordReadAhead* const reader = Filter(filter);
        reader->m_buffer.reset(new (std::nothrow) unsigned char[BUFFER_BYTES]);
        reader->m_socket = reader->m_buffer ? in_socket : -1;
    }
    // The filter's own reference: the connection lets go of the one it held as its read side.
    if (1 != BIO_up_ref(transport))
    {
        BIO_free(filter);
        return false;
    }
    BIO_push(filter, transport);
    SSL_set0_rbio(io_ssl, filter);
    SSL_set_read_ahead(io_ssl, 1);
    return true;
}

bool DSRecordReadAhead::IsInstalled(const SSL* in_ssl)
{
    BIO* const reader = (nullptr != in_ssl) ? SSL_get_rbio(in_ssl) : nullptr;
    return (nullptr != reader) && (nullptr != TheMethod().m_method) && (TheMethod().m_type == BIO_method_type(reader));
}

bool DSRecordReadAhead::ReadsFromSocket(const SSL* in_ssl)
{
    return IsInstalled(in_ssl) && (Filter(SSL_get_rbio(in_ssl))->m_socket >= 0);
}

int DSRecordReadAhead::ReadTransport(BIO* in_transport, unsigned char* out_bytes, std::size_t in_length)
{
    return BIO_read(in_transport, out_bytes, static_cast<int>(std::min<std::size_t>(in_length, INT_MAX)));
}

int DSRecordReadAhead::Read(BIO* in_transport, unsigned char* out_bytes, std::size_t in_room)
{
    if (m_socket >= 0)
    {
        return ReadBuffered(in_transport, out_bytes, in_room);
    }
    if (HEADER_BYTES == m_headerGiven)
    {
        // The rest of a body that the last read did not bring whole.
        const int length = ReadTransport(in_transport, out_bytes, std::min(in_room, m_bodyLeft));
        if (length > 0)
        {
            m_bodyLeft -= static_cast<std::size_t>(length);
            m_headerGiven = (0 == m_bodyLeft) ? 0 : HEADER_BYTES;
        }
        return length;
    }
    // The header first: the bytes held, completed from the transport.
    if (m_headerGiven + m_heldSize < HEADER_BYTES)
    {
        const int length =
            ReadTransport(in_transport, m_held + m_heldSize, HEADER_BYTES - m_headerGiven - m_heldSize);
        if ((length <= 0) && (0 == m_heldSize))
        {
            return length;
        }
        m_heldSize += (length > 0) ? static_cast<std::size_t>(length) : 0;
    }
    const std::size_t given = std::min(in_room, m_heldSize);
    std::copy(m_held, m_held + given, out_bytes);
    std::copy(m_held, m_held + given, m_header + m_headerGiven);
    std::copy(m_held + given, m_held + m_heldSize, m_held);
    m_heldSize -= given;
    m_headerGiven += given;
    if (m_headerGiven < HEADER_BYTES)
    {
        return static_cast<int>(given);
    }
    m_bodyLeft = (static_cast<std::size_t>(m_header[3]) << 8) | m_header[4];
    if ((0 == m_bodyLeft) || (given == in_room))
    {
        // A record without a body is whole with its header.
        m_headerGiven = (0 == m_bodyLeft) ? 0 : HEADER_BYTES;
        return static_cast<int>(given);
    }
    // The body and the next header in one read, where the room allows; the next header is held.
    unsigned char* const body = out_bytes + given;
    const int length = ReadTransport(in_transport, body, std::min(in_room - given, m_bodyLeft + HEADER_BYTES));
    if (length <= 0)
    {
        m_headerGiven = HEADER_BYTES;
        return static_cast<int>(given);
    }
    const std::size_t read = static_cast<std::size_t>(length);
    const std::size_t bodyRead = std::min(read, m_bodyLeft);
    std::copy(body + bodyRead, body + read, m_held);
    m_heldSize = read - bodyRead;
    m_bodyLeft -= bodyRead;
    m_headerGiven = (0 == m_bodyLeft) ? 0 : HEADER_BYTES;
    return static_cast<int>(given + bodyRead);
}

int DSRecordReadAhead::Fill(BIO* in_transport)
{
    // The bytes of the current record still to come: its body's, or its header's at least.
    const std::size_t missing = (HEADER_BYTES == m_headerGiven) ? m_bodyLeft : HEADER_BYTES - m_headerGiven;
    int waiting = 0;
    if (0 != ioctl(m_socket, FIONREAD, &waiting))
    {
        waiting = 0;
    }
    // Beyond what the record lacks, a byte stays in the socket: the records read ahead are then
    // taken while the socket is readable.
    const std::size_t queued = (waiting > 0) ? static_cast<std::size_t>(waiting) : 0;
    const std::size_t wanted = (queued > missing) ? queued - 1 : missing;
    m_begin = 0;
    m_end = 0;
    const int length = ReadTransport(in_transport, m_buffer.get(), std::min(wanted, BUFFER_BYTES));
    if (length > 0)
    {
        m_end = static_cast<std::size_t>(length);
    }
    return length;
}

int DSRecordReadAhead::ReadBuffered(BIO* in_transport, unsigned char* out_bytes, std::size_t in_room)
{
    // What the buffer holds of the record is given first; the TLS layer asks again for the rest.
    if (m_begin == m_end)
    {
        const int length = Fill(in_transport);
        if (length <= 0)
        {
            return length;
        }
    }
    std::size_t given = 0;
    if (m_headerGiven < HEADER_BYTES)
    {
        const std::size_t header = std::min({in_room, HEADER_BYTES - m_headerGiven, m_end - m_begin});
        std::copy(m_buffer.get() + m_begin, m_buffer.get() + m_begin + header, m_header + m_headerGiven);
        m_headerGiven += header;
        given = header;
        if (HEADER_BYTES == m_headerGiven)
        {
            m_bodyLeft = (static_cast<std::size_t>(m_header[3]) << 8) | m_header[4];
        }
    }
    if (HEADER_BYTES == m_headerGiven)
    {
        const std::size_t body = std::min({in_room - given, m_bodyLeft, m_end - m_begin - given});
        m_bodyLeft -= body;
        given += body;
        // A record without a body is whole with its header.
        m_headerGiven = (0 == m_bodyLeft) ? 0 : HEADER_BYTES;
    }
    std::memcpy(out_bytes, m_buffer.get() + m_begin, given);
    m_begin += given;
    return static_cast<int>(given);
}

} // namespace DriverSupport
} // namespace Orvex
