// A SQL DOUBLE value that also keeps the warehouse's text of it.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlFixedLengthType.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Orvex {
namespace Vantu {

class VDoubleSqlData : public Support::SqlFixedLengthType<double>
{
public:
    explicit VDoubleSqlData(const Support::SqlTypeMetadata& in_metadata);

    // Whether a service text is in the exponent form, and whether it ends in ".0"; the text kept
    // is empty for the first and cut for the second.
    static bool HasExponent(std::string_view in_text);
    static bool EndsWithPointZero(std::string_view in_text);
    ~VDoubleSqlData() override;

    // Copies the text into the room of the text kept before.
    void SetCorvantaValue(std::string_view in_text);

    // The same, for a text that the number parser reads (strictly) as in_value.
    void SetCorvantaValue(std::string_view in_text, double in_value);

    // The service's text of a cell that reads (strictly) as in_value, kept as the character forms
    // want it: without a final ".0", and empty when it has an exponent. A short text is copied as
    // it came and shaped only when it is asked for.
    void SetServiceText(std::string_view in_text, double in_value);

    // Null until a text was stored.
    const Support::AutoPtr<std::string>& GetCorvantaValue() const;

    // The service's text as SetServiceText kept it, while it is not shaped yet; empty otherwise.
    std::string_view GetUnshapedServiceText() const
    {
        return m_rawPending ? std::string_view(m_raw, m_rawLength) : std::string_view();
    }

    // True when the text was stored with the value it reads as and the held double is still
    // that value, so that reading the text again would give the held double.
    bool IsValueOfText() const { return m_textValueKnown && (Bits(GetValue()) == m_textValue); }

private:
    static std::uint64_t Bits(double in_value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &in_value, sizeof(bits));
        return bits;
    }

    // The longest service text kept as it came.
    static const std::size_t RAW_ROOM = 32;

    mutable Support::AutoPtr<std::string> m_text;
    std::uint64_t m_textValue;
    bool m_textValueKnown;
    // A service text not shaped yet (it then stands for m_text).
    mutable bool m_rawPending;
    std::uint8_t m_rawLength;
    char m_raw[RAW_ROOM];
};

} // namespace Vantu
} // namespace Orvex
