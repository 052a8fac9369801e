// A line-oriented file over a binary file: line reading, plain, line and printf-style writing,
// and an explicit whole-file lock. Text is bytes; wide strings are written in the application's
// narrow encoding.
#ifndef ORVEX_SUPPORT_TEXTFILE_H
#define ORVEX_SUPPORT_TEXTFILE_H

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Support/BinaryFile.h"
#include "orvextools/defs.h"

namespace Orvex { namespace Support {

class TextFile : public IFile
{
public:
    // Opens through the binary file's constructor with the same arguments.
    TextFile(const orvex_wstring& in_filename, FileOpenMode in_mode, ILogger* in_logger, bool in_throwOnFailure,
        bool in_ownerOnly);

    // Wraps a stream that is already open (and stays the caller's).
    TextFile(const orvex_wstring& in_filename, FILE* in_handle, ILogger* in_logger);

    // Releases a held lock and closes.
    ~TextFile() override;

    using IFile::Read;
    using IFile::ReadFully;
    using IFile::Write;

    bool IsOpen() override { return m_file.IsOpen(); }
    void Flush() override { m_file.Flush(); }
    ErrorMode GetErrorMode() const override { return m_file.GetErrorMode(); }
    const orvex_wstring& GetName() const override { return m_file.GetName(); }
    std::int64_t GetPosition() override { return m_file.GetPosition(); }
    std::int64_t Read(ByteSpan in_readBuffer) override { return m_file.Read(in_readBuffer); }
    bool ReOpen(FileOpenMode in_mode) override { return m_file.ReOpen(in_mode); }
    std::int64_t Seek(std::int64_t in_position, SeekDirection in_direction) override
    {
        return m_file.Seek(in_position, in_direction);
    }
    void SetErrorMode(ErrorMode in_errorMode) override { m_file.SetErrorMode(in_errorMode); }
    std::int64_t Write(ConstByteSpan in_writeBuffer) override { return m_file.Write(in_writeBuffer); }
    // A text file is never padded: always -1, the file unchanged.
    std::int64_t Extend(std::int64_t in_size) override;
    void Clear() override { m_file.Clear(); }
    void Close() override;

    std::int64_t GetSize() { return m_file.GetSize(); }
    void TruncateAtCurrent() { m_file.TruncateAtCurrent(); }
    void Truncate() { Clear(); }
    void SuppressRoutineLogging() { m_file.SuppressRoutineLogging(); }

    // The next line without its line feed (a carriage return before it stays); false at the end
    // of the file with nothing read. A read error throws "IOErrorWContext".
    bool ReadLine(std::string& out_line);

    // Throws "TextFileShortWrite" when not every byte was written.
    void WriteString(const char* in_bytes, unsigned int in_length);
    void WriteString(const std::string& in_string);
    void WriteString(const orvex_wstring& in_string);
    void WriteString(const char* in_string);

    // The text (if any) and a line feed.
    void WriteLine();
    void WriteLine(const char* in_bytes, unsigned int in_length);
    void WriteLine(const std::string& in_string);
    void WriteLine(const orvex_wstring& in_string);
    void WriteLine(const char* in_string);

    // The number of characters written; a failure throws "VFPrintFError".
    int WriteFormattedString(const char* in_format, va_list& in_varArgs);
    int WriteFormattedString(const std::string& in_format, va_list& in_varArgs);
    int WriteFormattedString(const char* in_format, ...) ORVEX_PRINTF_LIKE(2, 3);

    // Waits for the whole-file lock (a write lock when the file is open for writing); locking
    // twice throws "IOErrorWContext".
    void LockFile();
    // Flushes a file open for writing and releases the lock; without a lock throws "IOErrorWContext".
    void UnlockFile();

    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

private:
    void DoUnlockFile(bool in_abortOnError);
    void EnsureFileUnlocked() noexcept;
    bool IsForWrite() const;

    BinaryFile m_file;
    bool m_isLocked;
};

}}

#endif
