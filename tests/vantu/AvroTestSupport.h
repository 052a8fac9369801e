// Avro row blocks written by avro-c for the tests: rows given as JSON against an Avro schema, in the
// binary encoding of the storage read path (records one after another, no container header).
//
// JSON of a value: null for the null branch of a union (any other value takes the first branch
// that is not null), strings, numbers for int, long and double ("NaN", "Infinity" and "-Infinity"
// as strings), true and false, objects for records (by field name), arrays for arrays, and bytes
// as a string of "0x" and hexadecimal digits.
#pragma once

#include <avro.h>
#include <rapidjson/document.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace AvroTest {

inline void Check(int in_result, const char* in_what)
{
    if (0 != in_result)
    {
        throw std::runtime_error(std::string(in_what) + ": " + avro_strerror());
    }
}

inline void SetFromJson(avro_value_t& io_value, const rapidjson::Value& in_json)
{
    switch (avro_value_get_type(&io_value))
    {
        case AVRO_UNION:
        {
            const avro_schema_t schema = avro_value_get_schema(&io_value);
            const std::size_t count = avro_schema_union_size(schema);
            for (std::size_t i = 0; i < count; ++i)
            {
                const bool isNull = is_avro_null(avro_schema_union_branch(schema, static_cast<int>(i)));
                if (isNull == in_json.IsNull())
                {
                    avro_value_t branch;
                    Check(avro_value_set_branch(&io_value, static_cast<int>(i), &branch), "branch");
                    SetFromJson(branch, in_json);
                    return;
                }
            }
            throw std::runtime_error("no union branch for the value");
        }
        case AVRO_NULL:
            Check(avro_value_set_null(&io_value), "null");
            return;
        case AVRO_STRING:
            Check(avro_value_set_string_len(&io_value, in_json.GetString(), in_json.GetStringLength() + 1), "string");
            return;
        case AVRO_BYTES:
        {
            const std::string hex(in_json.GetString() + 2, in_json.GetStringLength() - 2);
            std::vector<unsigned char> bytes;
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            {
                bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
            }
            // avro-c refuses a null pointer, even for no bytes.
            unsigned char none = 0;
            Check(avro_value_set_bytes(&io_value, bytes.empty() ? &none : bytes.data(), bytes.size()), "bytes");
            return;
        }
        case AVRO_INT32:
            Check(avro_value_set_int(&io_value, in_json.GetInt()), "int");
            return;
        case AVRO_INT64:
            Check(avro_value_set_long(&io_value, in_json.GetInt64()), "long");
            return;
        case AVRO_FLOAT:
            Check(avro_value_set_float(&io_value, static_cast<float>(in_json.GetDouble())), "float");
            return;
        case AVRO_DOUBLE:
        {
            double value = 0;
            if (in_json.IsString())
            {
                const std::string text = in_json.GetString();
                value = ("NaN" == text) ? std::numeric_limits<double>::quiet_NaN()
                                        : (("-Infinity" == text) ? -HUGE_VAL : HUGE_VAL);
            }
            else
            {
                value = in_json.GetDouble();
            }
            Check(avro_value_set_double(&io_value, value), "double");
            return;
        }
        case AVRO_BOOLEAN:
            Check(avro_value_set_boolean(&io_value, in_json.GetBool() ? 1 : 0), "boolean");
            return;
        case AVRO_RECORD:
        {
            for (auto it = in_json.MemberBegin(); it != in_json.MemberEnd(); ++it)
            {
                avro_value_t field;
                Check(avro_value_get_by_name(&io_value, it->name.GetString(), &field, nullptr), "field");
                SetFromJson(field, it->value);
            }
            return;
        }
        case AVRO_ARRAY:
            for (const rapidjson::Value& item : in_json.GetArray())
            {
                avro_value_t element;
                Check(avro_value_append(&io_value, &element, nullptr), "append");
                SetFromJson(element, item);
            }
            return;
        case AVRO_ENUM:
            Check(avro_value_set_enum(&io_value, in_json.GetInt()), "enum");
            return;
        default:
            throw std::runtime_error("no JSON form for the Avro type");
    }
}

// The rows (JSON texts) as one block against the schema (JSON text).
inline std::string Block(const std::string& in_schema, const std::vector<std::string>& in_rows)
{
    avro_schema_t schema = nullptr;
    Check(avro_schema_from_json_length(in_schema.data(), in_schema.size(), &schema), "schema");
    avro_value_iface_t* const iface = avro_generic_class_from_schema(schema);
    avro_value_t row;
    Check(avro_generic_value_new(iface, &row), "value");
    std::string out;
    try
    {
        for (const std::string& text : in_rows)
        {
            rapidjson::Document json;
            json.Parse(text.c_str());
            if (json.HasParseError())
            {
                throw std::runtime_error("bad row JSON: " + text);
            }
            Check(avro_value_reset(&row), "reset");
            SetFromJson(row, json);
            std::size_t size = 0;
            Check(avro_value_sizeof(&row, &size), "size");
            std::vector<char> buffer(size + 1);
            avro_writer_t writer = avro_writer_memory(buffer.data(), static_cast<int64_t>(buffer.size()));
            const int written = avro_value_write(writer, &row);
            const int64_t length = avro_writer_tell(writer);
            avro_writer_free(writer);
            Check(written, "write");
            out.append(buffer.data(), static_cast<std::size_t>(length));
        }
    }
    catch (...)
    {
        avro_value_decref(&row);
        avro_value_iface_decref(iface);
        avro_schema_decref(schema);
        throw;
    }
    avro_value_decref(&row);
    avro_value_iface_decref(iface);
    avro_schema_decref(schema);
    return out;
}

// A top-level record schema of the fields (JSON texts of field objects).
inline std::string RecordSchema(const std::vector<std::string>& in_fields)
{
    std::string out = "{\"type\":\"record\",\"name\":\"Root\",\"namespace\":\"root\",\"fields\":[";
    for (std::size_t i = 0; i < in_fields.size(); ++i)
    {
        out += (i > 0 ? "," : "") + in_fields[i];
    }
    return out + "]}";
}

} // namespace AvroTest
