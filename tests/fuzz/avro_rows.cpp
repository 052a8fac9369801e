// The storage read path's row cache over Avro blocks against the schemas the service writes: every
// row of the block decoded through avro-c into the cells, and every column delivered by its SQL
// type. The first byte picks the schema (bit 0) and picosecond timestamps (bit 4), the second the
// block's row count (0 to 7); the rest is the block.
#include "Source/DataEngine/QueryEngine/V1/ResponseCaches/VHighThroughputAPIResponseCache.h"
#include "Source/Utils/ColumnHelper/VColumnHelper.h"
#include "Support/ErrorException.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/orvex_wstring.h"
#include "Source/Utils/Factories/VSqlDataFactory.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/VReadOptions.h"

#include <avro.h>
#include <boost/variant/get.hpp>
#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu;

namespace {

// Values that claim more bytes than a block can hold make avro-c ask for them before it reads
// them: such an allocation is refused (avro-c then reports the failure) rather than counted as
// the harness running out of memory.
const std::size_t MOST_BYTES = 1 << 20;

// avro-c's allocations not yet given back. When the read of a string or bytes value runs past the
// end of the block, avro-c leaves the buffer it took for the value unfreed: what is left once the
// cache is gone after a refused input is given back here, so that a leak the fuzzer reports is
// one of an input the cache read to its end.
std::unordered_set<void*>& Live()
{
    static std::unordered_set<void*> s_live;
    return s_live;
}

void* Allocate(void*, void* in_pointer, std::size_t, std::size_t in_size)
{
    if (0 == in_size)
    {
        Live().erase(in_pointer);
        std::free(in_pointer);
        return nullptr;
    }
    if (in_size > MOST_BYTES)
    {
        return nullptr;
    }
    void* const out = std::realloc(in_pointer, in_size);
    if (nullptr != out)
    {
        Live().erase(in_pointer);
        Live().insert(out);
    }
    return out;
}

struct Column
{
    const char* m_name;
    std::int16_t m_sqlType;
    const char* m_type;
};

struct Schema
{
    const char* m_text;
    std::vector<Column> m_columns;
};

const Schema SCHEMAS[] = {
    // Every column type, as the service writes a result of them.
    {R"({"type":"record","name":"Root","namespace":"root","fields":[
{"name":"c_bool","type":["null","boolean"],"displayName":"c_bool"},
{"name":"c_int","type":["null","long"],"displayName":"c_int"},
{"name":"c_float","type":["null","double"],"displayName":"c_float"},
{"name":"c_numeric","type":["null",{"type":"bytes","logicalType":"decimal","precision":38,"scale":9}]},
{"name":"c_bignumeric","type":["null",{"type":"bytes","logicalType":"decimal","precision":77,"scale":38}]},
{"name":"c_string","type":["null","string"]},
{"name":"c_bytes","type":["null","bytes"]},
{"name":"c_date","type":["null",{"type":"int","logicalType":"date"}]},
{"name":"c_time","type":["null",{"type":"long","logicalType":"time-micros"}]},
{"name":"c_datetime","type":["null",{"type":"string","logicalType":"datetime"}]},
{"name":"c_timestamp","type":["null",{"type":"long","logicalType":"timestamp-micros"}]},
{"name":"c_geography","type":["null",{"type":"string","sqlType":"GEOGRAPHY"}]},
{"name":"c_json","type":["null",{"type":"string","sqlType":"JSON"}]},
{"name":"c_interval","type":["null",{"type":"string","sqlType":"INTERVAL"}]},
{"name":"c_array","type":{"type":"array","items":"long"}},
{"name":"c_struct","type":["null",{"type":"record","name":"c_struct","namespace":"root","fields":[
  {"name":"a","type":["null","long"]},{"name":"b","type":["null","string"]}]}]},
{"name":"c_range","type":["null",{"type":"record","name":"c_range","namespace":"root","sqlType":"RANGE","fields":[
  {"name":"start","type":["null",{"type":"int","logicalType":"date"}]},
  {"name":"end","type":["null",{"type":"int","logicalType":"date"}]}]}]},
{"name":"c_timestamp_picos","type":["null",{"type":"string","sqlType":"yondar.sqlType.TIMESTAMP_PICOS"}]}]})",
     {{"c_bool", SQL_BIT, "BOOL"}, {"c_int", SQL_BIGINT, "INT64"}, {"c_float", SQL_DOUBLE, "FLOAT64"},
      {"c_numeric", SQL_NUMERIC, "NUMERIC"}, {"c_bignumeric", SQL_NUMERIC, "BIGNUMERIC"},
      {"c_string", SQL_VARCHAR, "STRING"}, {"c_bytes", SQL_VARBINARY, "BYTES"}, {"c_date", SQL_TYPE_DATE, "DATE"},
      {"c_time", SQL_TYPE_TIME, "TIME"}, {"c_datetime", SQL_TYPE_TIMESTAMP, "DATETIME"},
      {"c_timestamp", SQL_TYPE_TIMESTAMP, "TIMESTAMP"}, {"c_geography", SQL_VARCHAR, "GEOGRAPHY"},
      {"c_json", SQL_WVARCHAR, "JSON"}, {"c_interval", SQL_VARCHAR, "INTERVAL"}, {"c_array", SQL_VARCHAR, "ARRAY"},
      {"c_struct", SQL_VARCHAR, "STRUCT"}, {"c_range", SQL_VARCHAR, "RANGE"},
      {"c_timestamp_picos", SQL_VARCHAR, "TIMESTAMP_PICOS"}}},
    // Values nested in records and arrays, and a record named again after its definition.
    {R"({"type":"record","name":"Root","namespace":"root","fields":[
{"name":"s","type":["null",{"type":"record","name":"s","namespace":"root","fields":[
  {"name":"r","type":["null",{"type":"record","name":"r","namespace":"root.s","sqlType":"RANGE","fields":[
    {"name":"start","type":["null",{"type":"string","logicalType":"datetime"}]},
    {"name":"end","type":["null",{"type":"string","logicalType":"datetime"}]}]}]},
  {"name":"d","type":{"type":"array","items":{"type":"int","logicalType":"date"}}},
  {"name":"p","type":["null",{"type":"string","sqlType":"yondar.sqlType.TIMESTAMP_PICOS"}]},
  {"name":"n","type":["null",{"type":"bytes","logicalType":"decimal","precision":38,"scale":9}]},
  {"name":"g","type":["null",{"type":"bytes","logicalType":"decimal","precision":77,"scale":38}]},
  {"name":"m","type":["null",{"type":"long","logicalType":"time-micros"}]},
  {"name":"t","type":["null",{"type":"long","logicalType":"timestamp-micros"}]},
  {"name":"o","type":["null","boolean"]},
  {"name":"q","type":["null","bytes"]},
  {"name":"f","type":["null","double"]},
  {"name":"x","type":["null",{"type":"record","name":"pair","fields":[{"name":"v","type":["null","string"]}]}]},
  {"name":"y","type":["null","root.pair"]}]}]},
{"name":"a","type":{"type":"array","items":{"type":"record","name":"item","namespace":"root","fields":[
  {"name":"i","type":["null","long"]},{"name":"w","type":{"type":"array","items":"double"}}]}}},
{"name":"z","type":{"type":"array","items":{"type":"record","name":"span","namespace":"root","sqlType":"RANGE",
  "fields":[{"name":"start","type":["null",{"type":"long","logicalType":"timestamp-micros"}]},
  {"name":"end","type":["null",{"type":"long","logicalType":"timestamp-micros"}]}]}}},
{"name":"e","type":["null",{"type":"float"}]}]})",
     {{"s", SQL_VARCHAR, "STRUCT"}, {"a", SQL_WVARCHAR, "ARRAY"}, {"z", SQL_VARCHAR, "ARRAY"},
      {"e", SQL_DOUBLE, "FLOAT64"}}},
};

void Deliver(QueryEngine::V1::VHighThroughputAPIResponseCache& io_cache, const std::vector<_CVCellMetadata>& in_columns)
{
    static VSqlDataFactory s_factory(nullptr);
    for (std::uint16_t i = 0; i < in_columns.size(); ++i)
    {
        AutoPtr<SqlTypeMetadata> type =
            VColumnHelper::MetadataFactory().CreateNewSqlTypeMetadata(in_columns[i].sqlType);
        AutoPtr<SqlData> data = s_factory.CreateNewSqlData(*type);
        try
        {
            // In parts of a few bytes, then whole.
            std::int64_t offset = 0;
            for (int part = 0; (part < 64) && io_cache.RetrieveDataFromCell(i, data.Get(), offset, 7, in_columns[i]);
                 ++part)
            {
                offset += data->GetLength();
            }
            io_cache.RetrieveDataFromCell(i, data.Get(), 0, -1, in_columns[i]);
        }
        catch (const ErrorException&)
        {
        }
        catch (const boost::bad_get&)
        {
            // A value of another alternative than its column's.
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if ((in_size < 2) || (in_size > 65536))
    {
        return 0;
    }
    static const bool initialized = [] {
        orvex_wstring::InitializeAppCharEncoding();
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(new SqlDataTypeUtilities());
        avro_set_allocator(&Allocate, nullptr);
        return true;
    }();
    (void)initialized;
    const Schema& schema = SCHEMAS[in_data[0] % (sizeof(SCHEMAS) / sizeof(SCHEMAS[0]))];
    std::vector<_CVCellMetadata> columns;
    for (const Column& c : schema.m_columns)
    {
        _CVCellMetadata cell;
        cell.name = c.m_name;
        cell.sqlType = c.m_sqlType;
        cell.cvType = VCVDatatype(c.m_type);
        columns.push_back(cell);
    }
    std::shared_ptr<HighThroughputAPI::V2::VReadOptions> options = std::make_shared<HighThroughputAPI::V2::VReadOptions>();
    options->SetEnablePicosecondsPrecision(0 != (in_data[0] & 0x10));
    // A copy of its own length, so that reading past the block is caught.
    const std::string block(reinterpret_cast<const char*>(in_data) + 2, in_size - 2);
    try
    {
        QueryEngine::V1::VHighThroughputAPIResponseCache cache(nullptr, columns, options);
        cache.m_blockData = block.data();
        cache.m_blockSize = static_cast<std::uint32_t>(block.size());
        cache.m_blockRowCount = in_data[1] % 8;
        cache.SetAvroSchema(schema.m_text);
        while (cache.MoveToNextRow(false))
        {
            Deliver(cache, columns);
        }
    }
    catch (const ErrorException&)
    {
        for (void* left : Live())
        {
            std::free(left);
        }
    }
    Live().clear();
    return 0;
}
