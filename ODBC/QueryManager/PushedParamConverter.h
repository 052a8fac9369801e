// Converts the SQLPutData pieces of one data-at-execution value and hands them on.
#pragma once

#include "QueryManager/PushedParamCoord.h"

#include <sql.h>

#include <cstdint>

namespace Orvex {
namespace Support {
class SqlData;
} // namespace Support

namespace ODBC {

class ParameterSets;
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

private:
    Statement& m_statement;
    bool m_active;
    bool m_discard;
    PushedParamCoord m_coord;
    int m_state;
};

} // namespace ODBC
} // namespace Orvex
