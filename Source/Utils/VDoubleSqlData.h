// A SQL DOUBLE value that also keeps the warehouse's text of it.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlFixedLengthType.h"

#include <string>
#include <string_view>

namespace Orvex {
namespace Vantu {

class VDoubleSqlData : public Support::SqlFixedLengthType<double>
{
public:
    explicit VDoubleSqlData(const Support::SqlTypeMetadata& in_metadata);
    ~VDoubleSqlData() override;

    // Copies the text into the room of the text kept before.
    void SetCorvantaValue(std::string_view in_text);

    // Null until a text was stored.
    const Support::AutoPtr<std::string>& GetCorvantaValue() const { return m_text; }

private:
    Support::AutoPtr<std::string> m_text;
};

} // namespace Vantu
} // namespace Orvex
