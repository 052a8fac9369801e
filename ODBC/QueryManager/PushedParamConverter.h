// Converts the SQLPutData pieces of one data-at-execution value and hands them on.
#pragma once

#include "QueryManager/PushedParamCoord.h"

#include "Support/AutoPtr.h"
#include "Support/DiagState.h"
#include "Support/EncodingType.h"

#include <sql.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Orvex {
namespace Support {
class IWStreamConverter;
class SqlCData;
class SqlData;
} // namespace Support

namespace ODBC {

class ParameterSets;
class ParamValueConverter;
class PushParamSource;
class Statement;

class PushedParamConverter
{
public:
    // Receives converted data; null means the default value.
    class ConversionTarget
    {
    public:
        virtual ~ConversionTarget() {}
        virtual void Process(Support::SqlData* in_data) = 0;
    };

    // The kinds, named by their first state.
    enum Kind
    {
        KIND_COPIER = 0,
        KIND_CHAR_TO_BINARY = 3,
        KIND_STRING = 6,
        KIND_SINGLE_SHOT = 9,
        KIND_SINGLE_SHOT_CHECKED = 11
    };

    PushedParamConverter(Statement& in_statement, ParamValueConverter& io_valueConverter);
    PushedParamConverter(const PushedParamConverter&) = delete;
    PushedParamConverter& operator=(const PushedParamConverter&) = delete;
    ~PushedParamConverter();

    void OnNewPushedParam(const PushedParamCoord& in_coord, const ParameterSets& in_sets, bool in_discard);
    void PutData(void* in_data, SQLLEN in_lengthOrIndicator, ConversionTarget& io_target);
    // Ends the current value: the bytes of a character, or the hexadecimal digit, that its last piece
    // began and no piece ended are converted as the end of the value, as in a value sent whole.
    void FinishValue(ConversionTarget& io_target);

    bool IsActive() const { return m_active; }
    // States 0, 3, 6, 9, 11: the current parameter has received nothing yet.
    bool IsInInitialState() const;
    int GetState() const { return m_state; }
    Kind GetKind() const { return m_kind; }
    // States 1, 4, 7: a piece of the current value was taken and more may follow.
    bool HasTakenPiece() const { return (1 == m_state) || (4 == m_state) || (7 == m_state); }
    const PushedParamCoord& GetCoord() const { return m_coord; }
    // The current parameter's source, built from its IPD record on first need.
    PushParamSource& GetPushParamSource();

private:
    void Reset(const PushedParamCoord& in_coord, bool in_discard);
    void Target(const PushedParamCoord& in_coord, const ParameterSets& in_sets, bool in_discard);
    // Drains nothing more from the string kind's stream converter: FlushFailed when output is left.
    void CompleteStringValue();
    void Deliver(Support::SqlData& io_data, ConversionTarget& io_target);
    // Counts the next bytes of the value against its limit: StrRightTruncErr past it.
    void CheckLimit(const unsigned char* in_data, std::uint64_t in_more);
    SQLLEN MeasuredLength(const void* in_data, SQLLEN in_length, Support::EncodingType in_encoding) const;
    void CopyPiece(const unsigned char* in_data, SQLLEN in_length, ConversionTarget& io_target);
    void ConvertStringPiece(const void* in_data, SQLLEN in_length, ConversionTarget& io_target);
    void ConvertStringBytes(const unsigned char* in_data, std::size_t in_length, ConversionTarget& io_target);
    void ConvertCharToBinaryPiece(const unsigned char* in_data, SQLLEN in_length, ConversionTarget& io_target);
    void ConvertHexDigits(const unsigned char* in_data, std::size_t in_length, ConversionTarget& io_target);
    // The bytes that the last piece left over joined with the next piece; the joined bytes when there are any.
    const unsigned char* JoinCarry(const unsigned char* in_data, std::size_t& io_length, std::vector<unsigned char>& out_joined);
    void ConvertSingleShot(void* in_data, SQLLEN in_length, ConversionTarget& io_target);
    [[noreturn]] void ThrowForCurrent(Support::DiagState in_state, const char* in_key, int in_component) const;
    Support::SqlCData& GetCData();

    Statement& m_statement;
    ParamValueConverter& m_valueConverter;
    std::map<std::uint16_t, Support::AutoPtr<PushParamSource>> m_sources;
    std::map<std::uint16_t, std::unique_ptr<Support::SqlCData>> m_cData;
    std::map<std::pair<Support::EncodingType, Support::EncodingType>, Support::AutoPtr<Support::IWStreamConverter>>
        m_streamConverters;
    bool m_active;
    bool m_discard;
    PushedParamCoord m_coord;
    Kind m_kind;
    int m_state;
    // The encoding NTS pieces are measured in; the string kind converts from it to the target's.
    Support::EncodingType m_measureEncoding;
    Support::EncodingType m_targetEncoding;
    Support::IWStreamConverter* m_stream;
    // Bytes of two hexadecimal digits in the C encoding (character to binary).
    std::int32_t m_pairSize;
    // The declared length: characters of a character target, else bytes.
    std::uint64_t m_limit;
    bool m_countsCharacters;
    std::uint64_t m_countedSoFar;
    std::uint64_t m_bytesSoFar;
    // The bytes of a character (string kind) or of a hexadecimal pair (character to binary) that
    // the last piece began and did not end.
    std::vector<unsigned char> m_carry;
};

} // namespace ODBC
} // namespace Orvex
