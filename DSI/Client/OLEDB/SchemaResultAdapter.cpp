/*
 * Base of the OLE DB result adapters: it owns the wrapped result and forwards cursor and status
 * calls to it, for derived adapters to override where they differ. Adopt must run before those
 * calls, since they use m_result without a check. The remaining methods are helpers that describe
 * replacement columns, create holders for wrapped cells and move integers or raw bytes in and out
 * of SqlData.
 */
#include <sqlext.h>

#include "DSI/OLEDB/SchemaResultAdapter.h"

#include "../../Core/DSIErrorSites.h"
#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/IColumn.h"
#include "DSI/IColumns.h"
#include "Support/OrvexAbort.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlFixedLengthTypeBase.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstring>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

// Copying with memcpy avoids any demand on the alignment of the buffer, which must hold at least
// the size of T.
template <typename T>
T Load(SqlData& in_data)
{
    T value = 0;
    std::memcpy(&value, in_data.GetBuffer(), sizeof(value));
    return value;
}

// Narrowing keeps the low bits: 70000 stored as a 16-bit value becomes 4464.
template <typename T>
void Store(SqlData& io_data, std::int64_t in_value)
{
    const T value = static_cast<T>(in_value);
    std::memcpy(io_data.GetBuffer(), &value, sizeof(value));
}

} // namespace

SchemaResultAdapter::SchemaResultAdapter() = default;

SchemaResultAdapter::~SchemaResultAdapter() = default;

// Moves ownership: in_result gives up its pointer and m_result takes it.
void SchemaResultAdapter::Adopt(AutoPtr<IResult> in_result)
{
    m_result.Attach(in_result.Detach());
}

// Bulk fetch is rejected here, in keeping with IsBulkFetchSupported, which returns false; rows are
// to be fetched through Move and RetrieveData.
std::uint32_t SchemaResultAdapter::BulkFetch(std::uint32_t, const std::vector<IBulkProcessor*>&)
{
    ErrorSites::ThrowInvalidOperation("FuncNotSupported", __FILE__, __LINE__);
}

void SchemaResultAdapter::CloseCursor()
{
    m_result->CloseCursor();
}

bool SchemaResultAdapter::GetDataNeeded(std::uint16_t in_column)
{
    return m_result->GetDataNeeded(in_column);
}

void SchemaResultAdapter::MarkCell(std::uint16_t in_column)
{
    m_result->MarkCell(in_column);
}

DSIResultType SchemaResultAdapter::GetResultType()
{
    return m_result->GetResultType();
}

bool SchemaResultAdapter::HasRowCount()
{
    return m_result->HasRowCount();
}

bool SchemaResultAdapter::GetRowCount(std::uint64_t& out_rowCount)
{
    return m_result->GetRowCount(out_rowCount);
}

bool SchemaResultAdapter::IsBulkFetchSupported(std::set<std::uint32_t>&)
{
    return false;
}

void SchemaResultAdapter::SetCursorType(DSICursorType in_cursorType)
{
    m_result->SetCursorType(in_cursorType);
}

void SchemaResultAdapter::SetFetchRowsetSize(std::uint32_t in_rowsetSize)
{
    m_result->SetFetchRowsetSize(in_rowsetSize);
}

bool SchemaResultAdapter::Move(DSIDirection in_direction, std::int32_t in_offset)
{
    return m_result->Move(in_direction, in_offset);
}

// Builds a read-only column description whose label equals its name. The SQL type and signedness
// given here decide how a caller's data is laid out, so they must suit the values the adapter
// writes.
AutoPtr<IColumn> SchemaResultAdapter::MakeReplacementColumn(
    const char* in_name,
    std::int16_t in_sqlType,
    bool in_isUnsigned,
    bool in_isNullable)
{
    AutoPtr<SqlTypeMetadata> type = SingletonWrapperT<SqlTypeMetadataFactory>::GetInstance().CreateNewSqlTypeMetadata(
        in_sqlType, in_isUnsigned, TDW_BUFFER_OWNED);
    AutoPtr<DSIColumnMetadata> metadata(new DSIColumnMetadata());
    metadata->m_name = orvex_wstring(in_name);
    metadata->m_label = metadata->m_name;
    metadata->m_nullable = in_isNullable ? DSI_NULLABLE : DSI_NO_NULLS;
    metadata->m_searchable = DSI_PRED_NONE;
    metadata->m_updatable = DSI_READONLY;
    metadata->m_autoUnique = false;
    metadata->m_caseSensitive = false;
    metadata->m_unnamed = false;
    return AutoPtr<IColumn>(new DSIResultSetColumn(std::move(type), std::move(metadata)));
}

// Uses the metadata of the wrapped column, not of its replacement, because the holder receives the
// cell before conversion.
AutoPtr<SqlData> SchemaResultAdapter::MakeHolder(std::uint16_t in_position)
{
    return SingletonWrapperT<SqlDataFactory>::GetInstance().CreateNewSqlData(
        *m_result->GetSelectColumns()->GetColumn(in_position)->GetMetadata());
}

// Widens a cell to 64 bits by its SQL type and sign. The byte 0xFF in a SQL_TINYINT gives 255 if
// unsigned and -1 if signed. NULL is not looked at, so callers test for it first.
std::int64_t SchemaResultAdapter::ReadInteger(SqlData& in_data)
{
    const bool isUnsigned = in_data.GetMetadata()->IsUnsigned();
    switch (in_data.GetMetadata()->GetSqlType())
    {
        case SQL_BIT:
            return Load<std::uint8_t>(in_data);
        case SQL_TINYINT:
            return isUnsigned ? std::int64_t{Load<std::uint8_t>(in_data)} : std::int64_t{Load<std::int8_t>(in_data)};
        case SQL_SMALLINT:
            return isUnsigned ? std::int64_t{Load<std::uint16_t>(in_data)} : std::int64_t{Load<std::int16_t>(in_data)};
        case SQL_INTEGER:
            return isUnsigned ? std::int64_t{Load<std::uint32_t>(in_data)} : std::int64_t{Load<std::int32_t>(in_data)};
        case SQL_BIGINT:
            return Load<std::int64_t>(in_data);
        default:
            // Character, decimal and other types end here; they are not parsed.
            ORVEX_THROW_ASSERTION("the cell of SQL type %d holds no integer", static_cast<int>(in_data.GetMetadata()->GetSqlType()));
    }
}

// The type of the target decides the width. Unsigned types serve for signed targets too, since the
// bits are the same: -1 in a SQL_SMALLINT is stored as 0xFFFF and reads back as -1.
void SchemaResultAdapter::WriteInteger(SqlData& io_data, std::int64_t in_value)
{
    switch (io_data.GetMetadata()->GetSqlType())
    {
        case SQL_BIT:
        case SQL_TINYINT:
            Store<std::uint8_t>(io_data, in_value);
            break;
        case SQL_SMALLINT:
            Store<std::uint16_t>(io_data, in_value);
            break;
        case SQL_INTEGER:
            Store<std::uint32_t>(io_data, in_value);
            break;
        case SQL_BIGINT:
            Store<std::int64_t>(io_data, in_value);
            break;
        default:
            ORVEX_THROW_ASSERTION("the cell of SQL type %d takes no integer", static_cast<int>(io_data.GetMetadata()->GetSqlType()));
    }
    // Reached after a successful write; an unsupported type throws first and leaves the NULL state
    // as it was.
    io_data.SetNull(false);
}

void SchemaResultAdapter::WriteBytes(SqlData& io_data, const unsigned char* in_bytes, std::uint32_t in_length)
{
    // A variable-length holder is set to the new length before its buffer is fetched. A
    // fixed-length one keeps its size, so 8 bytes for a 4-byte holder throw, while fewer bytes
    // leave the rest of its buffer untouched.
    if (nullptr == dynamic_cast<SqlFixedLengthTypeBase*>(&io_data))
    {
        io_data.SetLength(in_length);
    }
    else if (io_data.GetLength() < in_length)
    {
        ORVEX_THROW_ASSERTION("a cell of %u bytes does not fit a holder of %u", static_cast<unsigned>(in_length),
            static_cast<unsigned>(io_data.GetLength()));
    }
    // An empty value may come with a null pointer, as it does from
    // ProviderTypesResultAdapter::RetrieveData.
    if (0 != in_length)
    {
        std::memcpy(io_data.GetBuffer(), in_bytes, in_length);
    }
    io_data.SetNull(false);
}

} // namespace DSI
} // namespace Orvex
