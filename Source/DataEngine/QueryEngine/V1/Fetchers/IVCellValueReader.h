// Reads the value of a typed cell where its page is parsed, so that the reader of the rows only
// copies it.
#pragma once

#include <cstdint>
#include <string_view>

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class IVCellValueReader
{
public:
    virtual ~IVCellValueReader() {}

    static const unsigned MAX_WORDS = 2;

    // Writes the value of the cell text of the column, packed in 64-bit words, and gives their
    // count (at most MAX_WORDS); 0 when the column has no such value or the text does not give
    // one (the reader then converts the text itself). out_textNeeded tells whether the reader of
    // a cell with a value still needs its text. The text is followed by a 0 byte. Called on the
    // thread that parses the page: it must not throw.
    virtual unsigned ReadCellValue(std::uint16_t in_column,
                                   std::string_view in_text,
                                   std::uint64_t* out_words,
                                   bool& out_textNeeded) const = 0;

    // Reads a cell of one column as ReadCellValue does, called with the reader it came from.
    using ColumnReader = unsigned (*)(const IVCellValueReader& in_reader,
                                      std::uint16_t in_column,
                                      std::string_view in_text,
                                      std::uint64_t* out_words,
                                      bool& out_textNeeded);

    // What reads the cells of the column, taken once for all of them; null for a column that
    // gives no value for any cell, which then need not be asked for every cell. Unless a reader
    // has its own per column, ReadCellValue through ReadAnyColumn.
    virtual ColumnReader GetColumnReader(std::uint16_t in_column) const
    {
        (void)in_column;
        return &ReadAnyColumn;
    }

    static unsigned ReadAnyColumn(const IVCellValueReader& in_reader,
                                  std::uint16_t in_column,
                                  std::string_view in_text,
                                  std::uint64_t* out_words,
                                  bool& out_textNeeded)
    {
        return in_reader.ReadCellValue(in_column, in_text, out_words, out_textNeeded);
    }
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
