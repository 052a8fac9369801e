// The row cache of the storage read path: the current Avro row block as the read-session driver
// writes it, decoded one row per move through avro-c into one cell per column. The session's
// schema is kept compiled for decoding and as JSON for what avro-c does not read (logical types,
// "sqlType", display names, decimal digits). Scalar values stay typed in their cells; records,
// arrays and ranges become the text of the page road's nested values.
#pragma once

#include "DSI/ConvertedStringCursor.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/CVCellMetadata.h"
#include "Source/Utils/CellValues/VCellTextDecoder.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct avro_value;

namespace Orvex {
namespace Support {
class ILogger;
class SqlData;
} // namespace Support
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {
class VAvroDataCell;
class VAvroNumeric;
class VReadOptions;
} // namespace V2
} // namespace HighThroughputAPI
namespace QueryEngine {
namespace V1 {

class VHighThroughputAPIResponseCache
{
public:
    // The column descriptions are kept by reference. A column whose type gives no cell raises
    // VHighThroughputResponseCacheInitException, the INVALID type VHighThroughputApiErrorException.
    VHighThroughputAPIResponseCache(
        Support::ILogger* in_log,
        const std::vector<_CVCellMetadata>& in_columns,
        std::shared_ptr<HighThroughputAPI::V2::VReadOptions> in_readOptions);
    virtual ~VHighThroughputAPIResponseCache();

    VHighThroughputAPIResponseCache(const VHighThroughputAPIResponseCache&) = delete;
    VHighThroughputAPIResponseCache& operator=(const VHighThroughputAPIResponseCache&) = delete;

    // Forgets the block before the driver writes the next one.
    void ResetBlock();

    // The session's schema, once, before the first move: a record of one field per column, in
    // column order. A schema avro-c refuses, one that is not such a record, and a display name
    // other than its column's name raise.
    void SetAvroSchema(const std::string& in_schema);

    // Decodes the next row of the block (from its first row when in_newBlock); false when the
    // block has no row left. A row that does not match the schema raises.
    bool MoveToNextRow(bool in_newBlock);

    // Delivers the value of the current row's column by the column's SQL type (in_cell), from
    // in_offset and at most in_maxSize bytes (-1: all); true when data remains.
    bool RetrieveDataFromCell(std::uint16_t in_column,
                              Support::SqlData* io_data,
                              std::int64_t in_offset,
                              std::int64_t in_maxSize,
                              const _CVCellMetadata& in_cell);

    // "YYYY-MM-DDThh:mm:ss.f...[Z]" as "YYYY-MM-DD hh:mm:ss.f..." with every fraction digit; any
    // other text unchanged.
    static std::string AvroStringToExtendedTimestampHelper(const std::string& in_text);

    // The cell of a column, as the last move left it.
    const HighThroughputAPI::V2::VAvroDataCell& GetCell(std::uint16_t in_column) const { return *m_cells[in_column]; }
    // 1-based index of the current row within the block.
    std::uint64_t GetBlockRowIndex() const { return m_blockRowIndex; }

    // The current block, written by the read-session driver: its bytes belong to the read client's
    // current response and are not copied.
    const char* m_blockData;
    std::uint32_t m_blockSize;
    std::uint32_t m_blockRowCount;
    // Rows decoded since the cache was made, across blocks: a broken stream resumes at this offset.
    std::uint64_t m_rowsRead;

private:
    struct AvroState;
    typedef rapidjson::Writer<rapidjson::StringBuffer> TextWriter;

    // Decodes the current record's fields into the cells.
    void FillNextRow();

    // Refuses a block with bytes left after its counted rows.
    void CheckBlockEnd();

    // Text of nested values. Every value but a range outside a record or an array is a cell
    // ({"v":...}); a record is {"f":[cells]}, an array [cells]; in_type is the JSON schema node of
    // the value's type (a union whose branch the value names, a type object, or a type's name).
    void AvroTypeToString(avro_value& in_value, const VJsonValue* in_type, TextWriter& io_writer);
    void AvroRecordToString(avro_value& in_value, const VJsonValue* in_type, TextWriter& io_writer);
    void AvroArrayToString(avro_value& in_value, const VJsonValue* in_type, TextWriter& io_writer);
    // A range: "[start, end)", a missing bound "UNBOUNDED".
    void AvroRangeToString(avro_value& in_value, const VJsonValue* in_type, std::string& out_text);
    // The text of a scalar (not null), appended.
    void AvroTypeToStringHelper(avro_value& in_value, const VJsonValue* in_type, std::string& io_text);
    // The value a union holds and the schema node of its branch; a record's node in place of its
    // name.
    const VJsonValue* ResolveType(avro_value& io_value, const VJsonValue* in_type) const;
    // Each named record of the schema by its full name, and by its name alone.
    void IndexNamedTypes(const VJsonValue& in_node, const std::string& in_namespace);

    static bool GetLogicalType(const VJsonValue* in_type, std::string& out_logicalType);
    static void GetDecimalPrecisionAndScale(const VJsonValue* in_type, std::int32_t& out_precision, std::int32_t& out_scale);

    Support::ILogger* m_log;
    std::vector<std::unique_ptr<HighThroughputAPI::V2::VAvroDataCell>> m_cells;
    std::uint64_t m_blockRowIndex;
    std::unique_ptr<AvroState> m_avro;
    std::string m_schemaText;
    VJsonDocument m_schemaDocument;
    // A top-level field: its JSON type node, and the Avro type of each branch of its union (its own
    // type alone when it is no union), so that a row's values are read without asking their types.
    struct FieldLayout
    {
        const VJsonValue* m_type = nullptr;
        bool m_isUnion = false;
        std::vector<int> m_branchTypes;
    };
    std::vector<FieldLayout> m_fields;
    const std::vector<_CVCellMetadata>& m_columns;
    std::map<std::string, const VJsonValue*> m_namedTypes;
    std::shared_ptr<HighThroughputAPI::V2::VReadOptions> m_readOptions;
    const bool m_picos;
    // The page road's readers of values, for the texts both roads must give alike.
    VCellTextDecoder m_decoder;
    // One cursor per column for character values read in parts.
    std::vector<std::unique_ptr<DSI::ConvertedStringCursor>> m_cursors;
    // Reused for the texts of nested values and decimals inside them.
    rapidjson::StringBuffer m_textBuffer;
    TextWriter m_writer;
    std::string m_scratch;
    std::unique_ptr<HighThroughputAPI::V2::VAvroNumeric> m_nestedNumeric;
    std::unique_ptr<HighThroughputAPI::V2::VAvroNumeric> m_nestedBigNumeric;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
