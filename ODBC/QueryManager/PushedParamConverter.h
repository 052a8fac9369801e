// Converts the SQLPutData pieces of one data-at-execution value and hands them on.
#pragma once

#include "QueryManager/PushedParamCoord.h"

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"

#include <sql.h>

#include <cstdint>
#include <map>

namespace Orvex {
namespace Support {
class SqlData;
} // namespace Support

namespace ODBC {

class ParameterSets;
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

    explicit PushedParamConverter(Statement& in_statement);
    PushedParamConverter(const PushedParamConverter&) = delete;
    PushedParamConverter& operator=(const PushedParamConverter&) = delete;
    ~PushedParamConverter();

    void OnNewPushedParam(const PushedParamCoord& in_coord, const ParameterSets& in_sets, bool in_discard);
    void PutData(void* in_data, SQLLEN in_lengthOrIndicator, ConversionTarget& io_target);

    bool IsActive() const { return m_active; }
    // States 0, 3, 6, 9, 11: the current parameter has received nothing yet.
    bool IsInInitialState() const;
    int GetState() const { return m_state; }
    const PushedParamCoord& GetCoord() const { return m_coord; }
    // The current parameter's source, built from its IPD record on first need.
    PushParamSource& GetPushParamSource();

private:
    void CopyPiece(const unsigned char* in_data, SQLLEN in_length, ConversionTarget& io_target);
    [[noreturn]] void ThrowForCurrent(int in_state, const char* in_key, int in_component) const;

    Statement& m_statement;
    std::map<std::uint16_t, Support::AutoPtr<PushParamSource>> m_sources;
    bool m_active;
    bool m_discard;
    PushedParamCoord m_coord;
    int m_state;
    // Copier: the encoding NTS pieces are measured in, and the byte limit of the value.
    Support::EncodingType m_measureEncoding;
    std::uint64_t m_maxBytes;
    std::uint64_t m_bytesSoFar;
};

} // namespace ODBC
} // namespace Orvex
