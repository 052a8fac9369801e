// One request for a piece of a value: the holder to fill (owned or borrowed, with its type
// description when owned), the offset and maximum size of the piece, and whether the source
// answered with the column or parameter default.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_DATAREQUEST_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_DATAREQUEST_H

#include <cstdint>

namespace Orvex { namespace Support {

class SqlData;
class SqlTypeMetadata;

class DataRequest
{
public:
    // On a borrowed holder, without a description; offset and maximum size 0.
    explicit DataRequest(SqlData* in_sqlData = nullptr);
    // A description of the ODBC SQL type (owned buffer) from the process-wide description
    // factory and a holder from the process-wide holder factory, both owned.
    DataRequest(std::int16_t in_sqlType, bool in_isUnsigned);
    // A holder of the description, owned; the description is cloned and owned when
    // in_ownMetadata is set, else borrowed (it must outlive the request).
    DataRequest(const SqlTypeMetadata& in_metadata, bool in_ownMetadata);
    // Shares a borrowed holder; for an owned holder makes a new empty holder of the same type
    // (the value is not copied). InvalidArgumentException for an owned holder without a
    // description.
    DataRequest(const DataRequest& in_another);
    DataRequest(DataRequest&& io_another) noexcept;
    DataRequest& operator=(const DataRequest& in_another);
    DataRequest& operator=(DataRequest&& io_another) noexcept;
    ~DataRequest();

    void Swap(DataRequest& io_another) noexcept;

    // Each replaces the request by a fresh one of that kind, destroying what it owned.
    void SetSqlData(SqlData* in_sqlData);
    void CreateSqlData(std::int16_t in_sqlType, bool in_isUnsigned);
    void CreateSqlData(const SqlTypeMetadata& in_metadata, bool in_ownMetadata);

    SqlData* GetSqlData() const { return m_sqlData; }
    const SqlTypeMetadata* GetMetadata() const { return m_metadata; }
    bool OwnsSqlData() const { return m_ownsSqlData; }
    bool OwnsMetadata() const { return m_ownsMetadata; }

    std::int32_t GetOffset() const { return m_offset; }
    void SetOffset(std::int32_t in_offset) { m_offset = in_offset; }
    // -1 asks for all that remains.
    std::int32_t GetMaxSize() const { return m_maxSize; }
    void SetMaxSize(std::int32_t in_maxSize) { m_maxSize = in_maxSize; }
    bool IsDefault() const { return m_isDefault; }
    void SetIsDefault(bool in_isDefault) { m_isDefault = in_isDefault; }

private:
    // Requires an empty request.
    void Initialize(const SqlTypeMetadata& in_metadata, bool in_ownMetadata);
    void Destroy();

    const SqlTypeMetadata* m_metadata;
    SqlData* m_sqlData;
    std::int32_t m_offset;
    std::int32_t m_maxSize;
    bool m_ownsSqlData;
    bool m_ownsMetadata;
    bool m_isDefault;
};

}} // namespace Orvex::Support

#endif
