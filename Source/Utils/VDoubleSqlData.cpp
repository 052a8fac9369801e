/*
 * Keeps a double's source text beside the value, in one of two states. Short service text waits
 * unshaped in a fixed buffer until GetCorvantaValue shapes it into the string; other text goes to
 * the string at once. The pending flag tells which of the two is current, and each setter must
 * leave it right.
 */
#include "VDoubleSqlData.h"

#include "orvextools/shortcopy.h"

#include <cstring>


namespace Orvex {
namespace Vantu {

namespace {

// The service's text as the character forms keep it: an exponent form as no text, a final ".0"
// cut off.
std::string_view KeptText(std::string_view in_text)
{
    // The result is a view into the input, not a copy: "12.0" gives "12", "1E5" gives an empty
    // view.
    if (VDoubleSqlData::HasExponent(in_text))
    {
        return std::string_view();
    }
    return VDoubleSqlData::EndsWithPointZero(in_text) ? in_text.substr(0, in_text.size() - 2) : in_text;
}

} // namespace

bool VDoubleSqlData::HasExponent(std::string_view in_text)
{
    for (const char c : in_text)
    {
        if (('E' == c) || ('e' == c))
        {
            return true;
        }
    }
    return false;
}

bool VDoubleSqlData::EndsWithPointZero(std::string_view in_text)
{
    return (in_text.size() >= 2) && ('.' == in_text[in_text.size() - 2]) && ('0' == in_text.back());
}

VDoubleSqlData::VDoubleSqlData(const Support::SqlTypeMetadata& in_metadata) :
    SqlFixedLengthType<double>(in_metadata),
    m_textValue(0),
    m_textValueKnown(false),
    m_rawPending(false),
    m_rawLength(0)
{
}

VDoubleSqlData::~VDoubleSqlData() = default;

void VDoubleSqlData::SetCorvantaValue(std::string_view in_text, double in_value)
{
    // Must come first, because the one-argument form clears the flag set below.
    SetCorvantaValue(in_text);
    m_textValue = Bits(in_value);
    m_textValueKnown = true;
}

void VDoubleSqlData::SetServiceText(std::string_view in_text, double in_value)
{
    // Up to 32 bytes fit the buffer. The string may still hold an older text until the next
    // GetCorvantaValue.
    if (in_text.size() <= RAW_ROOM)
    {
        Orvex::CopyShort(m_raw, in_text.data(), in_text.size());
        m_rawLength = static_cast<std::uint8_t>(in_text.size());
        m_rawPending = true;
        m_textValue = Bits(in_value);
        m_textValueKnown = true;
    }
    else
    {
        SetCorvantaValue(KeptText(in_text), in_value);
    }
}

const Support::AutoPtr<std::string>& VDoubleSqlData::GetCorvantaValue() const
{
    // Although const, this writes the string and the pending flag, so simultaneous calls on one
    // object need outside locking.
    if (m_rawPending)
    {
        const std::string_view kept = KeptText(std::string_view(m_raw, m_rawLength));
        if (m_text.IsNull())
        {
            m_text.Reset(new std::string(kept));
        }
        else
        {
            m_text->assign(kept.data(), kept.size());
        }
        m_rawPending = false;
    }
    return m_text;
}

void VDoubleSqlData::SetCorvantaValue(std::string_view in_text)
{
    m_textValueKnown = false;
    // A buffered text left pending would overwrite the new one at the next GetCorvantaValue.
    m_rawPending = false;
    if (m_text.IsNull())
    {
        m_text.Reset(new std::string(in_text));
    }
    else
    {
        m_text->assign(in_text.data(), in_text.size());
    }
}

} // namespace Vantu
} // namespace Orvex
