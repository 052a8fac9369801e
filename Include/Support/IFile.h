// The file interface of the support library: 64-bit sizes and positions and a per-file error
// mode (report and return false or -1, or throw). One file object is used by one thread at a time.
#ifndef ORVEX_SUPPORT_IFILE_H
#define ORVEX_SUPPORT_IFILE_H

#include <cstdint>

#include "Support/FileOpenMode.h"
#include "Support/UnsafeSharedObject.h"
#include "Support/orvex_wstring.h"
#include "Support/tcb_span.h"

namespace Orvex { namespace Support {

class IFile : public UnsafeSharedObject
{
public:
    // A fixed type: a value outside the list stays one the callee can refuse.
    enum ErrorMode : std::int32_t
    {
        ERRORMODE_NOTHROW = 0,
        ERRORMODE_THROW = 1
    };

    enum SeekDirection
    {
        DIRECTION_FORWARD = 1,     // in_position bytes forward from the current position
        DIRECTION_BACKWARD = 2,    // in_position bytes backward from the current position
        DIRECTION_FROM_START = 3,  // to in_position
        DIRECTION_FROM_END = 4     // in_position relative to the end (0: the end)
    };

    // Switches a file to ERRORMODE_THROW for the length of a scope.
    class ExceptionEnabler
    {
    public:
        explicit ExceptionEnabler(IFile& io_file);
        ~ExceptionEnabler();
        ExceptionEnabler(const ExceptionEnabler&) = delete;
        ExceptionEnabler& operator=(const ExceptionEnabler&) = delete;

    private:
        IFile& m_file;
        ErrorMode m_origMode;
    };

    typedef orvex_thirdparty_tcb::span<unsigned char> ByteSpan;
    typedef orvex_thirdparty_tcb::span<const unsigned char> ConstByteSpan;

    ~IFile() override;

    virtual bool IsOpen() = 0;
    virtual void Flush() = 0;
    virtual ErrorMode GetErrorMode() const;
    virtual const orvex_wstring& GetName() const = 0;
    virtual std::int64_t GetPosition() = 0;

    // The pointer forms and the span forms call each other: an implementation overrides one of
    // each pair. The pointer forms raise the number-cast error for a size outside the platform
    // size type, in either mode.
    virtual std::int64_t Read(void* io_buffer, std::int64_t in_size);
    // Throws "ReadFullyEOF" when fewer bytes than asked are there; always throws on failure.
    virtual void ReadFully(void* io_buffer, std::int64_t in_size);
    virtual std::int64_t Read(ByteSpan in_readBuffer);
    virtual void ReadFully(ByteSpan in_readBuffer);

    virtual bool ReOpen(FileOpenMode in_mode) = 0;
    virtual std::int64_t Seek(std::int64_t in_position, SeekDirection in_direction) = 0;

    // Accepts only ERRORMODE_NOTHROW here.
    virtual void SetErrorMode(ErrorMode in_errorMode);

    virtual std::int64_t Write(const void* in_buffer, std::int64_t in_size);
    virtual std::int64_t Write(ConstByteSpan in_writeBuffer);

    virtual std::int64_t Extend(std::int64_t in_size) = 0;
    virtual void Clear() = 0;
    virtual void Close() = 0;
};

}}

#endif
