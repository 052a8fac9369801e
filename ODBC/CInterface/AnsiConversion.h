// The ANSI entry points' conversions: narrow input into a temporary wide buffer sized for the
// worst case, and wide output narrowed back into the application's buffer (cut on a whole
// character, the full length reported).
#pragma once

#include "Include/DiagManager.h"
#include "Support/AutoArrayPtr.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Orvex {
namespace ODBC {

class AnsiConversion
{
public:
    // Wide text made from narrow input; a null input stays null with its length.
    struct WideText
    {
        Support::AutoArrayPtr<wchar_t> m_buffer;
        SQLWCHAR* m_text = nullptr;
        SQLINTEGER m_length = 0;
    };

    // Converts narrow text (SQL_NTS or a length in bytes): the result's length counts code
    // units, or bytes with in_countBytes. HY090 for a negative length other than SQL_NTS,
    // HY000 "InputStringToUnicodeConvErr" when the text cannot be converted.
    static WideText ToWide(const SQLCHAR* in_text, SQLINTEGER in_length, bool in_countBytes = false);

    // A zeroed wide buffer of at least in_bytes bytes (out of memory beyond 2147483647 bytes).
    static Support::AutoArrayPtr<wchar_t> MakeBuffer(std::int64_t in_bytes);

    // Bytes a wide copy of a narrow buffer of in_bufferLength bytes may need (no terminator):
    // the length times the largest number of bytes per character, capped at in_cap.
    static std::int64_t WideBytesFor(SQLINTEGER in_bufferLength, std::int64_t in_cap);

    // Code units the same needs, capped at in_cap.
    static std::int64_t WideUnitsFor(SQLINTEGER in_bufferLength, std::int64_t in_cap);

    // Narrows wide text of at most in_wideUnits code units (read up to its terminator) into the
    // application's buffer; raises *io_length to the full narrow length when that is larger.
    // Returns true when the text was cut.
    template <class L>
    static bool Narrow(const SQLWCHAR* in_wide, SQLINTEGER in_wideUnits, SQLCHAR* out_target, SQLINTEGER in_targetLength, L* io_length)
    {
        SQLINTEGER fullLength = 0;
        const bool cut = NarrowInto(in_wide, in_wideUnits, out_target, in_targetLength, fullLength);
        if ((nullptr != io_length) && (fullLength > static_cast<SQLINTEGER>(*io_length)))
        {
            *io_length = static_cast<L>(std::min<SQLINTEGER>(fullLength, std::numeric_limits<L>::max()));
        }
        return cut;
    }

    // Divides a byte count stored by a wide operation into characters.
    template <class L>
    static void BytesToCharacters(L* io_length)
    {
        if (nullptr != io_length)
        {
            *io_length = static_cast<L>(*io_length / CodeUnitSize());
        }
    }

    static SQLINTEGER CodeUnitSize();

    // A result of the wide form with the truncation warning 01004 posted.
    static SQLRETURN Truncated(DiagManager& io_diagnostics, SQLRETURN in_result);

    // The bridge of an ANSI form that reads text the wide form counts in bytes: in_read(buffer,
    // bytes) calls the wide form with a temporary buffer of in_wideBytes (a null one when the
    // application gave none, with in_wideBytes as given); on success the length comes back in
    // characters and the text is narrowed into the application's in_narrowBytes (01004 when cut).
    template <class L, class Read>
    static SQLRETURN ReadBytesNarrowed(DiagManager& io_diagnostics, SQLPOINTER out_value, SQLINTEGER in_narrowBytes,
        SQLINTEGER in_wideBytes, L* io_length, Read&& in_read)
    {
        bool cut = false;
        const SQLRETURN result = NarrowBytesRead(out_value, in_narrowBytes, in_wideBytes, io_length, cut, in_read);
        return cut ? Truncated(io_diagnostics, result) : result;
    }

    // ReadBytesNarrowed without the warning: out_cut tells whether the narrowed text was cut.
    template <class L, class Read>
    static SQLRETURN NarrowBytesRead(SQLPOINTER out_value, SQLINTEGER in_narrowBytes, SQLINTEGER in_wideBytes, L* io_length,
        bool& out_cut, Read&& in_read)
    {
        out_cut = false;
        Support::AutoArrayPtr<wchar_t> wide;
        if (nullptr != out_value)
        {
            wide = MakeBuffer(in_wideBytes);
        }
        SQLINTEGER bytes = in_wideBytes;
        SQLRETURN result = in_read(static_cast<SQLPOINTER>(wide.Get()), bytes);
        if ((SQL_SUCCESS != result) && (SQL_SUCCESS_WITH_INFO != result))
        {
            return result;
        }
        // Read again whole when the wide text did not fit, as ReadCharactersNarrowed does.
        if ((nullptr != io_length) && ((nullptr == out_value) || (static_cast<std::int64_t>(*io_length) + CodeUnitSize() > bytes)) &&
            (*io_length >= 0) && (static_cast<std::int64_t>(*io_length) < std::numeric_limits<std::int32_t>::max() / 4))
        {
            bytes = static_cast<SQLINTEGER>(std::min<std::int64_t>(
                static_cast<std::int64_t>(*io_length) + CodeUnitSize(), std::numeric_limits<L>::max()));
            wide = MakeBuffer(bytes);
            result = in_read(static_cast<SQLPOINTER>(wide.Get()), bytes);
            if ((SQL_SUCCESS != result) && (SQL_SUCCESS_WITH_INFO != result))
            {
                return result;
            }
            BytesToCharacters(io_length);
            if (nullptr == out_value)
            {
                SQLCHAR none = 0;
                Narrow(reinterpret_cast<SQLWCHAR*>(wide.Get()), bytes / CodeUnitSize(), &none, 0, io_length);
                return result;
            }
        }
        else
        {
            BytesToCharacters(io_length);
        }
        out_cut = (nullptr != out_value) && Narrow(reinterpret_cast<SQLWCHAR*>(wide.Get()), bytes / CodeUnitSize(),
                                                static_cast<SQLCHAR*>(out_value), in_narrowBytes, io_length);
        return result;
    }

    // The same for text the wide form counts in characters: in_read(buffer, code units) with a
    // temporary buffer of in_wideUnits code units (a null one when the application gave none).
    // When the application asks for the length and the wide text did not fit (or no buffer was
    // given), the text is read again whole, so that the length counts its narrow bytes and the
    // wide form's own truncation warning is not posted next to this one.
    template <class L, class Read>
    static SQLRETURN ReadCharactersNarrowed(DiagManager& io_diagnostics, SQLCHAR* out_text, SQLINTEGER in_narrowLength,
        SQLINTEGER in_wideUnits, L* io_length, Read&& in_read)
    {
        bool cut = false;
        const SQLRETURN result = NarrowCharactersRead(out_text, in_narrowLength, in_wideUnits, io_length, cut, in_read);
        return cut ? Truncated(io_diagnostics, result) : result;
    }

    // ReadCharactersNarrowed without the warning: out_cut tells whether the narrowed text was cut.
    template <class L, class Read>
    static SQLRETURN NarrowCharactersRead(SQLCHAR* out_text, SQLINTEGER in_narrowLength, SQLINTEGER in_wideUnits, L* io_length,
        bool& out_cut, Read&& in_read)
    {
        out_cut = false;
        Support::AutoArrayPtr<wchar_t> wide;
        if (nullptr != out_text)
        {
            wide = MakeBuffer(static_cast<std::int64_t>(in_wideUnits) * CodeUnitSize());
        }
        SQLWCHAR* buffer = reinterpret_cast<SQLWCHAR*>(wide.Get());
        SQLINTEGER units = in_wideUnits;
        SQLRETURN result = in_read(buffer, units);
        if ((SQL_SUCCESS != result) && (SQL_SUCCESS_WITH_INFO != result))
        {
            return result;
        }
        if ((nullptr != io_length) && ((nullptr == out_text) || (static_cast<std::int64_t>(*io_length) >= units)) &&
            (*io_length >= 0) && (static_cast<std::int64_t>(*io_length) < std::numeric_limits<std::int32_t>::max() / 4))
        {
            // The wide form's length type bounds the buffer length it takes.
            units = static_cast<SQLINTEGER>(
                std::min<std::int64_t>(static_cast<std::int64_t>(*io_length) + 1, std::numeric_limits<L>::max()));
            wide = MakeBuffer(static_cast<std::int64_t>(units) * CodeUnitSize());
            buffer = reinterpret_cast<SQLWCHAR*>(wide.Get());
            result = in_read(buffer, units);
            if ((SQL_SUCCESS != result) && (SQL_SUCCESS_WITH_INFO != result))
            {
                return result;
            }
            if (nullptr == out_text)
            {
                // Measured only: no buffer, no truncation.
                SQLCHAR none = 0;
                Narrow(buffer, units, &none, 0, io_length);
                return result;
            }
        }
        out_cut = (nullptr != out_text) && Narrow(buffer, units, out_text, in_narrowLength, io_length);
        return result;
    }

private:
    static bool NarrowInto(const SQLWCHAR* in_wide, SQLINTEGER in_wideUnits, SQLCHAR* out_target, SQLINTEGER in_targetLength, SQLINTEGER& out_fullLength);
};

} // namespace ODBC
} // namespace Orvex
