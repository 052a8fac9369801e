// A SQL DOUBLE value that also keeps the warehouse's text of it.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlFixedLengthType.h"

#include <cstdint>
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

    // The same, for a text that the number parser reads (strictly) as in_value.
    void SetCorvantaValue(std::string_view in_text, double in_value);

    // Null until a text was stored.
    const Support::AutoPtr<std::string>& GetCorvantaValue() const { return m_text; }

    // True when the text was stored with the value it reads as and the held double is still
    // that value, so that reading the text again would give the held double.
    bool IsValueOfText() const;

private:
    Support::AutoPtr<std::string> m_text;
    std::uint64_t m_textValue;
    bool m_textValueKnown;
};

} // namespace Vantu
} // namespace Orvex
