// One decoded value of a column of the storage read path: the value (one of six alternatives), the
// column's warehouse data type and a null flag. The row cache builds one cell per column and refills
// it for every row; the kinds read their own alternative and turn it into SQL values.
#pragma once

#include "Source/Utils/VCVDatatype.h"

#include <boost/variant.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
struct _CVCellMetadata;
namespace HighThroughputAPI {
namespace V2 {

class VAvroDataCell
{
public:
    typedef std::vector<unsigned char> Bytes;
    typedef boost::variant<bool, Bytes, std::int32_t, double, std::int64_t, std::string> Data;

    VAvroDataCell(CorvantaDatatype in_type, bool in_value);
    VAvroDataCell(CorvantaDatatype in_type, Bytes in_value);
    VAvroDataCell(CorvantaDatatype in_type, std::int32_t in_value);
    VAvroDataCell(CorvantaDatatype in_type, double in_value);
    VAvroDataCell(CorvantaDatatype in_type, std::int64_t in_value);
    VAvroDataCell(CorvantaDatatype in_type, std::string in_value);

    VAvroDataCell(const VAvroDataCell& in_other);
    VAvroDataCell& operator=(const VAvroDataCell& in_other);
    // The value moves; the source's data type becomes INVALID.
    VAvroDataCell(VAvroDataCell&& io_other) noexcept;
    VAvroDataCell& operator=(VAvroDataCell&& io_other) noexcept;
    virtual ~VAvroDataCell();

    void SetNull(bool in_isNull) { m_isNull = in_isNull; }
    bool IsNull() const { return m_isNull; }
    CorvantaDatatype GetDatatype() const { return m_datatype; }

    // The value decides the alternative, whatever the kind of the cell.
    void SetData(bool in_value) { m_data = in_value; }
    void SetData(std::int32_t in_value) { m_data = in_value; }
    void SetData(double in_value) { m_data = in_value; }
    void SetData(std::int64_t in_value) { m_data = in_value; }
    void SetData(Bytes&& in_value) { m_data = std::move(in_value); }
    void SetData(std::string&& in_value) { m_data = std::move(in_value); }
    // Copies into the storage of the string or byte vector held already, when there is one.
    void SetText(const char* in_text, std::size_t in_length);
    void SetBytes(const unsigned char* in_bytes, std::size_t in_length);

    // Resets the value by the data type: numbers and bools to zero, strings and byte vectors
    // emptied in place (a cell holding another alternative raises boost::bad_get), RANGE and
    // TIMESTAMP_PICOS unchanged.
    void ClearData();

    // The cell for the column's warehouse data type; none for a type above STRUCT. INVALID raises
    // VAvroInvalidCVTypeException.
    static std::unique_ptr<VAvroDataCell> BuildDefaultAvroCell(const _CVCellMetadata& in_column);

protected:
    Data m_data;
    bool m_isNull;
    CorvantaDatatype m_datatype;
};

// The kinds: each reads the alternative T (boost::bad_get when another is held).
template <typename T>
class VAvroTypedCell : public VAvroDataCell
{
public:
    explicit VAvroTypedCell(CorvantaDatatype in_type, T in_value = T()) : VAvroDataCell(in_type, std::move(in_value)) {}
    // A copy of the source's own alternative, never null.
    VAvroTypedCell(const VAvroTypedCell& in_other) : VAvroDataCell(in_other.m_datatype, in_other.GetData()) {}
    VAvroTypedCell& operator=(const VAvroTypedCell& in_other) = default;
    VAvroTypedCell(VAvroTypedCell&&) noexcept = default;
    VAvroTypedCell& operator=(VAvroTypedCell&&) noexcept = default;

    const T& GetData() const { return boost::get<T>(m_data); }
};

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
