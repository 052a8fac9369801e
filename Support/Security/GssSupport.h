// Helpers of the Kerberos classes: raising a failed status, the error lines, buffers the library
// hands out, and names in and out of the library.
#ifndef ORVEX_SUPPORT_SECURITY_GSSSUPPORT_H
#define ORVEX_SUPPORT_SECURITY_GSSSUPPORT_H

#include "Support/AutoArrayPtr.h"
#include "Support/GSSAPIWrapper.h"
#include "Support/ILogger.h"
#include "Support/SupportErrorType.h"

#include <string>

namespace Orvex { namespace Support { namespace Gss {

// Raises the support error with the text as its one parameter.
[[noreturn]] void Throw(SupportErrorType in_error, const orvex_wstring& in_text);

// The text in the application character encoding, for log lines and imported names.
std::string AppText(const orvex_wstring& in_text);

// A buffer filled by the library, released through the binding when it goes out of scope.
class LibraryBuffer
{
public:
    explicit LibraryBuffer(GSSAPIWrapper& in_binding) : m_binding(in_binding), m_buffer{0, nullptr} {}
    ~LibraryBuffer();
    LibraryBuffer(const LibraryBuffer&) = delete;
    LibraryBuffer& operator=(const LibraryBuffer&) = delete;

    gss_buffer_t Get() { return &m_buffer; }
    bool HasBytes() const { return 0 != m_buffer.length && nullptr != m_buffer.value; }
    // A copy of the bytes (empty without bytes). More bytes than a token's 32-bit length holds
    // raise OV_ERR_IS_AUTH_FAILED.
    AutoArrayPtr<unsigned char> Copy() const;
    // The bytes as Latin-1 text. More bytes than a text holds raise in_error.
    orvex_wstring Latin1(SupportErrorType in_error) const;

private:
    GSSAPIWrapper& m_binding;
    gss_buffer_desc m_buffer;
};

// The token as an input buffer: null (no buffer) for a token without an array.
inline gss_buffer_t TokenBuffer(const AutoArrayPtr<unsigned char>& in_token, gss_buffer_desc& out_buffer)
{
    if (in_token.IsNull())
    {
        return nullptr;
    }
    out_buffer.length = in_token.GetLength();
    out_buffer.value = in_token.Get();
    return &out_buffer;
}

// Imports the name (no name type) from its application-encoding text; a text holding a NUL byte
// is refused as the library refuses a bad name (GSS_S_BAD_NAME), without calling it.
OM_uint32 ImportName(GSSAPIWrapper& in_binding, OM_uint32* out_minor, const orvex_wstring& in_name,
    gss_name_t* out_name);

}}} // namespace Orvex::Support::Gss

// An error line to the logger without tracing, and to the trace as an error line.
#define GSS_ERROR_LINE(logger, cls, fn, format, text)                                                   \
    do                                                                                                  \
    {                                                                                                   \
        const std::string gssErrorText_ = ::Orvex::Support::Gss::AppText(text);                         \
        ::Orvex::Support::Impl::LogAndOrTr4ce((logger), ::Orvex::Support::Impl::LAT_ERROR, false,       \
            __FILE__, "Orvex::Support", (cls), (fn), __LINE__, format, gssErrorText_.c_str());          \
        ::Orvex::Support::Impl::TraceError(nullptr, (fn), __FILE__, __LINE__, format, gssErrorText_.c_str()); \
    } while (0)

// An error line to the logger alone, when there is one.
#define GSS_LOGGER_ERROR_LINE(logger, cls, fn, format, text)                                            \
    do                                                                                                  \
    {                                                                                                   \
        ::Orvex::Support::ILogger* const gssLogger_ = (logger);                                         \
        if (nullptr != gssLogger_)                                                                      \
        {                                                                                               \
            gssLogger_->LogError("Orvex::Support", (cls), (fn), format,                                 \
                ::Orvex::Support::Gss::AppText(text).c_str());                                          \
        }                                                                                               \
    } while (0)

#define GSS_ENTRANCE(logger, cls, fn) ENTRANCE_LOG(logger, "Orvex::Support", cls, fn)

#endif
