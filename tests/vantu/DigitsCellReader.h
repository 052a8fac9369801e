// A cell value reader for the page parser's tests: digits become a value.
#pragma once

#include "Source/DataEngine/QueryEngine/V1/Fetchers/IVCellValueReader.h"

#include <cstdint>
#include <string_view>

namespace VantuTest {

// Reads a cell of digits as one word in column 0 and as two in column 1 (the number and its
// complement), whose text it does not need; no value for other texts and columns.
class DigitsReader : public Orvex::Vantu::QueryEngine::V1::IVCellValueReader
{
public:
    unsigned ReadCellValue(std::uint16_t in_column,
                           std::string_view in_text,
                           std::uint64_t* out_words,
                           bool& out_textNeeded) const override
    {
        out_textNeeded = (0 == in_column);
        if ((in_column > 1) || in_text.empty() || ('\0' != in_text.data()[in_text.size()]))
        {
            return 0;
        }
        std::uint64_t value = 0;
        for (const char c : in_text)
        {
            if ((c < '0') || (c > '9'))
            {
                return 0;
            }
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        }
        out_words[0] = value;
        out_words[1] = ~value;
        return in_column + 1;
    }
};

} // namespace VantuTest
