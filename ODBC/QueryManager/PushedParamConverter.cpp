/*
 * Converts data-at-execution values, which arrive in pieces, into chunks of the parameter's SQL
 * type and hands each chunk to a target. OnNewPushedParam aims the converter at one parameter and
 * row and picks a kind of conversion, PutData takes the pieces, and FinishValue sends what the
 * last piece left incomplete. The state number combines the kind with the progress of the value
 * and decides which calls are still allowed. Running totals of bytes and characters carry across
 * pieces, so the declared length is enforced on the whole value. Sources, C data holders and
 * stream converters are kept for reuse.
 */
#include "QueryManager/PushedParamConverter.h"

#include "Connection/Connection.h"
#include "DataProcessing/OutputDataSettings.h"
#include "DataProcessing/ParamValueConverter.h"
#include "DataProcessing/ParameterSets.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Descriptor/ImplParamDescriptorRecord.h"
#include "Descriptor/PushParamSource.h"
#include "Exceptions/ODBCInternalException.h"
#include "Statement/Statement.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IConnection.h"

#include "Support/ComponentId.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/IWStreamConverter.h"
#include "Support/IWStreamConverterFactory.h"
#include "Support/OrvexAbort.h"
#include "Support/Platform.h"
#include "Support/WideStreamConverterFactory.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace Orvex {
namespace ODBC {

using Support::orvex_wstring;

namespace {

std::int32_t PushChunkSize()
{
    const std::int32_t size = DSI::DSIDriverSingleton::GetMaxPushParamDataChunkSize();
    // A size that is not positive would keep the chunk loops from advancing, so a fixed size
    // replaces it.
    return (size > 0) ? size : 65532;
}

bool IsUtf16(Support::EncodingType in_encoding)
{
    return (Support::ENC_UTF16_LE == in_encoding) || (Support::ENC_UTF16_BE == in_encoding);
}

bool IsUtf32(Support::EncodingType in_encoding)
{
    return (Support::ENC_UTF32_LE == in_encoding) || (Support::ENC_UTF32_BE == in_encoding);
}

// The limit of a pushed value from its declared length, in characters for a character type (its
// column size) and in bytes for any other; no limit for a length of 0.
std::uint64_t LimitFor(const Support::SqlTypeMetadata& in_sqlType)
{
    const std::uint64_t declared = in_sqlType.GetLength();
    // The largest 64-bit value stands for no limit, which lets CheckLimit do without a special
    // case.
    return (0 == declared) ? std::numeric_limits<std::uint64_t>::max() : declared;
}

// The characters that start in `in_length` bytes of text that lie `in_offset` bytes into a value:
// the UTF-8 lead bytes, the UTF-16 units other than trail surrogates, the UTF-32 units; a byte each
// in any other encoding. A piece may end inside a character or a code unit.
std::uint64_t CharacterStarts(const unsigned char* in_data, std::uint64_t in_length, std::uint64_t in_offset,
    Support::EncodingType in_encoding)
{
    std::uint64_t count = 0;
    switch (in_encoding)
    {
    case Support::ENC_UTF8:
        for (std::uint64_t i = 0; i < in_length; ++i)
        {
            // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. The bytes C3 A9
            // therefore count as one character, even if a chunk ends between them.
            count += (0x80 != (in_data[i] & 0xC0)) ? 1 : 0;
        }
        return count;
    case Support::ENC_UTF16_LE:
    case Support::ENC_UTF16_BE:
    {
        // A unit is counted at its high byte.
        const std::uint64_t high = (Support::ENC_UTF16_LE == in_encoding) ? 1 : 0;
        // Picks the first high byte by its place in the whole value, not in this piece. In
        // little-endian text high bytes lie at odd offsets, so a piece at offset 3 starts with
        // one, while a piece at offset 0 has its first at index 1.
        for (std::uint64_t i = ((in_offset % 2) == high) ? 0 : 1; i < in_length; i += 2)
        {
            // High bytes DC to DF belong to trail surrogates. The pair D83D DE00 thus counts once,
            // at D8.
            count += (0xDC != (in_data[i] & 0xFC)) ? 1 : 0;
        }
        return count;
    }
    // The remainder of the offset counts the bytes of the current unit that came earlier. Six
    // bytes at offset 6 give (2 + 6) / 4 = 2, for the units ending at offsets 7 and 11.
    case Support::ENC_UTF32_LE:
    case Support::ENC_UTF32_BE:
        // A unit is counted at its last byte.
        return (in_offset % 4 + in_length) / 4;
    default:
        return in_length;
    }
}

// The bytes of the whole characters that begin `in_data`: a piece of text may end inside a
// character (a part of a code unit, a lead surrogate, the start of a UTF-8 sequence or of a
// double-byte character), which the next piece completes.
std::size_t WholeCharacterBytes(const unsigned char* in_data, std::size_t in_length, Support::EncodingType in_encoding)
{
    switch (in_encoding)
    {
    case Support::ENC_UTF8:
    {
        // The last lead byte, and whether its sequence ends within the piece.
        std::size_t lead = in_length;
        // Steps back over at most four continuation bytes, which is enough to reach the lead byte
        // of any valid sequence.
        while ((lead > 0) && (in_length - lead < 4) && (0x80 == (in_data[lead - 1] & 0xC0)))
        {
            --lead;
        }
        if (0 == lead)
        {
            // The piece is empty or holds nothing but continuation bytes, so there is no lead byte
            // to hold back and it is passed on unchanged.
            return in_length;
        }
        const unsigned char first = in_data[lead - 1];
        // The lead byte tells the length of its sequence. For 61 E2 82 the lead E2 announces 3
        // bytes and 2 are present, so the result is 1: the 61 goes out and the other two bytes
        // wait.
        const std::size_t size = (0xF0 == (first & 0xF8)) ? 4 : (0xE0 == (first & 0xF0)) ? 3 : (0xC0 == (first & 0xE0)) ? 2 : 1;
        return (in_length - (lead - 1) < size) ? lead - 1 : in_length;
    }
    case Support::ENC_UTF16_LE:
    case Support::ENC_UTF16_BE:
    {
        const std::size_t whole = in_length - (in_length % 2);
        if (whole < 2)
        {
            return whole;
        }
        // High bytes D8 to DB mark a lead surrogate, which has to wait for its trail. Of the
        // little-endian bytes 41 00 3D D8 00 the last is half a unit and 3D D8 is a lead, so 2
        // bytes are whole and 3 wait.
        const unsigned char high = in_data[(Support::ENC_UTF16_LE == in_encoding) ? whole - 1 : whole - 2];
        return (0xD8 == (high & 0xFC)) ? whole - 2 : whole;
    }
    case Support::ENC_UTF32_LE:
    case Support::ENC_UTF32_BE:
        return in_length - (in_length % 4);
    default:
        // A lead byte of a character of several bytes (Shift_JIS, GBK, EUC-JP...).
        if (1 == Support::EncodingInfo::GetMaxBytesInCodePoint(in_encoding))
        {
            // With one byte per character no piece can end inside a character.
            return in_length;
        }
        return in_length - static_cast<std::size_t>(Support::EncodingInfo::CountIncompleteTailBytes(
            in_data, static_cast<std::int32_t>(in_length), in_encoding));
    }
}

// Prefers the platform's factory and falls back to a local one when there is no platform or it has
// no factory.
Support::AutoPtr<Support::IWStreamConverter> MakeStreamConverter(Support::EncodingType in_source,
    Support::EncodingType in_target)
{
    Support::Platform* platform = Support::Platform::GetPlatform();
    if ((nullptr != platform) && (nullptr != platform->GetWStreamConverterFactory()))
    {
        return platform->GetWStreamConverterFactory()->MakeNewWStreamConverter(in_source, in_target, false);
    }
    Support::WideStreamConverterFactory factory(false);
    return factory.MakeNewWStreamConverter(in_source, in_target, false);
}

} // namespace

// The converter starts inactive, and PutData refuses data until OnNewPushedParam has succeeded.
PushedParamConverter::PushedParamConverter(Statement& in_statement, ParamValueConverter& io_valueConverter) :
    m_statement(in_statement),
    m_valueConverter(io_valueConverter),
    m_active(false),
    m_discard(false),
    m_coord(),
    m_kind(KIND_COPIER),
    m_state(KIND_COPIER),
    m_measureEncoding(Support::ENC_US_ASCII),
    m_targetEncoding(Support::ENC_US_ASCII),
    m_stream(nullptr),
    m_pairSize(2),
    m_limit(std::numeric_limits<std::uint64_t>::max()),
    m_countsCharacters(false),
    m_countedSoFar(0),
    m_bytesSoFar(0)
{
}

PushedParamConverter::~PushedParamConverter() {}

// A state equal to the kind's own value (0, 3, 6, 9 or 11) means that no data has come yet. For
// the kinds taken in pieces, 0, 3 and 6, one more means that data has arrived and two more that
// NULL or the default was sent. For the single shots, 9 and 11, one more means that the value is
// done.
bool PushedParamConverter::IsInInitialState() const
{
    return (0 == m_state) || (3 == m_state) || (6 == m_state) || (9 == m_state) || (11 == m_state);
}

// One source is kept per parameter number and made on first use, so all rows of a parameter share
// its data buffer.
PushParamSource& PushedParamConverter::GetPushParamSource()
{
    Support::AutoPtr<PushParamSource>& source = m_sources[m_coord.m_paramNum];
    if (source.IsNull())
    {
        source.Attach(m_statement.GetIPD()->MakeNewPushParamSource(m_coord.m_paramNum));
    }
    return *source;
}

// A separate holder with the bound record's metadata is used, so that pointing it at a pushed
// piece leaves the record's own buffer pointer alone.
Support::SqlCData& PushedParamConverter::GetCData()
{
    std::unique_ptr<Support::SqlCData>& holder = m_cData[m_coord.m_paramNum];
    if (!holder)
    {
        Support::SqlCData& bound = m_statement.GetCurrentAPD()->GetRecord(m_coord.m_paramNum)->GetSqlCData();
        holder.reset(new Support::SqlCData(bound.GetFactory(), *bound.GetMetadata()));
    }
    return *holder;
}

// The diagnostic carries the parameter set and number of the current coordinates, so these have to
// be set before anything that can fail this way.
void PushedParamConverter::ThrowForCurrent(Support::DiagState in_state, const char* in_key, int in_component) const
{
    throw Support::ErrorException(in_state, in_component, orvex_wstring(in_key), static_cast<int>(m_coord.m_paramSet),
        m_coord.m_paramNum);
}

// Ends a string value. Output still waiting in the stream converter is an error, because it would
// otherwise run into the next value.
void PushedParamConverter::CompleteStringValue()
{
    if ((KIND_STRING != m_kind) || (nullptr == m_stream))
    {
        return;
    }
    Support::IWStreamConverter* stream = m_stream;
    if (stream->HasTargetDataLeft())
    {
        // The converter is kept for later values of the same encoding pair, so it is emptied
        // before the error is thrown.
        stream->ReInitialize();
        throw ODBCInternalException(orvex_wstring("FlushFailed"));
    }
    stream->ReInitialize();
}

void PushedParamConverter::Reset(const PushedParamCoord& in_coord, bool in_discard)
{
    // The next row of the same parameter: the kind starts a new value.
    if ((7 == m_state) || (8 == m_state))
    {
        // Runs before the coordinates change, while the old value is still the current one.
        CompleteStringValue();
    }
    m_state = m_kind;
    m_countedSoFar = 0;
    m_bytesSoFar = 0;
    // Bytes of an incomplete character or digit pair are dropped here, so FinishValue has to run
    // before the converter moves to another row.
    m_carry.clear();
    m_coord = in_coord;
    m_discard = in_discard;
}

void PushedParamConverter::OnNewPushedParam(const PushedParamCoord& in_coord, const ParameterSets& in_sets,
    bool in_discard)
{
    // For another row of the same parameter, the kind, limit and encodings chosen by Target are
    // kept and just the progress is cleared.
    if (m_active && (in_coord.m_paramNum == m_coord.m_paramNum))
    {
        try
        {
            Reset(in_coord, in_discard);
        }
        catch (...)
        {
            // After a failure the converter is inactive, so a later PutData is refused instead of
            // continuing with half-reset state.
            m_active = false;
            m_stream = nullptr;
            throw;
        }
        // The application row moves; the kind and its limits stay.
        AppDescriptor* apd = m_statement.GetCurrentAPD();
        const std::uint32_t row = in_sets.MapDSIIParameterSetToApplicationParameterSetStrict(in_coord.m_paramSet);
        apd->GetRecord(in_coord.m_paramNum)->SetOffset(row, apd->GetCurrentBindOffset(), apd->GetBindType());
        return;
    }
    try
    {
        if (m_active && (7 == m_state))
        {
            CompleteStringValue();
        }
        // Cleared before Target runs, which sets the flag again as its last step.
        m_active = false;
        m_stream = nullptr;
        Target(in_coord, in_sets, in_discard);
    }
    catch (...)
    {
        m_active = false;
        m_stream = nullptr;
        throw;
    }
}

// Picks the kind of conversion from the C type and the SQL type, and prepares everything that kind
// needs. It can throw at several points, and the caller then leaves the converter inactive.
void PushedParamConverter::Target(const PushedParamCoord& in_coord, const ParameterSets& in_sets, bool in_discard)
{
    m_coord = in_coord;
    m_discard = in_discard;
    AppDescriptor* apd = m_statement.GetCurrentAPD();
    ImplParamDescriptorRecord* ipdRecord = m_statement.GetIPD()->GetRecord(in_coord.m_paramNum);
    AppDescriptorRecord* apdRecord = apd->GetRecord(in_coord.m_paramNum);
    const std::uint32_t row = in_sets.MapDSIIParameterSetToApplicationParameterSetStrict(in_coord.m_paramSet);
    // Application rows count from 1, so 0 here means that the parameter set was not mapped to a
    // row.
    if (!(row > 0))
    {
        ORVEX_THROW_ASSERTION("%s", "in_row > 0");
    }
    apdRecord->SetOffset(row, apd->GetCurrentBindOffset(), apd->GetBindType());
    const Support::SqlTypeMetadata& sqlType = *ipdRecord->GetMetadata();
    const std::int16_t cType = apdRecord->GetConciseType();
    Support::TypeConversionInfo* typeInfo = m_statement.GetParentConnection()->GetDSIConnection()->GetTypeConversionInfo();
    // An unsupported pair of types is refused before any data is taken.
    if (!typeInfo->CanConvertCToSql(cType, sqlType.GetSqlType()))
    {
        ThrowForCurrent(Support::DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, "DataConvNotSupported", Support::ODBC_ERROR);
    }
    const Support::SqlCTypeMetadata& cMeta = *apdRecord->GetSqlCData().GetMetadata();
    const bool sqlText = sqlType.IsCharacterType() || sqlType.IsWideCharacterType();
    const bool sqlBinary = sqlType.IsBinaryType();
    const bool cDefault = (SQL_C_DEFAULT == cType);
    const bool cText = cMeta.IsCharacterType() || cMeta.IsWideCharacterType();
    // The default C type carries no encoding of its own, so it takes that of the SQL type. Text
    // sent this way is therefore copied, not converted.
    const Support::EncodingType cEncoding = cDefault ? sqlType.GetEncoding() : cMeta.GetEncoding();
    // ASCII bytes mean the same in any ASCII-compatible encoding, so they too can be copied. The
    // range check comes before the table lookup to keep the index inside the table.
    const bool sameEncoding = (cEncoding == sqlType.GetEncoding()) ||
        ((Support::ENC_US_ASCII == cEncoding) && (sqlType.GetEncoding() < Support::ENC_COUNT) &&
            Support::Impl::s_isAsciiCompatible[sqlType.GetEncoding()]);
    // Text or binary that needs no change is copied, text in another encoding goes through a
    // stream converter, and character data for a binary column is read as hexadecimal digits.
    // Everything else must arrive in one piece. An integer sent to an integer column stays a plain
    // single shot, while an integer sent to a character column becomes a checked one, because its
    // text may exceed the column size.
    Kind kind = KIND_SINGLE_SHOT;
    if (SQL_C_BINARY == cType)
    {
        kind = (sqlText || sqlBinary) ? KIND_COPIER : KIND_SINGLE_SHOT;
    }
    else if (cText || cDefault)
    {
        if (sqlBinary)
        {
            kind = cText ? KIND_CHAR_TO_BINARY : KIND_SINGLE_SHOT_CHECKED;
        }
        else if (sqlText)
        {
            kind = sameEncoding ? KIND_COPIER : KIND_STRING;
        }
    }
    else if (sqlText || sqlBinary)
    {
        kind = KIND_SINGLE_SHOT_CHECKED;
    }
    m_kind = kind;
    m_limit = LimitFor(sqlType);
    m_countsCharacters = sqlText;
    m_countedSoFar = 0;
    m_bytesSoFar = 0;
    m_carry.clear();
    // This encoding finds the terminator of null-terminated input and the character boundaries of
    // a piece. Binary input is measured byte by byte, as ASCII is.
    m_measureEncoding = (SQL_C_BINARY == cType) ? Support::ENC_US_ASCII : (cDefault ? sqlType.GetEncoding() : cEncoding);
    m_targetEncoding = sqlType.GetEncoding();
    // The bytes taken by two hexadecimal digits: 2 with one byte per digit, 4 in UTF-16 and 8 in
    // UTF-32.
    m_pairSize = IsUtf16(cEncoding) ? 4 : (IsUtf32(cEncoding) ? 8 : 2);
    if (KIND_STRING == kind)
    {
        // One converter is kept for each pair of source and target encodings and shared by the
        // parameters that need it, so it has to be emptied before it serves a new value.
        Support::AutoPtr<Support::IWStreamConverter>& stream = m_streamConverters[std::make_pair(cEncoding, m_targetEncoding)];
        if (stream.IsNull())
        {
            stream = MakeStreamConverter(cEncoding, m_targetEncoding);
        }
        if (stream->HasTargetDataLeft())
        {
            stream->ReInitialize();
            throw ODBCInternalException(orvex_wstring("FlushFailed"));
        }
        stream->ReInitialize();
        m_stream = stream.Get();
    }
    // Creating the holder and the source now makes a failure show up here, before the parameter is
    // accepted, and not halfway through its data.
    if ((KIND_CHAR_TO_BINARY == kind) || (KIND_SINGLE_SHOT == kind) || (KIND_SINGLE_SHOT_CHECKED == kind))
    {
        GetCData();
    }
    GetPushParamSource();
    m_state = kind;
    // Set last, so that an exception in any earlier step leaves the converter inactive.
    m_active = true;
}

// Characters are counted in the target encoding from the position m_bytesSoFar, so callers must
// call this before they add the chunk to that total.
void PushedParamConverter::CheckLimit(const unsigned char* in_data, std::uint64_t in_more)
{
    // Checked before the bytes go out, so nothing over-long reaches the data store or the cache.
    const std::uint64_t more =
        m_countsCharacters ? CharacterStarts(in_data, in_more, m_bytesSoFar, m_targetEncoding) : in_more;
    // Compares by subtraction, since adding the two counts could overflow; the first test keeps
    // the subtraction from going below zero. With a limit of 10 and 8 counted, 3 more exceed the
    // remaining 2 and are refused.
    if ((m_countedSoFar > m_limit) || (more > m_limit - m_countedSoFar))
    {
        ThrowForCurrent(Support::DIAG_STR_RIGHT_TRUNC_ERR, "StrRightTruncErr", Support::SUPPORT_ERROR);
    }
    m_countedSoFar += more;
}

// When discarding, a value is still converted and checked, so its errors are reported, but its
// chunks go nowhere.
void PushedParamConverter::Deliver(Support::SqlData& io_data, ConversionTarget& io_target)
{
    if (!m_discard)
    {
        io_target.Process(&io_data);
    }
}

SQLLEN PushedParamConverter::MeasuredLength(const void* in_data, SQLLEN in_length, Support::EncodingType in_encoding) const
{
    if (SQL_NTS == in_length)
    {
        return Support::EncodingInfo::GetNullTerminatedStringLength(in_data, in_encoding);
    }
    // SQL_NTS has been handled above, so any other negative length is invalid.
    if (in_length < 0)
    {
        ThrowForCurrent(Support::DIAG_INVALID_STR_OR_BUFFER_LENGTH, "InvalidStrOrBuffLen", Support::ODBC_ERROR);
    }
    return in_length;
}

// Sends the bytes unchanged in chunks. With a chunk size of 65532, a piece of 100000 bytes goes
// out as 65532 and 34468. A chunk may split a character, which CheckLimit allows for through the
// running offset.
void PushedParamConverter::CopyPiece(const unsigned char* in_data, SQLLEN in_length, ConversionTarget& io_target)
{
    Support::SqlData& target = *GetPushParamSource().GetSqlData();
    const SQLLEN length = MeasuredLength(in_data, in_length, m_measureEncoding);
    target.SetNull(false);
    const std::int64_t chunk = PushChunkSize();
    std::int64_t done = 0;
    // The body runs at least once, so an empty piece still delivers one empty chunk that is not
    // NULL.
    do
    {
        const std::int64_t size = std::min<std::int64_t>(chunk, static_cast<std::int64_t>(length) - done);
        CheckLimit(in_data + done, static_cast<std::uint64_t>(size));
        target.SetLength(static_cast<std::uint32_t>(size));
        if (size > 0)
        {
            std::memcpy(target.GetBuffer(), in_data + done, static_cast<std::size_t>(size));
        }
        Deliver(target, io_target);
        done += size;
        // Added after the check, which needs the offset at which this chunk begins.
        m_bytesSoFar += static_cast<std::uint64_t>(size);
    } while (done < static_cast<std::int64_t>(length));
}

// Puts the bytes held back from the last piece in front of the new ones and enlarges io_length to
// match. Without held bytes the input is returned uncopied. Otherwise the result points into
// out_joined, which the caller must keep alive while using it.
const unsigned char* PushedParamConverter::JoinCarry(const unsigned char* in_data, std::size_t& io_length,
    std::vector<unsigned char>& out_joined)
{
    if (m_carry.empty())
    {
        return in_data;
    }
    out_joined.reserve(m_carry.size() + io_length);
    out_joined.assign(m_carry.begin(), m_carry.end());
    out_joined.insert(out_joined.end(), in_data, in_data + io_length);
    io_length = out_joined.size();
    return out_joined.data();
}

void PushedParamConverter::ConvertStringPiece(const void* in_data, SQLLEN in_length, ConversionTarget& io_target)
{
    const SQLLEN measured = MeasuredLength(in_data, in_length, m_measureEncoding);
    // The stream converter takes 32-bit lengths, so the piece together with the held bytes has to
    // fit into one. Subtracting on the right avoids an overflow in the test itself.
    if (measured > std::numeric_limits<std::int32_t>::max() - static_cast<SQLLEN>(m_carry.size()))
    {
        ThrowForCurrent(Support::DIAG_INVALID_STR_OR_BUFFER_LENGTH, "InvalidStrOrBuffLen", Support::ODBC_ERROR);
    }
    // The end of the last piece that was not a whole character goes first; the end of this one
    // that is not waits for the next piece.
    std::size_t size = static_cast<std::size_t>(measured);
    std::vector<unsigned char> joined;
    const unsigned char* source = JoinCarry(static_cast<const unsigned char*>(in_data), size, joined);
    const std::size_t whole = WholeCharacterBytes(source, size, m_measureEncoding);
    // The source is either the caller's data or the joined copy, not m_carry itself, so m_carry
    // can be overwritten. If a 3-byte character arrives as 2 bytes and then 1, the first call
    // holds both bytes and sends an empty chunk, and the second converts all three.
    m_carry.assign(source + whole, source + size);
    ConvertStringBytes(source, whole, io_target);
}

void PushedParamConverter::ConvertStringBytes(const unsigned char* in_data, std::size_t in_length,
    ConversionTarget& io_target)
{
    Support::SqlData& target = *GetPushParamSource().GetSqlData();
    const SQLLEN length = static_cast<SQLLEN>(in_length);
    target.SetNull(false);
    const std::uint64_t chunk = static_cast<std::uint64_t>(PushChunkSize());
    // Estimates the largest possible output, with room for one character more than the input has
    // bytes.
    const std::uint64_t bound =
        Support::EncodingInfo::GetMaxBytesAfterConversion(static_cast<std::uint64_t>(length) + 1, m_measureEncoding, m_targetEncoding);
    // Uses no more than a full chunk and, unless the chunk size is smaller, no less than 8 bytes.
    // A bound of 4 gives 8, and a bound of 200000 with chunks of 65532 gives 65532.
    const std::uint32_t room = static_cast<std::uint32_t>(std::min<std::uint64_t>(chunk, std::max<std::uint64_t>(bound, 8)));
    Support::IWStreamConverter& stream = *m_stream;
    bool fed = (0 == length);
    // The first pass drains output left from an earlier piece, then the new source is set, and the
    // second pass drains its output. An empty piece counts as already fed, so it gets the first
    // pass alone.
    for (;;)
    {
        while (stream.HasTargetDataLeft())
        {
            target.SetLength(room);
            stream.SetTarget(target.GetBuffer(), static_cast<std::int32_t>(room));
            const std::int32_t produced = stream.Convert(true);
            if (produced < 0)
            {
                // A negative result ends this drain without delivering anything.
                break;
            }
            // The length is checked on the converted bytes, because the column limit applies to
            // the target encoding.
            CheckLimit(target.GetBuffer(), static_cast<std::uint64_t>(produced));
            m_bytesSoFar += static_cast<std::uint64_t>(produced);
            target.SetLength(static_cast<std::uint32_t>(produced));
            Deliver(target, io_target);
            if (0 == produced)
            {
                // A call that produces nothing ends the drain; otherwise a converter that still
                // reports output would keep the loop going forever.
                break;
            }
        }
        if (fed)
        {
            break;
        }
        stream.SetSource(in_data, static_cast<std::int32_t>(length));
        fed = true;
    }
    if (0 == length)
    {
        // An empty piece is one empty, non-NULL chunk.
        target.SetLength(0);
        Deliver(target, io_target);
    }
}

// Reads the piece as hexadecimal digits, two to a byte. If the value 4A4F comes as "4A4" and "F",
// the first call converts 4A and holds the 4, and the second joins 4 and F.
void PushedParamConverter::ConvertCharToBinaryPiece(const unsigned char* in_data, SQLLEN in_length,
    ConversionTarget& io_target)
{
    const SQLLEN measured = MeasuredLength(in_data, in_length, m_measureEncoding);
    // A pair of digits that this piece begins and does not end waits for the next piece.
    std::size_t size = static_cast<std::size_t>(measured);
    std::vector<unsigned char> joined;
    const unsigned char* source = JoinCarry(in_data, size, joined);
    const std::size_t pair = static_cast<std::size_t>(m_pairSize);
    // Rounds down to whole pairs in bytes: 10 bytes of UTF-16 digits hold two pairs of 4 bytes,
    // and 2 bytes wait.
    const std::size_t whole = size - (size % pair);
    m_carry.assign(source + whole, source + size);
    ConvertHexDigits(source, whole, io_target);
}

void PushedParamConverter::ConvertHexDigits(const unsigned char* in_data, std::size_t in_length,
    ConversionTarget& io_target)
{
    PushParamSource& source = GetPushParamSource();
    Support::SqlData& target = *source.GetSqlData();
    const std::int64_t length = static_cast<std::int64_t>(in_length);
    target.SetNull(false);
    // Whole pairs of hexadecimal digits per slice, so that no pair is split between two slices.
    const std::int64_t chunk = PushChunkSize();
    // Rounds the chunk size down to whole pairs, but takes at least one pair so that the loop
    // advances. For UTF-32 digits a chunk of 65532 gives a slice of 65528.
    const std::int64_t slice = std::max<std::int64_t>(m_pairSize, (chunk / m_pairSize) * m_pairSize);
    Support::SqlCData& cData = GetCData();
    std::int64_t done = 0;
    do
    {
        SQLLEN size = static_cast<SQLLEN>(std::min<std::int64_t>(slice, length - done));
        static unsigned char s_empty[8] = {0};
        // An empty slice still gets a valid pointer, so that it is not taken for a missing buffer.
        cData.SetBuffer((size > 0) ? const_cast<unsigned char*>(in_data + done) : s_empty);
        cData.SetOffset(0);
        m_valueConverter.ConvertInputParamValue(
            &size, &size, cData, static_cast<std::int32_t>(m_coord.m_paramSet), m_coord.m_paramNum, source);
        target.SetNull(false);
        // The limit applies to the decoded bytes and not to the digits, so it can be checked only
        // after the conversion.
        CheckLimit(target.GetBuffer(), target.GetLength());
        Deliver(target, io_target);
        m_bytesSoFar += target.GetLength();
        done += size;
    } while (done < length);
}

// Call this after the last piece of a value and before OnNewPushedParam, which drops the held
// bytes. It does nothing when the last piece ended on a whole character or pair.
void PushedParamConverter::FinishValue(ConversionTarget& io_target)
{
    if (!m_active || m_carry.empty())
    {
        return;
    }
    std::vector<unsigned char> rest;
    // The swap empties m_carry before the conversion, so these bytes cannot be sent twice, even if
    // the conversion throws.
    rest.swap(m_carry);
    // States 7 and 4 mean that data has arrived for a string or a hexadecimal value.
    if ((KIND_STRING == m_kind) && (7 == m_state))
    {
        ConvertStringBytes(rest.data(), rest.size(), io_target);
    }
    else if ((KIND_CHAR_TO_BINARY == m_kind) && (4 == m_state))
    {
        // An odd digit at the end: its conversion posts the error a value sent whole posts.
        ConvertHexDigits(rest.data(), rest.size(), io_target);
    }
}

// Converts a value that arrives whole, through the same value converter the hexadecimal path uses.
// A NULL indicator or SQL_NTS is passed on for that converter to interpret.
void PushedParamConverter::ConvertSingleShot(void* in_data, SQLLEN in_length, ConversionTarget& io_target)
{
    PushParamSource& source = GetPushParamSource();
    Support::SqlData& target = *source.GetSqlData();
    // The data-at-execution markers announce data that comes later, so they make no sense as the
    // length of data that is being sent now.
    if ((SQL_DATA_AT_EXEC == in_length) || (in_length <= SQL_LEN_DATA_AT_EXEC_OFFSET))
    {
        ThrowForCurrent(Support::DIAG_INVALID_STR_OR_BUFFER_LENGTH, "InvalidStrOrBuffLen", Support::ODBC_ERROR);
    }
    Support::SqlCData& cData = GetCData();
    cData.SetBuffer(static_cast<unsigned char*>(in_data));
    cData.SetOffset(0);
    SQLLEN length = in_length;
    m_valueConverter.ConvertInputParamValue(
        &length, &length, cData, static_cast<std::int32_t>(m_coord.m_paramSet), m_coord.m_paramNum, source);
    // A NULL value has no length to measure against the limit.
    if ((KIND_SINGLE_SHOT_CHECKED == m_kind) && !target.IsNull())
    {
        CheckLimit(target.GetBuffer(), target.GetLength());
    }
    Deliver(target, io_target);
}

// Accepts one piece of the current value. The state is checked first, then the default, single
// shots and NULL are dealt with, and what remains is data for one of the kinds taken in pieces.
// The state changes only after the piece has been handled, so a piece that throws leaves it as it
// was.
void PushedParamConverter::PutData(void* in_data, SQLLEN in_lengthOrIndicator, ConversionTarget& io_target)
{
    if (!m_active)
    {
        ORVEX_THROW_ASSERTION("%s", "No data-at-execution parameter is being received.");
    }
    if (m_state > 12)
    {
        ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(m_state));
    }
    const bool isDefault = (SQL_DEFAULT_PARAM == in_lengthOrIndicator);
    const bool isNull = (SQL_NULL_DATA == in_lengthOrIndicator);
    // A value that is complete, or NULL or default after data: HY020; a second piece of a single shot: HY019.
    if ((2 == m_state) || (5 == m_state) || (8 == m_state) ||
        (((1 == m_state) || (4 == m_state) || (7 == m_state)) && (isDefault || isNull || (nullptr == in_data))))
    {
        ThrowForCurrent(Support::DIAG_NULL_CONCAT, "SendConcatDataForDefaultOrNullParam", Support::ODBC_ERROR);
    }
    if ((10 == m_state) || (12 == m_state))
    {
        ThrowForCurrent(Support::DIAG_NON_CHAR_NON_BINARY_SENT_IN_PIECES, "SendNonCharBinaryConcatData",
            Support::ODBC_ERROR);
    }
    Support::SqlData& target = *GetPushParamSource().GetSqlData();
    const int first = m_kind;
    if (isDefault)
    {
        // The default goes out even while discarding.
        io_target.Process(nullptr);
        // Marks the value complete, so further data is refused. Single shots have one state after
        // their first and the other kinds have two, hence the different steps.
        m_state = (KIND_SINGLE_SHOT <= first) ? first + 1 : first + 2;
        return;
    }
    // Comes before the NULL branch, because for single shots the value converter handles the NULL
    // indicator itself.
    if (KIND_SINGLE_SHOT <= first)
    {
        ConvertSingleShot(in_data, in_lengthOrIndicator, io_target);
        m_state = first + 1;
        return;
    }
    if (isNull)
    {
        target.SetNull(true);
        Deliver(target, io_target);
        // Two past the kind marks the value complete: nothing can be appended to a NULL.
        m_state = first + 2;
        return;
    }
    static unsigned char s_empty[8] = {0};
    unsigned char* data = static_cast<unsigned char*>(in_data);
    if (nullptr == data)
    {
        // A null pointer is accepted with length 0 alone; any other length, SQL_NTS included,
        // would mean reading through it.
        if (0 != in_lengthOrIndicator)
        {
            ParamValueConverter::ThrowInvalidUseOfNullPointerException(
                static_cast<std::int32_t>(m_coord.m_paramSet), m_coord.m_paramNum);
        }
        // A null pointer with length 0 is an empty piece, not a NULL value.
        data = s_empty;
    }
    switch (first)
    {
    case KIND_COPIER:
        CopyPiece(data, in_lengthOrIndicator, io_target);
        break;
    case KIND_CHAR_TO_BINARY:
        ConvertCharToBinaryPiece(data, in_lengthOrIndicator, io_target);
        break;
    case KIND_STRING:
        ConvertStringPiece(data, in_lengthOrIndicator, io_target);
        break;
    default:
        ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(first));
    }
    // One past the kind means that data has arrived: more pieces are welcome, but NULL, the
    // default or a null pointer no longer are.
    m_state = first + 1;
}

} // namespace ODBC
} // namespace Orvex
