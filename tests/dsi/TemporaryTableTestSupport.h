// Helpers of the temporary-table tests: columns of given SQL types, value holders for them, and
// the bytes a holder delivered.
#pragma once

#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/DSIResultSetColumns.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace TemporaryTableTest {

struct ColumnDef
{
    std::int16_t m_sqlType;
    // Octet length of character and binary columns; 0 keeps the type's own.
    std::uint64_t m_length = 0;
    std::string m_name = "c";
    bool m_isUnsigned = false;
};

// Makes columns and holders; outlives what it made.
class Types
{
public:
    Orvex::Support::AutoPtr<Orvex::Support::SqlTypeMetadata> Type(const ColumnDef& in_def,
        Orvex::Support::TDWBufferOwnership in_ownership = Orvex::Support::TDW_BUFFER_OWNED)
    {
        Orvex::Support::AutoPtr<Orvex::Support::SqlTypeMetadata> type =
            m_factory.CreateNewSqlTypeMetadata(in_def.m_sqlType, in_def.m_isUnsigned, in_ownership);
        if (0 != in_def.m_length)
        {
            type->SetLength(in_def.m_length);
            type->SetOctetLength(in_def.m_length);
        }
        return type;
    }

    Orvex::Support::AutoPtr<Orvex::DSI::IColumn> Column(const ColumnDef& in_def)
    {
        Orvex::Support::AutoPtr<Orvex::DSI::DSIColumnMetadata> metadata(new Orvex::DSI::DSIColumnMetadata());
        metadata->m_name = Orvex::Support::orvex_wstring(in_def.m_name);
        metadata->m_catalogName = Orvex::Support::orvex_wstring();
        metadata->m_schemaName = Orvex::Support::orvex_wstring();
        metadata->m_tableName = Orvex::Support::orvex_wstring("t");
        return Orvex::Support::AutoPtr<Orvex::DSI::IColumn>(new Orvex::DSI::DSIResultSetColumn(Type(in_def), std::move(metadata)));
    }

    Orvex::Support::AutoPtr<Orvex::DSI::DSIResultSetColumns> Columns(const std::vector<ColumnDef>& in_defs)
    {
        Orvex::Support::AutoPtr<Orvex::DSI::DSIResultSetColumns> columns(new Orvex::DSI::DSIResultSetColumns(true));
        for (const ColumnDef& def : in_defs)
        {
            columns->AddColumn(Column(def));
        }
        return columns;
    }

    // A holder of the column's type; an attached one refers to the memory it is given.
    Orvex::Support::AutoPtr<Orvex::Support::SqlData> Holder(const ColumnDef& in_def,
        Orvex::Support::TDWBufferOwnership in_ownership = Orvex::Support::TDW_BUFFER_OWNED)
    {
        m_holderTypes.push_back(Type(in_def, in_ownership));
        return m_dataFactory.CreateNewSqlData(*m_holderTypes.back());
    }

    Orvex::Support::SqlTypeMetadataFactory& Factory() { return m_factory; }

private:
    Orvex::Support::SqlDataTypeUtilities m_utilities;
    Orvex::Support::SqlTypeMetadataFactory m_factory{&m_utilities};
    Orvex::Support::SqlDataFactory m_dataFactory;
    std::vector<Orvex::Support::AutoPtr<Orvex::Support::SqlTypeMetadata>> m_holderTypes;
};

// What a holder holds: nothing for NULL, else its bytes.
inline std::optional<std::string> HeldBytes(Orvex::Support::SqlData& in_data)
{
    if (in_data.IsNull())
    {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(in_data.GetBuffer()), in_data.GetLength());
}

// Puts bytes (or NULL) into a holder; a fixed-length holder takes exactly its own size.
inline void Put(Orvex::Support::SqlData& io_data, const std::optional<std::string>& in_value)
{
    io_data.SetNull(!in_value);
    if (in_value)
    {
        io_data.SetLength(static_cast<std::uint32_t>(in_value->size()));
        if (!in_value->empty())
        {
            std::memcpy(io_data.GetBuffer(), in_value->data(), in_value->size());
        }
    }
}

} // namespace TemporaryTableTest
