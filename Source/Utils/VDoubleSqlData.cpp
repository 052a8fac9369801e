#include "VDoubleSqlData.h"


namespace Orvex {
namespace Vantu {

VDoubleSqlData::VDoubleSqlData(const Support::SqlTypeMetadata& in_metadata) : SqlFixedLengthType<double>(in_metadata) {}

VDoubleSqlData::~VDoubleSqlData() = default;

void VDoubleSqlData::SetCorvantaValue(std::string_view in_text)
{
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
