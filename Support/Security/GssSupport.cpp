#include "GssSupport.h"

#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"

#include <algorithm>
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

AutoArrayPtr<unsigned char> LibraryBuffer::Copy() const
{
    if (!HasBytes())
    {
        return AutoArrayPtr<unsigned char>();
    }
    AutoArrayPtr<unsigned char> copy(static_cast<std::uint32_t>(m_buffer.length));
    const unsigned char* bytes = static_cast<const unsigned char*>(m_buffer.value);
    std::copy(bytes, bytes + m_buffer.length, copy.Get());
    return copy;
}

orvex_wstring LibraryBuffer::Latin1() const
{
    return orvex_wstring(m_buffer.value ? m_buffer.value : "", static_cast<int>(m_buffer.length), ENC_LATIN1);
}

OM_uint32 ImportName(GSSAPIWrapper& in_binding, OM_uint32* out_minor, const orvex_wstring& in_name,
    gss_name_t* out_name)
{
    std::string text = AppText(in_name);
    gss_buffer_desc buffer = {text.size(), &text[0]};
    return in_binding.gss_import_name(out_minor, &buffer, nullptr, out_name);
}

}}} // namespace Orvex::Support::Gss
