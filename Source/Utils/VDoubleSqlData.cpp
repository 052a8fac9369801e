#include "VDoubleSqlData.h"

#include <utility>

namespace Orvex {
namespace Vantu {

VDoubleSqlData::VDoubleSqlData(const Support::SqlTypeMetadata& in_metadata) : SqlFixedLengthType<double>(in_metadata) {}

VDoubleSqlData::~VDoubleSqlData() = default;

void VDoubleSqlData::SetCorvantaValue(std::string in_text)
{
    if (m_text.IsNull())
    {
        m_text.Reset(new std::string(std::move(in_text)));
    }
    else
    {
        *m_text = std::move(in_text);
    }
}

} // namespace Vantu
} // namespace Orvex
