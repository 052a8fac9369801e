// Cell text of the service's answers into values: integers, doubles, numerics, bits, bytes,
// dates, times, timestamps and ranges, for the columns of one result. Needs no fetcher: whatever
// reads such texts (a page of rows, a block of cells) gets the same values from it.
#pragma once

#include "Source/DataEngine/QueryEngine/V1/Fetchers/IVCellValueReader.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/CVCellMetadata.h"
#include "Support/AutoArrayPtr.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Source/Utils/VCVDatatype.h"
#include "Source/Utils/VNumericSqlData.h"
#include "orvextools/digits.h"

#include <sqlext.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvex {
namespace Support {
class ILogger;
class SqlData;
class TDWExactNumericType;
class TDWTime;
} // namespace Support
namespace Vantu {

class ICodec;

class VCellTextDecoder final : public QueryEngine::V1::IVCellValueReader
{
public:
    // A timestamp precision above this asks for the high-precision text form.
    static constexpr std::int16_t MICRO_PRECISION = 6;
    // The largest timestamp precision accepted.
    static constexpr std::int16_t MAX_PRECISION = 12;

    // The columns stay the caller's. With in_timestampPicos, TIMESTAMP texts are read as ISO 8601
    // first, and a text that is not is logged before it is read as epoch seconds.
    VCellTextDecoder(Support::ILogger* in_logger,
                     const std::vector<_CVCellMetadata>& in_columns,
                     bool in_timestampPicos);
    ~VCellTextDecoder() override;

    // 64-bit integers, doubles, plain NUMERIC texts, dates, and timestamps (unless they are read as
    // ISO 8601 texts), as StoreValue reads them; it needs the text of doubles and numerics only.
    unsigned ReadCellValue(std::uint16_t in_column,
                           std::string_view in_text,
                           std::uint64_t* out_words,
                           bool& out_textNeeded) const override;
    // Null for a NUMERIC, BIGINT, DATE or TIMESTAMP column read only as text: its cells keep their
    // text alone, a date's or a timestamp's read when it is set out.
    ColumnReader GetColumnReader(std::uint16_t in_column) const override;

    // Whether the application reads the column only as text from now on: what GetColumnReader
    // gives for it changes at once, for the pages read from then on.
    void SetTextTarget(std::uint16_t in_column, bool in_textOnly);

    // Writes the whole value of a cell of a bit, integer, numeric, date, time, timestamp or double
    // column into the data's buffer: from the words ReadCellValue gave the cell (in_words; null
    // when it gave none), else from its text. The holders of doubles and numerics also keep the
    // text. Any other column type raises "VUnknownType".
    void StoreValue(const _CVCellMetadata& in_cell,
                    std::string_view in_text,
                    const std::uint64_t* in_words,
                    Support::SqlData* io_data) const;

    // The value StoreValue would write for a cell of a bit, BIGINT, double, date, time or timestamp
    // column, set out in place: its bytes (in out_room, 16 bytes aligned for any of them, or in
    // in_words) and their count; 0, with nothing set, where only StoreValue reads the cell. Only
    // times are set out out of line.
#if defined(__GNUC__)
    // Inline in the callers' per-cell loops, where a call costs about as much as the set-out.
    __attribute__((always_inline))
#endif
    std::int32_t SetOutValue(const _CVCellMetadata& in_cell,
                             std::string_view in_text,
                             const std::uint64_t* in_words,
                             unsigned char* out_room,
                             const void*& out_value) const
    {
        switch (in_cell.sqlType)
        {
            case SQL_BIGINT:
            case SQL_DOUBLE:
                // Both are their one word.
                if (nullptr == in_words)
                {
                    return 0;
                }
                out_value = in_words;
                return 8;
            case SQL_BIT:
                RestStringToBit(in_text, *out_room);
                out_value = out_room;
                return 1;
            case SQL_NUMERIC:
            case SQL_DECIMAL:
                return 0;
            case SQL_DATE:
            case SQL_TYPE_DATE:
                return SetOutDate(in_text, in_words, out_room, out_value);
            case SQL_TIMESTAMP:
            case SQL_TYPE_TIMESTAMP:
                return SetOutTimestamp(in_cell, in_text, in_words, out_room, out_value);
            default:
                return SetOutOtherValue(in_cell, in_text, in_words, out_room, out_value);
        }
    }

    // SetOutValue for a date cell: from its word, else from a "YYYY-MM-DD" text the calendar has.
    std::int32_t SetOutDate(std::string_view in_text,
                            const std::uint64_t* in_words,
                            unsigned char* out_room,
                            const void*& out_value) const
    {
        if (nullptr != in_words)
        {
            return UnpackInRoom<Support::TDWDate, UnpackDate>(in_words, out_room, out_value);
        }
        return SetOutDateText(in_text, out_room, out_value);
    }

    // SetOutValue for a timestamp cell: from its word, else from a decimal text of epoch seconds
    // where the page would have read it so.
    std::int32_t SetOutTimestamp(const _CVCellMetadata& in_cell,
                                 std::string_view in_text,
                                 const std::uint64_t* in_words,
                                 unsigned char* out_room,
                                 const void*& out_value) const
    {
        if (nullptr != in_words)
        {
            return UnpackInRoom<Support::TDWTimestamp, UnpackTimestamp>(in_words, out_room, out_value);
        }
        return SetOutEpochText(in_cell, in_text, out_room, out_value);
    }

    // Whether a cell of the column is a NUMERIC read at VNumericSqlData::PLAIN_SCALE, from its
    // words or from its text alike, its holder then keeping the text that shapes at that scale:
    // not one described with a smaller scale, whose values take that one.
    static bool KeepsPlainNumericText(const _CVCellMetadata& in_cell)
    {
        return ((SQL_NUMERIC == in_cell.sqlType) || (SQL_DECIMAL == in_cell.sqlType)) &&
               (CV_BIGNUMERIC != in_cell.cvType.GetValue()) &&
               ((in_cell.scale < 0) || (in_cell.scale >= VNumericSqlData::PLAIN_SCALE));
    }

    // Whether a BIGINT cell's text is its value's plain decimal form, which the value would be
    // written as: an optional minus and 1 to 19 digits, the first not 0 unless it is the only one
    // (no "-0"), within the 64-bit range. Inline in the per-cell loops of the callers, where a
    // call costs about a third of the test.
#if defined(__GNUC__)
    __attribute__((always_inline))
#endif
    static bool IsPlainDecimal(std::string_view in_text)
    {
        const bool negative = !in_text.empty() && ('-' == in_text[0]);
        const std::size_t start = negative ? 1 : 0;
        const std::size_t digits = in_text.size() - start;
        if ((0 == digits) || (digits > 19) || (('0' == in_text[start]) && (1 != digits || negative)))
        {
            return false;
        }
        const char* const first = in_text.data() + start;
        if (digits >= 8)
        {
            // Eight bytes at a time, the last eight overlapping those before them.
            std::uint64_t nonDigits = NonDigitBytes(LoadEightBytes(first + digits - 8));
            for (std::size_t i = 0; i + 8 < digits; i += 8)
            {
                nonDigits |= NonDigitBytes(LoadEightBytes(first + i));
            }
            if (0 != nonDigits)
            {
                return false;
            }
        }
        else if (digits >= 4)
        {
            // Two four-byte halves in one word, the second overlapping the first.
            std::uint32_t head = 0;
            std::uint32_t tail = 0;
            std::memcpy(&head, first, sizeof(head));
            std::memcpy(&tail, first + digits - 4, sizeof(tail));
            if (0 != NonDigitBytes((static_cast<std::uint64_t>(tail) << 32) | head))
            {
                return false;
            }
        }
        else
        {
            for (std::size_t i = 0; i < digits; ++i)
            {
                if (static_cast<unsigned>(first[i] - '0') > 9)
                {
                    return false;
                }
            }
        }
        // Digits of equal count compare as their values; below 9 * 10^18 none is out of range.
        return (digits < 19) || ('9' != first[0]) ||
               (std::memcmp(first, negative ? "9223372036854775808" : "9223372036854775807", 19) <= 0);
    }

    // Whether the text of a character cell is its value as it is: no nested, repeated or range
    // value, and no high-precision timestamp.
    static bool IsPlainCharacter(const _CVCellMetadata& in_cell)
    {
        return !in_cell.isNested && !in_cell.isRepeated && in_cell.rangeElementType.empty() &&
               (in_cell.timestampPrecision <= MICRO_PRECISION);
    }

    // The value of a character cell that is not nested or repeated: a range of timestamps or
    // datetimes written with six fraction digits, a high-precision timestamp as its text form, any
    // other text as it is.
    std::string CharacterValue(const _CVCellMetadata& in_cell, const std::string& in_text) const;

    // The high-precision text form of a timestamp with the precision (7 to 12; a larger one
    // raises the precision error), a text it refuses raising "VInvalidTimestampFormat".
    static std::string ExtendedPrecisionValue(const std::string& in_text, std::int16_t in_precision);
    // Raises the precision error for a precision above MAX_PRECISION.
    static void CheckTimestampPrecision(std::int16_t in_precision);

    // Cell text to values. Bad text raises the value parsers' errors; the parse operations that
    // check a form of their own raise std::runtime_error with the rejection text. The texts of
    // dates and timestamps must be followed by a 0 byte (cell texts and strings are).
    static void RestStringToBit(std::string_view in_text, unsigned char& out_value)
    {
        // The text's first bytes (at most five) against "true" with its terminating NUL: four of
        // them in one word where the text has them.
        static constexpr char TRUE_TEXT[] = "true";
        const std::size_t size = in_text.size();
        if (size >= 4)
        {
            out_value =
                ((0 == std::memcmp(in_text.data(), TRUE_TEXT, 4)) && ((4 == size) || ('\0' == in_text[4]))) ? 1 : 0;
            return;
        }
        bool same = true;
        for (std::size_t i = 0; i < size; ++i)
        {
            same = same && (TRUE_TEXT[i] == in_text[i]);
        }
        out_value = same ? 1 : 0;
    }
    static void RestStringToDate(std::string_view in_text, Support::TDWDate& out_value);
    static void RestStringToTime(std::string_view in_text, Support::TDWTime& out_value);
    // A NUMERIC (at most 38 digits, scale 9) or BIGNUMERIC (77, 38) text; with in_scale below the
    // type's scale (a column described so), at that scale where only zeros go.
    static void RestStringToNumeric(CorvantaDatatype in_type,
                                    std::string_view in_text,
                                    Support::TDWExactNumericType& out_value,
                                    std::int16_t in_scale = -1);
    void RestStringToVarBinary(const std::string& in_text, Support::AutoArrayPtr<unsigned char>& out_value) const;
    void RestStringToTimestamp(std::string_view in_text,
                               const VCVDatatype& in_type,
                               Support::TDWTimestamp& out_value) const;
    static void ParseIso8601TimestampToTDWTimestamp(std::string_view in_text, Support::TDWTimestamp& out_value);
    // A DATETIME text: six runs of digits, each with one separator, then fraction digits (scaled by
    // their count, cut after nine); a text without them leaves the fraction as it was. An
    // impossible date or time is refused.
    static void RestStringToDatetime(std::string_view in_text, Support::TDWTimestamp& io_value);
    // Microseconds since the epoch, with the range rules of epoch seconds: past the year 9999 the
    // last timestamp, before the year 1 "VInvalidTimestampFormat".
    static void EpochMicrosToTimestamp(std::int64_t in_micros, Support::TDWTimestamp& out_value);
    static std::string RestStringToExtendedPrecisionTimestamp(const std::string& in_text, std::int16_t in_precision);
    std::string RestConvertTimestampData(const std::string& in_text) const;
    std::string RestConvertDatetimeData(const std::string& in_text) const;
    void RestStringToDouble(std::string_view in_text, std::string& out_text, bool in_complex) const;

private:
    // The fields of a date and of a timestamp packed in a cell's word by the page's value readers.
    static void UnpackDate(std::uint64_t in_value, Support::TDWDate& out_value)
    {
        out_value.Year = static_cast<std::int16_t>(static_cast<std::uint16_t>(in_value));
        out_value.Month = static_cast<std::uint16_t>(in_value >> 16);
        out_value.Day = static_cast<std::uint16_t>(in_value >> 32);
    }
    static void UnpackTimestamp(std::uint64_t in_value, Support::TDWTimestamp& out_value)
    {
        out_value.Year = static_cast<std::int16_t>(static_cast<std::uint16_t>(in_value));
        out_value.Month = static_cast<std::uint16_t>((in_value >> 16) & 0xF);
        out_value.Day = static_cast<std::uint16_t>((in_value >> 20) & 0x1F);
        out_value.Hour = static_cast<std::uint16_t>((in_value >> 25) & 0x1F);
        out_value.Minute = static_cast<std::uint16_t>((in_value >> 30) & 0x3F);
        out_value.Second = static_cast<std::uint16_t>((in_value >> 36) & 0x3F);
        out_value.Fraction = static_cast<std::uint32_t>(in_value >> 42) * 1000;
    }
    // The value of a cell's word unpacked in the room: its bytes and their count; 0 without a word.
    template <typename T, void (*Unpack)(std::uint64_t, T&)>
    static std::int32_t UnpackInRoom(const std::uint64_t* in_words, unsigned char* out_room, const void*& out_value)
    {
        if (nullptr == in_words)
        {
            return 0;
        }
        Unpack(*in_words, *reinterpret_cast<T*>(out_room));
        out_value = out_room;
        return static_cast<std::int32_t>(sizeof(T));
    }

    // The text forms SetOutDate and SetOutTimestamp read, set out in the room; 0 for any other
    // text, left to StoreValue.
    static std::int32_t SetOutDateText(std::string_view in_text, unsigned char* out_room, const void*& out_value);
    std::int32_t SetOutEpochText(const _CVCellMetadata& in_cell,
                                 std::string_view in_text,
                                 unsigned char* out_room,
                                 const void*& out_value) const;

    // RestStringToTimestamp for a text that is not of the usual form of epoch seconds, its short
    // forms read without the general reader. Out of line, as the general reader.
#if defined(__GNUC__)
    __attribute__((noinline))
#endif
    void ReadOtherTimestamp(std::string_view in_text,
                            const VCVDatatype& in_type,
                            Support::TDWTimestamp& out_value) const;

    // SetOutValue for the types it does not set out inline.
    std::int32_t SetOutOtherValue(const _CVCellMetadata& in_cell,
                                  std::string_view in_text,
                                  const std::uint64_t* in_words,
                                  unsigned char* out_room,
                                  const void*& out_value) const;

    // ReadCellValue for a column whose values are of the kind.
    template <std::uint8_t KIND>
    static unsigned ReadValueOfKind(const IVCellValueReader& in_reader,
                                    std::uint16_t in_column,
                                    std::string_view in_text,
                                    std::uint64_t* out_words,
                                    bool& out_textNeeded);

    std::string RangeValue(const std::string& in_text, const VCVDatatype& in_type, const char* in_error) const;

    Support::ILogger* m_logger;
    const std::vector<_CVCellMetadata>& m_columns;
    const bool m_timestampPicos;
    // Only its Base64 decoding is used (BYTES cells).
    std::shared_ptr<ICodec> m_codec;
    // What ReadCellValue reads for each column.
    std::vector<std::uint8_t> m_valueKinds;
    // For each column, whether the application reads it only as text; set on its thread, read
    // where pages are parsed.
    std::unique_ptr<std::atomic<bool>[]> m_textTargets;
};

} // namespace Vantu
} // namespace Orvex
