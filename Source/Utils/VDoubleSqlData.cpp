#include "VDoubleSqlData.h"

#include <cstring>


namespace Orvex {
namespace Vantu {

namespace {

std::uint64_t Bits(double in_value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &in_value, sizeof(bits));
    return bits;
}

} // namespace

VDoubleSqlData::VDoubleSqlData(const Support::SqlTypeMetadata& in_metadata) :
    SqlFixedLengthType<double>(in_metadata),
    m_textValue(0),
    m_textValueKnown(false)
{
}

VDoubleSqlData::~VDoubleSqlData() = default;

void VDoubleSqlData::SetCorvantaValue(std::string_view in_text, double in_value)
{
    SetCorvantaValue(in_text);
    m_textValue = Bits(in_value);
    m_textValueKnown = true;
}

bool VDoubleSqlData::IsValueOfText() const
{
    return m_textValueKnown && (Bits(GetValue()) == m_textValue);
}

void VDoubleSqlData::SetCorvantaValue(std::string_view in_text)
{
    m_textValueKnown = false;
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
