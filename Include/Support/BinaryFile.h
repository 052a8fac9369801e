// A binary file on a buffered stdio stream over a POSIX descriptor, with 64-bit positions.
// Failures are reported by the file's error mode: an error line and false or -1, or a
// ProductException of the support component.
#ifndef ORVEX_SUPPORT_BINARYFILE_H
#define ORVEX_SUPPORT_BINARYFILE_H

#include <cstdint>
#include <cstdio>
#include <utility>

#include "Support/IFile.h"

namespace Orvex { namespace Support {

class ILogger;

class BinaryFile : public IFile
{
public:
    // Opens by name. A mode other than OPENMODE_READONLY first creates the directory of the
    // path. A created file gets 0600 with in_ownerOnly, else 0666 (before the umask); swap files
    // always get 0600 and are never opened through a symbolic link. With in_throwOnFailure false
    // a failure to open leaves the file closed; an empty name always throws "InvalidFileName".
    BinaryFile(const orvex_wstring& in_filename, FileOpenMode in_mode, ILogger* in_logger, bool in_throwOnFailure,
        bool in_ownerOnly);

    // Wraps a stream that the caller opened and keeps owning; its write mode is undetermined.
    BinaryFile(const orvex_wstring& in_filename, FILE* in_handle, ILogger* in_logger);

    // Takes over a stream whose name was already removed.
    BinaryFile(const std::pair<orvex_wstring, FILE*>& in_fileNameAndHandle, ILogger* in_logger);

    // Opens as the first constructor and hands the stream over; null when opening failed
    // without throwing.
    static FILE* Open(const orvex_wstring& in_filename, FileOpenMode in_mode, ILogger* in_logger,
        bool in_throwOnFailure, bool in_ownerOnly);

    // Closes; never removes the file.
    ~BinaryFile() override;

    using IFile::Read;
    using IFile::ReadFully;
    using IFile::Write;

    bool IsOpen() override { return nullptr != m_file; }
    void Flush() override;
    ErrorMode GetErrorMode() const override { return m_errorMode; }
    const orvex_wstring& GetName() const override { return m_fileName; }
    std::int64_t GetPosition() override;
    std::int64_t Read(ByteSpan in_readBuffer) override;
    bool ReOpen(FileOpenMode in_mode) override;
    std::int64_t Seek(std::int64_t in_position, SeekDirection in_direction) override;
    void SetErrorMode(ErrorMode in_errorMode) override;
    std::int64_t Write(ConstByteSpan in_writeBuffer) override;
    // Grows the file with zero bytes to in_size and leaves the position at 0.
    std::int64_t Extend(std::int64_t in_size) override;
    // Empties the file; every failure throws.
    void Clear() override;
    void Close() override;

    // Removes the name (unless already removed) and closes.
    virtual void Delete();

    // No routine trace or log lines for reads and writes from now on.
    void SuppressRoutineLogging() { m_suppressRoutineLogging = true; }

    bool PositionAtEndOfFile();

    // The descriptor; failures throw.
    int GetFD() const;

    // The size on disk (fstat); failures throw "BinaryFileGetSizeError".
    std::int64_t GetSize();

    // Whole-file advisory locks; Lock waits until granted. A failure throws "IOErrorWContext";
    // an unlock failure with in_inDestructor set ends the process.
    void Lock(bool in_exclusive);
    void Unlock(bool in_inDestructor);
    static void Lock(int in_fd, bool in_exclusive, const orvex_wstring& in_filename);
    static void Unlock(int in_fd, bool in_inDestructor, const orvex_wstring& in_filename);

    // Cuts the file at the current position; throws "CannotClearFile" on failure.
    void TruncateAtCurrent();
    bool DoTruncate(std::int64_t in_size, const char* in_callingMethod, ErrorMode in_errorMode);

    static bool IsOpenedForWrite(FileOpenMode in_mode);

    // 0 read-only, 1 for writing, 2 undetermined (a stream handed over from outside).
    int GetOpenedForWrite() const { return m_openedForWrite; }

    // The stream (null when closed) and the logger, for the classes built on this one.
    FILE* GetStream() const { return m_file; }
    ILogger* GetLogger() const { return m_logger; }

    // The argument checks of every read and write (K is "Read" or "Write").
    bool DoRWParamChecks(const void* in_buffer, std::int64_t in_size, bool in_isForRead, const char* in_nameSpace,
        const char* in_className);
    static bool DoRWParamChecks(IFile& in_file, ILogger* in_logger, bool in_suppressRoutineLogging,
        const void* in_buffer, std::int64_t in_size, bool in_isForRead, const char* in_nameSpace,
        const char* in_className);

    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

private:
    void OpenByName(FileOpenMode in_mode, bool in_throwOnFailure, bool in_ownerOnly);
    void FinishOpen(FileOpenMode in_mode);
    void LogFailedOpen(const char* in_reason);
    std::int64_t DoFSeekO(std::int64_t in_offset, int in_whence, const char* in_callingMethod,
        ErrorMode in_errorMode);
    void DoDelete();
    void CheckOpenForThrowingOperation(const char* in_operation) const;

    int m_openedForWrite;
    orvex_wstring m_fileName;
    bool m_ownsFile;
    FILE* m_file;
    ILogger* m_logger;
    ErrorMode m_errorMode;
    bool m_shouldDeleteOnClose;
    bool m_suppressRoutineLogging;
};

}}

#endif
