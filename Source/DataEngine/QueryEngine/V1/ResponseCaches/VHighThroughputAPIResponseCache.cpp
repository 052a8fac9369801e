/*
 * Decodes blocks of Avro rows with avro-c and hands the current row's values to SQL data buffers.
 * SetAvroSchema has to come first: it builds one reusable row value and a layout for each field.
 * MoveToNextRow then reads a row from the current block, FillNextRow spreads it over the column
 * cells in m_cells, and RetrieveDataFromCell converts a cell to the column's SQL type. Nested
 * records and arrays become JSON text built from "v" and "f" objects. The layouts and the name
 * index point into m_schemaDocument, so they are valid only until the next schema is parsed.
 */
#include "VHighThroughputAPIResponseCache.h"

#include "Source/Core/VantuErrorComponents.h"
#include "DSI/DSITypeUtilities.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/NumberCast.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Source/VantuAPI/Exceptions/VAvroInvalidCVTypeException.h"
#include "Source/VantuAPI/Exceptions/VHighThroughputResponseCacheInitException.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroBigNumeric.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroBool.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroDate.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroDouble.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroLong.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroString.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/VHighThroughputApiErrorException.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/VReadOptions.h"

#include <avro.h>
#include <sql.h>
#include <sqlext.h>

#include <charconv>
#include <cmath>
#include <cstring>

using namespace Orvex::Support;
using namespace Orvex::Vantu::HighThroughputAPI::V2;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V1";
const char* const LOG_CLASS = "VHighThroughputAPIResponseCache";

const char* const AVRO_SCHEMA_KEY_FIELDS = "fields";
const char* const AVRO_SCHEMA_KEY_ITEMS = "items";
const char* const AVRO_SCHEMA_KEY_LOGICALTYPE = "logicalType";
const char* const AVRO_SCHEMA_KEY_NAME = "name";
const char* const AVRO_SCHEMA_KEY_NAMESPACE = "namespace";
const char* const AVRO_SCHEMA_KEY_PRECISION = "precision";
const char* const AVRO_SCHEMA_KEY_SCALE = "scale";
const char* const AVRO_SCHEMA_KEY_TYPE = "type";
const char* const AVRO_SCHEMA_KEY_TYPE_DISPLAYNAME = "displayName";
const char* const AVRO_SCHEMA_SQL_TYPE = "sqlType";
const char* const AVRO_SCHEMA_SQL_TYPE_TIMESTAMP_PICOS = "yondar.sqlType.TIMESTAMP_PICOS";
const char* const AVRO_SCHEMA_TYPE_RANGE = "RANGE";
const char* const AVRO_LOGICAL_DATETIME = "datetime";
const char* const AVRO_LOGICAL_DECIMAL = "decimal";
const char* const AVRO_LOGICAL_TIME_MICROS = "time-micros";
const char* const AVRO_LOGICAL_TIMESTAMP_MICROS = "timestamp-micros";
const char* const UNBOUNDED = "UNBOUNDED";
// Decimal digits of nested NUMERIC values; a schema asking for more gives BIGNUMERIC.
const std::int32_t NUMERIC_PRECISION = 38;

// Accepts a null or non-object node and answers null, so lookups can be chained without checks
// between them. A type given as a bare string, such as "long", likewise has no members.
const VJsonValue* Member(const VJsonValue* in_object, const char* in_name)
{
    if ((nullptr == in_object) || !in_object->IsObject())
    {
        return nullptr;
    }
    const VJsonValue::ConstMemberIterator it = in_object->FindMember(in_name);
    return (it == in_object->MemberEnd()) ? nullptr : &it->value;
}

bool MemberIs(const VJsonValue* in_object, const char* in_name, const char* in_text)
{
    const VJsonValue* value = Member(in_object, in_name);
    return (nullptr != value) && value->IsString() && (0 == std::strcmp(value->GetString(), in_text));
}

// A null node is not a range, so a record whose schema node was not found is written as an
// ordinary record.
bool IsRange(const VJsonValue* in_type)
{
    return MemberIs(in_type, AVRO_SCHEMA_SQL_TYPE, AVRO_SCHEMA_TYPE_RANGE);
}

// avro-c puts the text of a failure in front of the text it holds: each failure starts afresh.
void ClearAvroError()
{
    avro_set_error("%s", "");
}

// The message is copied before the error is cleared, because avro_strerror returns a pointer to
// the library's own buffer, which the clearing overwrites.
[[noreturn]] void ThrowAvroError(const char* in_what)
{
    const std::string text = std::string(in_what) + ": " + avro_strerror();
    ClearAvroError();
    throw VHighThroughputApiErrorException(text);
}

[[noreturn]] void ThrowTypeUnknown()
{
    throw ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VAvroTypeUnknown"));
}

// Turns the avro-c convention, zero for success and an error number otherwise, into an exception.
void Check(int in_result, const char* in_what)
{
    if (0 != in_result)
    {
        ThrowAvroError(in_what);
    }
}

// The text of a FLOAT64 value as the page road gives it: the value's shortest text, written with
// an exponent outside 1e-4 to 1e16 (as the service writes it), then the page road's rewriting.
void DoubleText(const VCellTextDecoder& in_decoder, double in_value, std::string& io_text)
{
    // NaN and the infinities are handled first, since std::to_chars would write them as "nan" and
    // "inf".
    if (std::isnan(in_value))
    {
        io_text += "NaN";
        return;
    }
    if (std::isinf(in_value))
    {
        io_text += (in_value > 0) ? "Infinity" : "-Infinity";
        return;
    }
    char buffer[64];
    std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), in_value, std::chars_format::scientific);
    const char* const e = static_cast<const char*>(std::memchr(buffer, 'e', static_cast<std::size_t>(result.ptr - buffer)));
    const int exponent = (nullptr == e) ? 0 : std::atoi(e + 1);
    // Exponents from -4 to 15 take the fixed form, so 0.0001 is written out in full; with -5 or 16
    // the scientific text made above is kept.
    if ((exponent >= -4) && (exponent < 16))
    {
        result = std::to_chars(buffer, buffer + sizeof(buffer), in_value, std::chars_format::fixed);
    }
    std::string out;
    in_decoder.RestStringToDouble(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), out, true);
    io_text += out;
}

// The kind of a cell, which its column's type decides; another kind is the cell's wrong alternative.
template <typename Kind>
Kind& KindOf(VAvroDataCell& in_cell)
{
    Kind* kind = dynamic_cast<Kind*>(&in_cell);
    if (nullptr == kind)
    {
        throw boost::bad_get();
    }
    return *kind;
}

// Copies exactly sizeof(T) bytes, so T must have the width of the column's SQL type: an eight-byte
// integer stored for a SQL_SMALLINT would run past its two bytes. Callers therefore convert to the
// target type first. Using memcpy also avoids any demand on the buffer's alignment.
template <typename T>
void Store(SqlData* io_data, const T& in_value)
{
    std::memcpy(io_data->GetBuffer(), &in_value, sizeof(T));
}

} // namespace

// Owns the avro-c objects that belong to one schema. They are released together, so replacing the
// whole state also drops the reader, and the next MoveToNextRow creates a new one.
struct VHighThroughputAPIResponseCache::AvroState
{
    avro_schema_t m_schema = nullptr;
    avro_value_iface_t* m_iface = nullptr;
    avro_value_t m_row;
    // Tells whether m_row has been initialised. The struct gives m_row no starting value, so it
    // may be read or released only when this is true.
    bool m_hasRow = false;
    // The row's top-level fields: the record keeps them in place while it is read again and again.
    std::vector<avro_value_t> m_fields;
    avro_reader_t m_reader = nullptr;

    // Releases in the reverse order of creation: the row before the class it was made from, and
    // the class before its schema. The entries of m_fields are borrowed from the row and get no
    // release of their own.
    ~AvroState()
    {
        if (nullptr != m_reader)
        {
            avro_reader_free(m_reader);
        }
        if (m_hasRow)
        {
            avro_value_decref(&m_row);
        }
        if (nullptr != m_iface)
        {
            avro_value_iface_decref(m_iface);
        }
        if (nullptr != m_schema)
        {
            avro_schema_decref(m_schema);
        }
    }
};

// Builds one cell and one text cursor for each column. The initialisers depend on each other:
// m_picos reads the member m_readOptions, because the parameter has been moved from, and m_decoder
// reads m_picos. Members are initialised in the order of their declaration, so the class must
// declare them in that order. Null read options mean no picosecond precision.
VHighThroughputAPIResponseCache::VHighThroughputAPIResponseCache(
    ILogger* in_log,
    const std::vector<_CVCellMetadata>& in_columns,
    std::shared_ptr<VReadOptions> in_readOptions) :
    m_blockData(nullptr),
    m_blockSize(0),
    m_blockRowCount(0),
    m_rowsRead(0),
    m_log(in_log),
    m_blockRowIndex(0),
    m_avro(new AvroState()),
    m_columns(in_columns),
    m_readOptions(std::move(in_readOptions)),
    m_picos(m_readOptions && m_readOptions->GetEnablePicosecondsPrecision()),
    m_decoder(in_log, in_columns, m_picos),
    m_writer(m_textBuffer),
    m_nestedNumeric(new VAvroNumeric(CV_NUMERIC)),
    m_nestedBigNumeric(new VAvroBigNumeric(CV_BIGNUMERIC))
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VHighThroughputAPIResponseCache");
    m_cells.reserve(in_columns.size());
    m_cursors.reserve(in_columns.size());
    for (std::size_t i = 0; i < in_columns.size(); ++i)
    {
        std::unique_ptr<VAvroDataCell> cell;
        try
        {
            // A column type that has no cell is reported as the API's own exception, with the
            // original message.
            cell = VAvroDataCell::BuildDefaultAvroCell(in_columns[i]);
        }
        catch (VantuApiExceptions::VAvroInvalidCVTypeException& e)
        {
            throw VHighThroughputApiErrorException(e.What());
        }
        if (!cell)
        {
            throw VantuApiExceptions::VHighThroughputResponseCacheInitException(
                "VHighThroughputAPIResponseCache", "VHighThroughputApiResponseCache", static_cast<std::uint32_t>(i),
                "Data cell builder returned NULL.");
        }
        // Cells and cursors grow in step, so index i means column i in both lists.
        m_cells.push_back(std::move(cell));
        m_cursors.emplace_back(new DSI::ConvertedStringCursor());
    }
}

VHighThroughputAPIResponseCache::~VHighThroughputAPIResponseCache() = default;

// Forgets the block without freeing its bytes. With a count of zero, the next MoveToNextRow
// reports the end of data, and the null pointer keeps it from running the end-of-block check.
void VHighThroughputAPIResponseCache::ResetBlock()
{
    m_blockData = nullptr;
    m_blockSize = 0;
    m_blockRowCount = 0;
}

// Reads the schema twice: avro-c needs it to decode rows, and the JSON document gives attributes
// such as displayName, sqlType and logicalType. The order matters, because the layouts need both
// the row value and the parsed document, and the decimal scales need the layouts.
void VHighThroughputAPIResponseCache::SetAvroSchema(const std::string& in_schema)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "SetAvroSchema");
    m_schemaText = in_schema;
    ClearAvroError();
    std::unique_ptr<AvroState> state(new AvroState());
    Check(avro_schema_from_json_length(m_schemaText.data(), m_schemaText.size(), &state->m_schema),
          "The read session's Avro schema could not be read");
    if (!is_avro_record(state->m_schema))
    {
        throw VHighThroughputApiErrorException("The read session's Avro schema is not a record.");
    }
    state->m_iface = avro_generic_class_from_schema(state->m_schema);
    // The row is created only if the class was, since the second test is skipped when the first
    // one fails.
    if ((nullptr == state->m_iface) || (0 != avro_generic_value_new(state->m_iface, &state->m_row)))
    {
        ThrowAvroError("The read session's Avro schema could not be read");
    }
    state->m_hasRow = true;
    // The new state takes over only after its row exists; a failure above leaves the former state
    // in place, and the unfinished one frees what it had acquired.
    m_avro = std::move(state);

    // Both containers hold pointers into m_schemaDocument, and parsing replaces its nodes, so they
    // are emptied first.
    m_fields.clear();
    m_namedTypes.clear();
    m_schemaDocument.Parse(m_schemaText.c_str(), m_schemaText.size());
    const VJsonValue* fields = Member(&m_schemaDocument, AVRO_SCHEMA_KEY_FIELDS);
    // A document without a "fields" array counts as zero fields, which then fails the comparison
    // below unless there are no columns either.
    const std::size_t count = (nullptr != fields && fields->IsArray()) ? fields->Size() : 0;
    // Field i is decoded into the cell of column i: the two lists must match.
    if ((count != m_columns.size()) || (count != avro_schema_record_size(m_avro->m_schema)))
    {
        throw VHighThroughputApiErrorException("The read session's schema has " + std::to_string(count) +
                                               " fields for " + std::to_string(m_columns.size()) +
                                               " result columns.");
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        const VJsonValue& field = (*fields)[static_cast<rapidjson::SizeType>(i)];
        const VJsonValue* name = Member(&field, AVRO_SCHEMA_KEY_TYPE_DISPLAYNAME);
        // A field without a displayName is accepted unchecked. If there is one, it must be a
        // string equal to the column's name, which guards against columns in a different order.
        if ((nullptr != name) &&
            (!name->IsString() || (m_columns[i].name != std::string(name->GetString(), name->GetStringLength()))))
        {
            throw ErrorException(DIAG_GENERAL_ERROR, V_ERROR,
                                 orvex_wstring("avro column name does not match job meta data column name."));
        }
        FieldLayout layout;
        layout.m_type = Member(&field, AVRO_SCHEMA_KEY_TYPE);
        // Works out the branch types once, so that FillNextRow needs no schema lookups for each
        // row. A field of type ["null", "long"] gets the list null, int64; a field that is no
        // union gets a single entry, found at index 0.
        const avro_schema_t type = avro_schema_record_field_get_by_index(m_avro->m_schema, static_cast<int>(i));
        layout.m_isUnion = is_avro_union(type);
        const std::size_t branches = layout.m_isUnion ? avro_schema_union_size(type) : 1;
        for (std::size_t b = 0; b < branches; ++b)
        {
            avro_schema_t branch = layout.m_isUnion ? avro_schema_union_branch(type, static_cast<int>(b)) : type;
            // avro-c represents the repeated use of a named type as a link, so links are followed
            // to the definition to get the real type.
            while (is_avro_link(branch))
            {
                branch = avro_schema_link_target(branch);
            }
            layout.m_branchTypes.push_back(static_cast<int>(avro_typeof(branch)));
        }
        avro_value_t value;
        Check(avro_value_get_by_index(&m_avro->m_row, i, &value, nullptr), "The read session's Avro schema could not be read");
        m_avro->m_fields.push_back(value);
        m_fields.push_back(std::move(layout));
    }
    IndexNamedTypes(m_schemaDocument, std::string());

    // The digits of the decimal columns' values come from their schema.
    for (std::size_t i = 0; i < count; ++i)
    {
        // Null for a column whose cell is not numeric; such a column is passed over below.
        VAvroNumeric* numeric = dynamic_cast<VAvroNumeric*>(m_cells[i].get());
        const VJsonValue* type = m_fields[i].m_type;
        if ((nullptr != type) && type->IsArray())
        {
            const VJsonValue* branch = nullptr;
            // In a union the last object branch is taken: for ["null", {"type": "bytes",
            // "logicalType": "decimal"}] that is the second entry. Plain string branches such as
            // "null" carry no attributes.
            for (const VJsonValue& candidate : type->GetArray())
            {
                branch = candidate.IsObject() ? &candidate : branch;
            }
            type = branch;
        }
        if ((nullptr != numeric) && MemberIs(type, AVRO_SCHEMA_KEY_LOGICALTYPE, AVRO_LOGICAL_DECIMAL))
        {
            std::int32_t precision = 0;
            // Starts from the cell's own scale, so a schema that names no scale leaves the cell
            // unchanged. The precision is read along with it but not used here.
            std::int32_t scale = static_cast<std::int32_t>(numeric->GetScale());
            GetDecimalPrecisionAndScale(type, precision, scale);
            numeric->SetScale(static_cast<std::uint32_t>(scale));
        }
    }
}

// Walks the schema and notes where each named record is defined, because Avro spells a record out
// once and afterwards refers to it by name. ResolveType uses the index to get from such a name
// back to the fields.
void VHighThroughputAPIResponseCache::IndexNamedTypes(const VJsonValue& in_node, const std::string& in_namespace)
{
    if (in_node.IsArray())
    {
        for (const VJsonValue& item : in_node.GetArray())
        {
            IndexNamedTypes(item, in_namespace);
        }
        return;
    }
    if (!in_node.IsObject())
    {
        return;
    }
    // Nested types inherit the enclosing namespace unless they bring their own, so the copy is
    // changed here and passed down.
    std::string space = in_namespace;
    const VJsonValue* name = Member(&in_node, AVRO_SCHEMA_KEY_NAME);
    const VJsonValue* fields = Member(&in_node, AVRO_SCHEMA_KEY_FIELDS);
    if ((nullptr != fields) && (nullptr != name) && name->IsString())
    {
        const std::string simple(name->GetString(), name->GetStringLength());
        const VJsonValue* ns = Member(&in_node, AVRO_SCHEMA_KEY_NAMESPACE);
        if (nullptr != ns && ns->IsString())
        {
            space.assign(ns->GetString(), ns->GetStringLength());
        }
        // A dotted name carries its own namespace and overrides the attribute: "a.b.Rec" gives the
        // space "a.b" and the keys "a.b.Rec" and "Rec". The name "Rec" in the space "x" gives
        // "x.Rec" and "Rec".
        const std::string::size_type dot = simple.rfind('.');
        if (std::string::npos != dot)
        {
            space = simple.substr(0, dot);
        }
        const std::string full =
            (std::string::npos != dot) ? simple : (space.empty() ? simple : space + "." + simple);
        // Under the full name a later definition replaces an earlier one, while emplace keeps the
        // first record found under the short name.
        m_namedTypes[full] = &in_node;
        m_namedTypes.emplace(simple.substr((std::string::npos == dot) ? 0 : dot + 1), &in_node);
    }
    // A record's nested types sit in its fields, so the walk goes through them and ends here.
    if (nullptr != fields)
    {
        if (fields->IsArray())
        {
            for (const VJsonValue& field : fields->GetArray())
            {
                const VJsonValue* type = Member(&field, AVRO_SCHEMA_KEY_TYPE);
                if (nullptr != type)
                {
                    IndexNamedTypes(*type, space);
                }
            }
        }
        return;
    }
    const VJsonValue* items = Member(&in_node, AVRO_SCHEMA_KEY_ITEMS);
    if (nullptr != items)
    {
        IndexNamedTypes(*items, space);
    }
    const VJsonValue* type = Member(&in_node, AVRO_SCHEMA_KEY_TYPE);
    // A "type" that is a string is a primitive or a reference and defines nothing; only an object
    // or an array can hold further definitions.
    if ((nullptr != type) && !type->IsString())
    {
        IndexNamedTypes(*type, space);
    }
}

// Steps to the next row of the current block and returns false when the block has no more. Pass
// true after supplying new block data, because otherwise an existing reader goes on in the old
// source. The row just decoded replaces the previous one in the cells.
bool VHighThroughputAPIResponseCache::MoveToNextRow(bool in_newBlock)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow");
    if ((nullptr == m_avro->m_reader) || in_newBlock)
    {
        INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow", "Create New Avro Parser");
        if (nullptr == m_avro->m_reader)
        {
            m_avro->m_reader = avro_reader_memory(m_blockData, static_cast<int64_t>(m_blockSize));
        }
        else
        {
            // An existing reader is pointed at the new block instead of being allocated again.
            avro_reader_memory_set_source(m_avro->m_reader, m_blockData, static_cast<int64_t>(m_blockSize));
        }
        // The index counts rows from 1: in a block of two rows the calls see 1 and 2, and the
        // third call sees 3 and returns false.
        m_blockRowIndex = 1;
    }
    else
    {
        ++m_blockRowIndex;
    }
    if (m_blockRowIndex > m_blockRowCount)
    {
        // Runs only on the first step past the last row, when the reader stands directly behind
        // it; further calls have a higher index and skip the check. A block that claims zero rows
        // is checked on its first call. The cast makes the addition 64 bits wide.
        if ((nullptr != m_blockData) && (m_blockRowIndex == static_cast<std::uint64_t>(m_blockRowCount) + 1))
        {
            CheckBlockEnd();
        }
        INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow", "Out Of Data");
        return false;
    }
    // Without a schema m_row is uninitialised and must not be handed to the decoder.
    if (!m_avro->m_hasRow)
    {
        throw VHighThroughputApiErrorException("A row block arrived before the read session's schema.");
    }
    Check(avro_value_read(m_avro->m_reader, &m_avro->m_row), "The Avro row could not be decoded");
    FillNextRow();
    // Counts rows across blocks and rises only after the cells are filled. RetrieveDataFromCell
    // uses it to tell one row's text from the next.
    ++m_rowsRead;
    return true;
}

void VHighThroughputAPIResponseCache::CheckBlockEnd()
{
    // The counted rows take up the whole block: bytes after them are rows that the count left out.
    char next = 0;
    // At a proper end of the block this one-byte read fails. That is the expected outcome, so the
    // error text it may leave is cleared before it can show up in a later message.
    const bool more = (0 == avro_read(m_avro->m_reader, &next, 1));
    ClearAvroError();
    if (more)
    {
        throw VHighThroughputApiErrorException("The row block holds more than its " +
                                               std::to_string(m_blockRowCount) + " rows.");
    }
}

// Moves the decoded row into the cells, one field for each column. The Avro type found in the data
// picks the setter, and RetrieveDataFromCell later checks that the cell's kind suits the SQL type.
void VHighThroughputAPIResponseCache::FillNextRow()
{
    const std::size_t count = m_fields.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const FieldLayout& layout = m_fields[i];
        // A copy of the handle, not of the data: pointing it at a union branch below leaves the
        // stored field ready for the next row.
        avro_value_t field = m_avro->m_fields[i];
        int branch = 0;
        if (layout.m_isUnion)
        {
            Check(avro_value_get_discriminant(&field, &branch), "The Avro row could not be decoded");
            // The branch number comes from the row data, so it is checked before it is used as an
            // index.
            if ((branch < 0) || (static_cast<std::size_t>(branch) >= layout.m_branchTypes.size()))
            {
                throw VHighThroughputApiErrorException("The Avro row could not be decoded: no union branch " +
                                                       std::to_string(branch));
            }
        }
        const int avroType = layout.m_branchTypes[static_cast<std::size_t>(branch)];
        // A null branch has no content to fetch, so the field stays on the union and only the type
        // is used.
        if (layout.m_isUnion && (AVRO_NULL != avroType))
        {
            avro_value_t value;
            Check(avro_value_get_current_branch(&field, &value), "The Avro row could not be decoded");
            field = value;
        }
        VAvroDataCell& cell = *m_cells[i];
        // Cells are reused from row to row, so a null left by the previous row is taken back
        // before the new value arrives; the AVRO_NULL case sets it again.
        cell.SetNull(false);
        switch (avroType)
        {
            case AVRO_STRING:
            {
                const char* text = nullptr;
                std::size_t size = 0;
                // avro-c reports 4 for the text "abc", so one is taken off; a size of 0 is kept at
                // 0, as subtracting would wrap around.
                avro_value_get_string(&field, &text, &size);
                // The size counts the terminator.
                size = (size > 0) ? size - 1 : 0;
                if ((CV_TIMESTAMP_PICOS == m_columns[i].cvType.GetValue()) && m_picos)
                {
                    cell.SetData(AvroStringToExtendedTimestampHelper(std::string(text, size)));
                }
                else
                {
                    cell.SetText(text, size);
                }
                break;
            }
            case AVRO_BYTES:
            {
                const void* bytes = nullptr;
                std::size_t size = 0;
                avro_value_get_bytes(&field, &bytes, &size);
                cell.SetBytes(static_cast<const unsigned char*>(bytes), size);
                break;
            }
            case AVRO_INT32:
            {
                std::int32_t value = 0;
                avro_value_get_int(&field, &value);
                cell.SetData(value);
                break;
            }
            case AVRO_INT64:
            {
                int64_t value = 0;
                avro_value_get_long(&field, &value);
                cell.SetData(static_cast<std::int64_t>(value));
                break;
            }
            case AVRO_DOUBLE:
            {
                double value = 0;
                avro_value_get_double(&field, &value);
                cell.SetData(value);
                break;
            }
            case AVRO_BOOLEAN:
            {
                int value = 0;
                avro_value_get_boolean(&field, &value);
                cell.SetData(0 != value);
                break;
            }
            case AVRO_NULL:
                cell.SetNull(true);
                break;
            case AVRO_RECORD:
            case AVRO_ARRAY:
            {
                // The schema node of the value: the union's branch, a record's definition for its name.
                const VJsonValue* type = layout.m_type;
                // The position in the JSON array is the same as the Avro branch number. If the
                // node is missing or too short, the value is still written, but without its schema
                // attributes.
                if (layout.m_isUnion)
                {
                    type = ((nullptr != type) && type->IsArray() &&
                            (static_cast<rapidjson::SizeType>(branch) < type->Size()))
                               ? &(*type)[static_cast<rapidjson::SizeType>(branch)]
                               : nullptr;
                }
                // The union has already been opened above, so this call only replaces a record's
                // name by its definition.
                type = ResolveType(field, type);
                if (IsRange(type))
                {
                    // A range column is its text alone, without a cell around it.
                    std::string text;
                    AvroRangeToString(field, type, text);
                    cell.SetData(std::move(text));
                }
                else
                {
                    // The buffer and writer are shared by the nested columns. Clearing the buffer
                    // is not enough: a rapidjson writer remembers that it has finished a document
                    // and needs Reset before it starts another.
                    m_textBuffer.Clear();
                    m_writer.Reset(m_textBuffer);
                    // An array of the integers 1 and 2 becomes {"v":[{"v":"1"},{"v":"2"}]}.
                    AvroTypeToString(field, type, m_writer);
                    cell.SetText(m_textBuffer.GetString(), m_textBuffer.GetSize());
                }
                break;
            }
            default:
                ThrowTypeUnknown();
        }
    }
}

// Opens a union and finds the schema node that belongs to its content. The caller's handle is
// changed to the branch value, so a caller that still needs the union must pass a copy. One step
// is enough, because Avro does not allow a union directly inside a union. The result is null when
// no node is known.
const VJsonValue* VHighThroughputAPIResponseCache::ResolveType(avro_value& io_value, const VJsonValue* in_type) const
{
    const VJsonValue* type = in_type;
    if (AVRO_UNION == avro_value_get_type(&io_value))
    {
        int branch = -1;
        avro_value_t value;
        Check(avro_value_get_discriminant(&io_value, &branch), "The Avro row could not be decoded");
        Check(avro_value_get_current_branch(&io_value, &value), "The Avro row could not be decoded");
        io_value = value;
        type = ((nullptr != type) && type->IsArray() && (branch >= 0) &&
                (static_cast<rapidjson::SizeType>(branch) < type->Size()))
                   ? &(*type)[static_cast<rapidjson::SizeType>(branch)]
                   : nullptr;
    }
    // Only records need the lookup. Another string node, such as "long", is returned as it is and
    // simply has no attributes.
    if ((nullptr != type) && type->IsString() && (AVRO_RECORD == avro_value_get_type(&io_value)))
    {
        // A record named again after its definition.
        const avro_schema_t schema = avro_value_get_schema(&io_value);
        const char* const name = avro_schema_name(schema);
        const char* const space = avro_schema_namespace(schema);
        std::map<std::string, const VJsonValue*>::const_iterator found = m_namedTypes.end();
        // The qualified name is tried first, because two namespaces may use the same short name;
        // the short name is the fallback.
        if ((nullptr != space) && ('\0' != *space))
        {
            found = m_namedTypes.find(std::string(space) + "." + name);
        }
        if (found == m_namedTypes.end())
        {
            found = m_namedTypes.find(name);
        }
        type = (found == m_namedTypes.end()) ? nullptr : found->second;
    }
    return type;
}

// Writes one value as an object with the single key "v" and calls itself through the record and
// array writers for nested content. A null becomes {"v":null}.
void VHighThroughputAPIResponseCache::AvroTypeToString(avro_value& in_value, const VJsonValue* in_type, TextWriter& io_writer)
{
    // Works on a copy, since ResolveType would otherwise move the caller's handle into the union
    // branch.
    avro_value_t value = in_value;
    const VJsonValue* const type = ResolveType(value, in_type);
    io_writer.StartObject();
    io_writer.Key("v", 1);
    switch (avro_value_get_type(&value))
    {
        case AVRO_NULL:
            io_writer.Null();
            break;
        case AVRO_RECORD:
            if (IsRange(type))
            {
                // A range inside a record or an array is the quoted text of the range.
                std::string text;
                AvroRangeToString(value, type, text);
                io_writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
            }
            else
            {
                AvroRecordToString(value, type, io_writer);
            }
            break;
        case AVRO_ARRAY:
            AvroArrayToString(value, type, io_writer);
            break;
        default:
            // m_scratch is shared by all levels of the recursion. That works because it is filled
            // and written out here with no nested call to this method in between.
            m_scratch.clear();
            AvroTypeToStringHelper(value, type, m_scratch);
            // Scalars are written as JSON strings, numbers and booleans too: 5 becomes {"v":"5"}
            // and true becomes {"v":"1"}.
            io_writer.String(m_scratch.data(), static_cast<rapidjson::SizeType>(m_scratch.size()));
            break;
    }
    io_writer.EndObject();
}

// Writes the fields by position under the key "f", without their names: a record holding 1 and
// null becomes {"f":[{"v":"1"},{"v":null}]}. The reader of the text has to know the order of the
// fields.
void VHighThroughputAPIResponseCache::AvroRecordToString(avro_value& in_value, const VJsonValue* in_type, TextWriter& io_writer)
{
    const VJsonValue* fields = Member(in_type, AVRO_SCHEMA_KEY_FIELDS);
    // The number of fields with a schema node. Fields beyond it are still written, but with a null
    // type their logical type is lost, so a time would appear as its plain integer.
    const rapidjson::SizeType known = ((nullptr != fields) && fields->IsArray()) ? fields->Size() : 0;
    std::size_t count = 0;
    Check(avro_value_get_size(&in_value, &count), "The Avro row could not be decoded");
    io_writer.StartObject();
    io_writer.Key("f", 1);
    io_writer.StartArray();
    for (std::size_t i = 0; i < count; ++i)
    {
        avro_value_t field;
        Check(avro_value_get_by_index(&in_value, i, &field, nullptr), "The Avro row could not be decoded");
        const VJsonValue* type =
            (i < known) ? Member(&(*fields)[static_cast<rapidjson::SizeType>(i)], AVRO_SCHEMA_KEY_TYPE) : nullptr;
        AvroTypeToString(field, type, io_writer);
    }
    io_writer.EndArray();
    io_writer.EndObject();
}

// The items share one schema node, and each item resolves its own union branch from it. An empty
// array is written as [].
void VHighThroughputAPIResponseCache::AvroArrayToString(avro_value& in_value, const VJsonValue* in_type, TextWriter& io_writer)
{
    const VJsonValue* items = Member(in_type, AVRO_SCHEMA_KEY_ITEMS);
    std::size_t count = 0;
    Check(avro_value_get_size(&in_value, &count), "The Avro row could not be decoded");
    io_writer.StartArray();
    for (std::size_t i = 0; i < count; ++i)
    {
        avro_value_t item;
        Check(avro_value_get_by_index(&in_value, i, &item, nullptr), "The Avro row could not be decoded");
        AvroTypeToString(item, items, io_writer);
    }
    io_writer.EndArray();
}

// Appends the range in half-open notation, so out_text keeps whatever it held before. A date range
// from 2024-01-01 without an end gives [2024-01-01, UNBOUNDED).
void VHighThroughputAPIResponseCache::AvroRangeToString(avro_value& in_value, const VJsonValue* in_type, std::string& out_text)
{
    const VJsonValue* fields = Member(in_type, AVRO_SCHEMA_KEY_FIELDS);
    const rapidjson::SizeType known = ((nullptr != fields) && fields->IsArray()) ? fields->Size() : 0;
    std::size_t count = 0;
    Check(avro_value_get_size(&in_value, &count), "The Avro row could not be decoded");
    out_text += '[';
    for (std::size_t i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            out_text += ", ";
        }
        avro_value_t bound;
        Check(avro_value_get_by_index(&in_value, i, &bound, nullptr), "The Avro row could not be decoded");
        // The bound is opened in place here, so the null test that follows sees the branch value
        // and not the union around it.
        const VJsonValue* type = ResolveType(
            bound, (i < known) ? Member(&(*fields)[static_cast<rapidjson::SizeType>(i)], AVRO_SCHEMA_KEY_TYPE) : nullptr);
        if (AVRO_NULL == avro_value_get_type(&bound))
        {
            out_text += UNBOUNDED;
        }
        else
        {
            AvroTypeToStringHelper(bound, type, out_text);
        }
    }
    out_text += ')';
}

// Appends the text of a scalar to io_text. The value must already have been through ResolveType: a
// union, record or array ends in the default case and throws. A null in_type is allowed and gives
// the plain form of the value.
void VHighThroughputAPIResponseCache::AvroTypeToStringHelper(avro_value& in_value, const VJsonValue* in_type, std::string& io_text)
{
    switch (avro_value_get_type(&in_value))
    {
        case AVRO_STRING:
        {
            const char* text = nullptr;
            std::size_t size = 0;
            avro_value_get_string(&in_value, &text, &size);
            const std::string_view value(text, (size > 0) ? size - 1 : 0);
            std::string logical;
            // The picosecond type is recognised by its sqlType attribute and tested before the
            // logical type; with m_picos off, such text goes on to the tests below.
            if (m_picos && MemberIs(in_type, AVRO_SCHEMA_SQL_TYPE, AVRO_SCHEMA_SQL_TYPE_TIMESTAMP_PICOS))
            {
                io_text += AvroStringToExtendedTimestampHelper(std::string(value));
            }
            else if (GetLogicalType(in_type, logical) && (AVRO_LOGICAL_DATETIME == logical))
            {
                // The text goes through a timestamp object so that it is formatted by the same
                // ToString call as the timestamps held as integers.
                TDWTimestamp stamp;
                VCellTextDecoder::RestStringToDatetime(value, stamp);
                io_text += stamp.ToString(6, true);
            }
            else
            {
                io_text.append(value.data(), value.size());
            }
            return;
        }
        case AVRO_BYTES:
        {
            const void* bytes = nullptr;
            std::size_t size = 0;
            avro_value_get_bytes(&in_value, &bytes, &size);
            std::string logical;
            if (GetLogicalType(in_type, logical) && (AVRO_LOGICAL_DECIMAL == logical))
            {
                // These stand for a schema that gives no digits: the precision selects NUMERIC,
                // and -1 marks the scale as unknown. Precision 77 with scale 38 selects the
                // BIGNUMERIC cell with scale 38; precision 38 without a scale takes
                // VAvroNumeric::s_scale.
                std::int32_t precision = NUMERIC_PRECISION;
                std::int32_t scale = -1;
                GetDecimalPrecisionAndScale(in_type, precision, scale);
                // The two helper cells are reused for nested decimals, so both the bytes and the
                // scale have to be set for each value, or those of the previous one would remain.
                VAvroNumeric& number = (precision <= NUMERIC_PRECISION) ? *m_nestedNumeric : *m_nestedBigNumeric;
                number.SetBytes(static_cast<const unsigned char*>(bytes), size);
                number.SetScale((scale >= 0) ? static_cast<std::uint32_t>(scale)
                                             : ((precision <= NUMERIC_PRECISION) ? VAvroNumeric::s_scale
                                                                                 : VAvroBigNumeric::s_scale));
                TDWExactNumericType value;
                number.ConvertToTDWExactNumeric(value);
                io_text += value.ToString(true);
            }
            else
            {
                // Bytes without the decimal logical type are binary data and are written as
                // hexadecimal text.
                VAvroBytes(CV_BYTES, VAvroDataCell::Bytes(static_cast<const unsigned char*>(bytes),
                                                          static_cast<const unsigned char*>(bytes) + size))
                    .ConvertToHexString(io_text);
            }
            return;
        }
        case AVRO_INT32:
        {
            // A nested 32-bit integer is taken as a day count and written as a date, without a
            // look at the logical type.
            std::int32_t days = 0;
            avro_value_get_int(&in_value, &days);
            TDWDate date;
            VAvroDate(CV_DATE, days).ConvertToTDWDate(date);
            io_text += date.ToString();
            return;
        }
        case AVRO_INT64:
        {
            int64_t number = 0;
            avro_value_get_long(&in_value, &number);
            const VAvroLong cell(CV_INT64, static_cast<std::int64_t>(number));
            std::string logical;
            // The result can be ignored: when there is no logical type the string stays empty,
            // matches neither name and the value is written as a plain integer.
            GetLogicalType(in_type, logical);
            if (AVRO_LOGICAL_TIME_MICROS == logical)
            {
                TDWTime time;
                cell.ConvertToTDWTime(time);
                io_text += time.ToString(6, true);
            }
            else if (AVRO_LOGICAL_TIMESTAMP_MICROS == logical)
            {
                TDWTimestamp stamp;
                cell.ConvertToTDWTimestamp(stamp);
                io_text += stamp.ToString(6, true);
            }
            else
            {
                io_text += NumberConverter::ConvertInt64ToString(static_cast<std::int64_t>(number));
            }
            return;
        }
        case AVRO_DOUBLE:
        {
            double number = 0;
            avro_value_get_double(&in_value, &number);
            DoubleText(m_decoder, number, io_text);
            return;
        }
        case AVRO_BOOLEAN:
        {
            int flag = 0;
            avro_value_get_boolean(&in_value, &flag);
            io_text += (0 != flag) ? "1" : "0";
            return;
        }
        default:
            // Float, enum, map and fixed values have no text of the page road.
            ThrowTypeUnknown();
    }
}

// Leaves out_logicalType untouched when it returns false, so the caller's starting value remains.
bool VHighThroughputAPIResponseCache::GetLogicalType(const VJsonValue* in_type, std::string& out_logicalType)
{
    const VJsonValue* logical = Member(in_type, AVRO_SCHEMA_KEY_LOGICALTYPE);
    if ((nullptr == logical) || !logical->IsString())
    {
        return false;
    }
    out_logicalType.assign(logical->GetString(), logical->GetStringLength());
    return true;
}

// Sets each output only if the schema gives it as an integer. Callers must put their defaults in
// beforehand, as a missing value changes nothing.
void VHighThroughputAPIResponseCache::GetDecimalPrecisionAndScale(const VJsonValue* in_type,
                                                                   std::int32_t& out_precision,
                                                                   std::int32_t& out_scale)
{
    const VJsonValue* precision = Member(in_type, AVRO_SCHEMA_KEY_PRECISION);
    const VJsonValue* scale = Member(in_type, AVRO_SCHEMA_KEY_SCALE);
    if ((nullptr != precision) && precision->IsInt())
    {
        out_precision = precision->GetInt();
    }
    if ((nullptr != scale) && scale->IsInt())
    {
        out_scale = scale->GetInt();
    }
}

// Replaces the T by a space and drops a closing Z, keeping every fractional digit:
// 2024-01-02T03:04:05.123456789012Z becomes 2024-01-02 03:04:05.123456789012. Text of another
// shape is returned unchanged, for example 2024-01-02T03:04:05Z, which has no point at index 19.
// The length test comes first so that the indexed characters exist.
std::string VHighThroughputAPIResponseCache::AvroStringToExtendedTimestampHelper(const std::string& in_text)
{
    if ((in_text.size() < 20) || ('-' != in_text[4]) || ('-' != in_text[7]) || ('T' != in_text[10]) ||
        (':' != in_text[13]) || (':' != in_text[16]) || ('.' != in_text[19]))
    {
        return in_text;
    }
    std::string out = in_text;
    out[10] = ' ';
    if (!out.empty() && ('Z' == out.back()))
    {
        out.pop_back();
    }
    return out;
}

// Converts the current row's cell into io_data, with in_cell.sqlType choosing the target. Null
// cells and fixed-size types return false; for text and binary data the result is that of the
// output routine, which also takes the offset and size for reading in parts. KindOf throws if the
// cell is not of the kind that the SQL type needs.
bool VHighThroughputAPIResponseCache::RetrieveDataFromCell(std::uint16_t in_column,
                                                           SqlData* io_data,
                                                           std::int64_t in_offset,
                                                           std::int64_t in_maxSize,
                                                           const _CVCellMetadata& in_cell)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "RetrieveDataFromCell");
    VAvroDataCell& cell = *m_cells[in_column];
    if (cell.IsNull())
    {
        io_data->SetNull(true);
        return false;
    }
    io_data->SetNull(false);
    const std::int32_t offset = ORVEX_NUMBER_CAST(std::int32_t, in_offset);
    const std::int32_t maxSize = ORVEX_NUMBER_CAST(std::int32_t, in_maxSize);
    switch (in_cell.sqlType)
    {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_LONGVARCHAR:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR:
        {
            const std::string& text = KindOf<VAvroString>(cell).GetData();
            // The text stays in place while the row is current: a wide value read in parts goes
            // on converting where the last part ended.
            DSI::ConvertedStringCursor& cursor = *m_cursors[in_column];
            // m_rowsRead identifies the row because it keeps rising across blocks, whereas
            // m_blockRowIndex starts at 1 again and could make two rows look the same.
            cursor.SetCell(m_rowsRead, in_column);
            return DSI::DSITypeUtilities::OutputConvertedStringData(text.data(), static_cast<std::uint32_t>(text.size()),
                                                                   ENC_UTF8, io_data, offset, maxSize, cursor);
        }
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
        {
            // The data pointer of an empty vector may be null, so an empty value passes the
            // address of this byte with a size of zero.
            static const unsigned char s_empty = 0;
            const VAvroDataCell::Bytes& bytes = KindOf<VAvroBytes>(cell).GetData();
            return DSI::DSITypeUtilities::OutputVarBinaryData(bytes.empty() ? &s_empty : bytes.data(),
                                                             static_cast<std::uint32_t>(bytes.size()), io_data, offset,
                                                             maxSize);
        }
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            // The cast also accepts the BIGNUMERIC cell, which is a kind of VAvroNumeric. The
            // result is written in place, so the buffer must already hold a TDWExactNumericType.
            KindOf<VAvroNumeric>(cell).ConvertToTDWExactNumeric(*reinterpret_cast<TDWExactNumericType*>(io_data->GetBuffer()));
            return false;
        case SQL_BIGINT:
            Store(io_data, KindOf<VAvroLong>(cell).GetData());
            return false;
        // The column descriptions give integers SQL_BIGINT; a narrower column gets the value in its
        // own width when it fits.
        case SQL_INTEGER:
            Store(io_data, ORVEX_NUMBER_CAST(std::int32_t, KindOf<VAvroLong>(cell).GetData()));
            return false;
        case SQL_SMALLINT:
            Store(io_data, ORVEX_NUMBER_CAST(std::int16_t, KindOf<VAvroLong>(cell).GetData()));
            return false;
        case SQL_TINYINT:
            Store(io_data, ORVEX_NUMBER_CAST(std::int8_t, KindOf<VAvroLong>(cell).GetData()));
            return false;
        case SQL_DOUBLE:
            Store(io_data, KindOf<VAvroDouble>(cell).GetData());
            return false;
        case SQL_BIT:
            // A bit column takes one byte holding 0 or 1, so the bool is turned into that form
            // instead of being copied as it is.
            Store(io_data, static_cast<unsigned char>(KindOf<VAvroBool>(cell).GetData() ? 1 : 0));
            return false;
        case SQL_TYPE_DATE:
        case SQL_DATE:
            KindOf<VAvroDate>(cell).ConvertToTDWDate(*reinterpret_cast<TDWDate*>(io_data->GetBuffer()));
            return false;
        case SQL_TYPE_TIME:
        case SQL_TIME:
            // Times arrive as a 64-bit integer, which is why the cell is a VAvroLong and not a
            // text cell.
            KindOf<VAvroLong>(cell).ConvertToTDWTime(*reinterpret_cast<TDWTime*>(io_data->GetBuffer()));
            return false;
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIMESTAMP:
        {
            TDWTimestamp& stamp = *reinterpret_cast<TDWTimestamp*>(io_data->GetBuffer());
            // A CV_TIMESTAMP column holds an integer, while the other types shown as SQL
            // timestamps hold text; the column's own type has to decide, since the SQL type is the
            // same.
            if (CV_TIMESTAMP == in_cell.cvType.GetValue())
            {
                KindOf<VAvroLong>(cell).ConvertToTDWTimestamp(stamp);
            }
            else
            {
                // Starts from a default timestamp, so nothing of the buffer's earlier content can
                // remain in a part that the conversion does not set.
                stamp = TDWTimestamp();
                KindOf<VAvroString>(cell).ConvertToTDWTimestamp(stamp);
            }
            return false;
        }
        default:
        {
            // The metadata may be null; the message then carries an empty type name.
            const SqlTypeMetadata* type = io_data->GetMetadata();
            throw ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VUnknownType"),
                                 std::vector<orvex_wstring>{type ? type->GetLocalTypeName() : orvex_wstring()});
        }
    }
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
