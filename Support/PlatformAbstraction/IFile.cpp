#include "Support/IFile.h"

#include <cstddef>
#include <string>
#include <vector>

#include "Support/InvalidArgumentException.h"
#include "Support/NumberCast.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/ProductException.h"

namespace Orvex { namespace Support {

namespace {

std::size_t ToSizeType(std::int64_t in_size, const char* in_function, int in_line)
{
    return orvex_number_cast<std::size_t>(in_size, in_function, __FILE__, in_line);
}

[[noreturn]] void ThrowReadFullyEOF(
    const orvex_wstring& in_size, const IFile& in_file, std::int64_t in_start, std::int64_t in_bytesRead)
{
    ORVEX_THROW(ProductException(orvex_wstring("ReadFullyEOF"),
        { in_size, in_file.GetName(), orvex_wstring(std::to_string(in_start)),
            orvex_wstring(std::to_string(in_bytesRead)) }));
}

}

IFile::ExceptionEnabler::ExceptionEnabler(IFile& io_file) : m_file(io_file), m_origMode(io_file.GetErrorMode())
{
    if (static_cast<int>(m_origMode) > ERRORMODE_THROW)
    {
        ORVEX_THROW_ASSERTION("Invalid error mode %d", static_cast<int>(m_origMode));
    }
    if (ERRORMODE_NOTHROW == m_origMode)
    {
        m_file.SetErrorMode(ERRORMODE_THROW);
    }
}

IFile::ExceptionEnabler::~ExceptionEnabler()
{
    if (static_cast<int>(m_origMode) > ERRORMODE_THROW)
    {
        ORVEX_ABORT("Invalid error mode %d", static_cast<int>(m_origMode));
    }
    if (ERRORMODE_NOTHROW == m_origMode)
    {
        m_file.SetErrorMode(ERRORMODE_NOTHROW);
    }
}

IFile::~IFile() {}

IFile::ErrorMode IFile::GetErrorMode() const
{
    return ERRORMODE_NOTHROW;
}

std::int64_t IFile::Read(void* io_buffer, std::int64_t in_size)
{
    const std::size_t size = ToSizeType(in_size, __func__, __LINE__);
    return Read(ByteSpan(static_cast<unsigned char*>(io_buffer), size));
}

void IFile::ReadFully(void* io_buffer, std::int64_t in_size)
{
    ORVEX_ASSERT_THROW(in_size >= 0);
    if (0 == in_size)
    {
        return;
    }
    ExceptionEnabler enabler(*this);
    const std::int64_t start = GetPosition();
    const std::size_t size = ToSizeType(in_size, __func__, __LINE__);
    const std::int64_t bytesRead = Read(ByteSpan(static_cast<unsigned char*>(io_buffer), size));
    ORVEX_ASSERT_THROW(bytesRead >= 0);
    ORVEX_ASSERT_THROW(bytesRead <= in_size);
    if (bytesRead < in_size)
    {
        ThrowReadFullyEOF(orvex_wstring(std::to_string(in_size)), *this, start, bytesRead);
    }
}

std::int64_t IFile::Read(ByteSpan in_readBuffer)
{
    return Read(static_cast<void*>(in_readBuffer.data()), static_cast<std::int64_t>(in_readBuffer.size()));
}

void IFile::ReadFully(ByteSpan in_readBuffer)
{
    if (0 == in_readBuffer.size())
    {
        return;
    }
    ExceptionEnabler enabler(*this);
    const std::int64_t start = GetPosition();
    const std::int64_t bytesRead = Read(in_readBuffer);
    ORVEX_ASSERT_THROW(bytesRead >= 0);
    ORVEX_ASSERT_THROW(static_cast<std::uint64_t>(bytesRead) <= in_readBuffer.size());
    if (static_cast<std::uint64_t>(bytesRead) < in_readBuffer.size())
    {
        ThrowReadFullyEOF(orvex_wstring(std::to_string(static_cast<unsigned long long>(in_readBuffer.size()))),
            *this, start, bytesRead);
    }
}

void IFile::SetErrorMode(ErrorMode in_errorMode)
{
    if (ERRORMODE_NOTHROW != in_errorMode)
    {
        ORVEX_THROW(InvalidArgumentException(SupportError(OV_ERR_INVALID_ARG),
            std::vector<orvex_wstring>{ orvex_wstring(Impl::SourceFileName(__FILE__)), orvex_wstring(std::to_string(__LINE__)) }));
    }
}

std::int64_t IFile::Write(const void* in_buffer, std::int64_t in_size)
{
    const std::size_t size = ToSizeType(in_size, __func__, __LINE__);
    return Write(ConstByteSpan(static_cast<const unsigned char*>(in_buffer), size));
}

std::int64_t IFile::Write(ConstByteSpan in_writeBuffer)
{
    return Write(static_cast<const void*>(in_writeBuffer.data()), static_cast<std::int64_t>(in_writeBuffer.size()));
}

}}
