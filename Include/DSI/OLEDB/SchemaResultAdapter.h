// The base of the adapters that reshape a catalog result for an OLE DB caller: it owns the wrapped
// result and passes most operations on to it.
#pragma once

#include "DSI/IResult.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Orvex {
namespace Support {
class SqlData;
} // namespace Support

namespace DSI {

class IColumn;

class SchemaResultAdapter : public IResult
{
public:
    SchemaResultAdapter();
    ~SchemaResultAdapter() override;

    // The invalid-operation error naming "FuncNotSupported".
    std::uint32_t BulkFetch(std::uint32_t in_rowCount, const std::vector<IBulkProcessor*>& in_processors) override;
    void CloseCursor() override;
    bool GetDataNeeded(std::uint16_t in_column) override;
    using IResult::RetrieveData;
    void MarkCell(std::uint16_t in_column) override;
    DSIResultType GetResultType() override;
    bool HasRowCount() override;
    using IResult::GetRowCount;
    bool GetRowCount(std::uint64_t& out_rowCount) override;
    // False.
    bool IsBulkFetchSupported(std::set<std::uint32_t>& in_columns) override;
    void SetCursorType(DSICursorType in_cursorType) override;
    void SetFetchRowsetSize(std::uint32_t in_rowsetSize) override;
    bool Move(DSIDirection in_direction, std::int32_t in_offset) override;

    // Takes the result to wrap (a result held before is destroyed) and builds the adapter's state.
    virtual void TakeResult(Support::AutoPtr<IResult> in_result) = 0;

protected:
    // Takes ownership; the same result again changes nothing.
    void Adopt(Support::AutoPtr<IResult> in_result);

    // A read-only, not searchable column of the process's SQL types under the name.
    static Support::AutoPtr<IColumn> MakeReplacementColumn(
        const char* in_name,
        std::int16_t in_sqlType,
        bool in_isUnsigned,
        bool in_isNullable);
    // A holder for the values of the wrapped result's column.
    Support::AutoPtr<Support::SqlData> MakeHolder(std::uint16_t in_position);

    // The integer in a holder of an integer or bit type, by its SQL type and sign.
    static std::int64_t ReadInteger(Support::SqlData& in_data);
    // The integer into a holder of an integer or bit type, by its SQL type; not NULL.
    static void WriteInteger(Support::SqlData& io_data, std::int64_t in_value);
    // The bytes into the holder: a variable-length holder grows to them, a fixed one must hold them.
    static void WriteBytes(Support::SqlData& io_data, const unsigned char* in_bytes, std::uint32_t in_length);

    Support::AutoPtr<IResult> m_result;
};

} // namespace DSI
} // namespace Orvex
