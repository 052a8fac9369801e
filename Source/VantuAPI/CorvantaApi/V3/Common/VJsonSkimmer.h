// Passes over JSON text without building anything, to find the root object's "rows" array. It
// accepts only text that the reader's default rules accept, and gives up where it is unsure (keys
// with escapes, surrogate escapes, exponents, long integers, deep nesting, a second "rows"): the
// reader then parses the whole text itself.
#pragma once

#include <cstddef>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VJsonSkimmer
{
public:
    // Where the root's "rows" array stands in a text, and how many elements it has.
    struct Rows
    {
        const char* m_begin = nullptr;
        const char* m_end = nullptr;
        std::size_t m_count = 0;
    };

    // Finds the rows array of a 0-terminated text (the first 0 byte ends it) whose root is an
    // object with one "rows" member, an array; the rest of the text is only looked at as far as
    // finding it takes. False when there is none, or the text is malformed or beyond this scan.
    // With out_marks, gives the offsets in the text of the rows whose index is a multiple of
    // in_every (0 included), then the offset of the array's closing bracket.
    static bool FindRows(const char* in_text,
                         Rows& out_rows,
                         std::vector<std::size_t>* out_marks = nullptr,
                         std::size_t in_every = 1);

    // Where a skim of a text that comes in parts stands: AdvanceRows passes over what the bytes
    // so far settle, and FinishRows, given the whole text, skims only the rest.
    struct RowsProgress
    {
        // The step the skim is at (see SkimRows).
        int m_phase = 0;
        // Where the skim stands, and the rows array's bounds.
        std::size_t m_at = 0;
        std::size_t m_begin = 0;
        std::size_t m_end = 0;
        std::size_t m_count = 0;
        // The rows before the next marked one.
        std::size_t m_untilMark = 0;
        bool m_found = false;
        std::vector<std::size_t> m_marks;
        // The text's size before which a step that the text so far did not settle is not tried
        // again: each try waits for as many bytes again as it had, so that a long value is not
        // skimmed over and over.
        std::size_t m_retryAt = 0;
    };

    // Passes over the first in_size bytes of a text that is still coming, a 0 byte after them,
    // as far as the bytes after them cannot change what is found there. in_text may hold the
    // text from its byte in_offset on, where the skim stands or before it: offsets stay those of
    // the whole text.
    static void AdvanceRows(const char* in_text,
                            std::size_t in_size,
                            RowsProgress& io_progress,
                            std::size_t in_every,
                            std::size_t in_offset = 0);

    // FindRows from where io_progress stands in in_text, the whole text of in_size bytes and a 0
    // byte after them, which the bytes that AdvanceRows was given begin.
    static bool FinishRows(const char* in_text,
                           std::size_t in_size,
                           RowsProgress& io_progress,
                           Rows& out_rows,
                           std::vector<std::size_t>* out_marks,
                           std::size_t in_every);

    // The offset just past the value that starts at in_at of a text of in_size bytes and a 0
    // byte after them; 0 when the value is malformed or beyond this scan.
    static std::size_t SkipValueAt(const char* in_text, std::size_t in_size, std::size_t in_at);

private:
    VJsonSkimmer(const char* in_text, const char* in_end) : m_text(in_text), m_end(in_end), m_at(in_text) {}

    void SkipSpace();
    // From the opening quote; out_escaped tells whether it held an escape.
    bool SkipString(bool& out_escaped);
    // A member's name and its colon.
    bool SkipKey(bool& out_rows);
    bool SkipNumber();
    bool SkipWord(const char* in_word, std::size_t in_length);
    bool SkipScalar();
    // An object of the one key "v" and a scalar at the current place, when it is one and the
    // depth allows it; else false, and nothing passed.
    bool SkipCell(std::size_t in_depth);
    // A row as the service writes it, {"f":[ and such cells one after the other, without blanks,
    // then ]}, at the current place at in_depth, when it is one and the depth allows it; else
    // false, and nothing passed (the row is then taken value by value).
    bool SkipRow(std::size_t in_depth);
    // One value, in_depth arrays and objects deep.
    bool SkipValue(std::size_t in_depth = 0);
    // The skim of FindRows from where io_progress stands, a step at a time; unless in_whole,
    // only the steps that end SETTLED_BYTES before the text's end are taken. False when the text
    // is not the root object of one rows array, or (unless in_whole) more of it is needed.
    bool SkimRows(RowsProgress& io_progress, std::size_t in_every, bool in_whole);

    const char* const m_text;
    // The text's terminator.
    const char* const m_end;
    const char* m_at;
    // The offset in the whole text of m_text's first byte.
    std::size_t m_offset = 0;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
