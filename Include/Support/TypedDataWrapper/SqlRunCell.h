// One cell of a run of a column's cells that a reader sets out and a converter converts in one
// call each: the value's bytes as the column's SqlData would hold them, where it goes, and
// whether it must take the road of a single cell instead.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLRUNCELL_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLRUNCELL_H

#include <cstdint>

namespace Orvex { namespace Support {

struct SqlRunCell
{
    // The value's bytes and their count; a null value is SQL NULL.
    const void* m_value;
    std::int32_t m_length;
    // Set by the reader for a cell it does not set out, and by the converter for a cell whose
    // conversion posts an outcome or that it does not convert: such a cell is read and converted
    // alone, as every cell is without runs.
    bool m_alone;
    // Set by a reader beside a double whose m_text it gives as the text the double's character
    // forms write (written ahead, NaN and the infinities as those forms write them), not the text
    // the double was read from: a converter to those forms then writes that text as it is. False
    // in every other cell.
    bool m_written;
    // The target (null for a length-only conversion), and the length the conversion produced.
    unsigned char* m_target;
    std::int32_t m_produced;
    // The cell's text, set by the reader beside a value it leaves alone where the column's holder
    // would keep that text for the character forms (a plain NUMERIC's), else null: a converter
    // that writes such a text converts the cell from it, alone or not (m_value then points at the
    // text too). Beside a double it sets out, the text the double was read from; beside a BIGINT
    // it leaves alone, the text where it is the value's plain decimal form; beside a date it sets
    // out from its text, that text, the value's "YYYY-MM-DD" form; beside a timestamp it sets out
    // from epoch seconds with six fraction digits, that text.
    const char* m_text;
    std::int32_t m_textLength;
    // Room for a value the reader builds from its own form.
    alignas(8) unsigned char m_room[16];
};

}} // namespace Orvex::Support

#endif
