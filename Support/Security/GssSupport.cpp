#include "GssSupport.h"

#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Orvex { namespace Support { namespace Gss {

void Throw(SupportErrorType in_error, const orvex_wstring& in_text)
{
    std::vector<orvex_wstring> parameters;
    parameters.push_back(in_text);
    ORVEX_THROW(SupportException(SupportError(in_error), parameters));
}

std::string AppText(const orvex_wstring& in_text)
{
    return in_text.GetAsAnsiString(orvex_wstring::s_appCharEncoding);
}

LibraryBuffer::~LibraryBuffer()
{
    if (nullptr != m_buffer.value)
    {
        OM_uint32 minor = 0;
        m_binding.gss_release_buffer(&minor, &m_buffer);
    }
}

namespace {

// Refuses a buffer of more bytes than the holder of its copy can count.
void CheckLength(std::size_t in_length, std::uint64_t in_most, SupportErrorType in_error, const char* in_what)
{
    if (in_length > in_most)
    {
        Throw(in_error, orvex_wstring("The GSS-API library handed back " + std::string(in_what) + " of " +
            std::to_string(in_length) + " bytes; at most " + std::to_string(in_most) + " are accepted."));
    }
}

}

AutoArrayPtr<unsigned char> LibraryBuffer::Copy() const
{
    if (!HasBytes())
    {
        return AutoArrayPtr<unsigned char>();
    }
    CheckLength(m_buffer.length, std::numeric_limits<std::uint32_t>::max(), OV_ERR_IS_AUTH_FAILED, "a token");
    AutoArrayPtr<unsigned char> copy(static_cast<std::uint32_t>(m_buffer.length));
    const unsigned char* bytes = static_cast<const unsigned char*>(m_buffer.value);
    std::copy(bytes, bytes + m_buffer.length, copy.Get());
    return copy;
}

orvex_wstring LibraryBuffer::Latin1(SupportErrorType in_error) const
{
    if (nullptr == m_buffer.value)
    {
        return orvex_wstring::Empty();
    }
    CheckLength(m_buffer.length, std::numeric_limits<int>::max(), in_error, "a name");
    return orvex_wstring(m_buffer.value, static_cast<int>(m_buffer.length), ENC_LATIN1);
}

OM_uint32 ImportName(GSSAPIWrapper& in_binding, OM_uint32* out_minor, const orvex_wstring& in_name,
    gss_name_t* out_name)
{
    std::string text = AppText(in_name);
    if (std::string::npos != text.find('\0'))
    {
        // The library reads a name up to its first NUL: the rest would be dropped without a word,
        // naming another principal than the one given.
        *out_minor = 0;
        return GSS_S_BAD_NAME;
    }
    gss_buffer_desc buffer = {text.size(), &text[0]};
    return in_binding.gss_import_name(out_minor, &buffer, nullptr, out_name);
}

}}} // namespace Orvex::Support::Gss
