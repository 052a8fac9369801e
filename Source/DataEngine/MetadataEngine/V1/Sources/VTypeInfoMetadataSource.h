// SQLGetTypeInfo: the warehouse's data types, by the connection's dialect, wide-character setting
// and default string length and the application's ODBC version, without a request to the service.
#pragma once

#include "DSI/DSIMetadataSource.h"
#include "Support/orvex_wstring.h"

#include <cstdint>
#include <vector>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
struct VantuSettings;
namespace MetadataEngine {
namespace V1 {

class VTypeInfoMetadataSource : public DSI::DSIMetadataSource
{
public:
    // One row of the result, from the defaults that every row starts with.
    struct _SQLTypeInfo
    {
        Support::orvex_wstring m_typeName;
        std::int16_t m_dataType = 1;
        std::int32_t m_columnSize = 1;
        Support::orvex_wstring m_literalPrefix;
        Support::orvex_wstring m_literalSuffix;
        Support::orvex_wstring m_createParams;
        std::int16_t m_nullable = 1;
        std::int16_t m_caseSensitive = 0;
        std::int16_t m_searchable = 3;
        std::int16_t m_unsignedAttribute = 0;
        std::int16_t m_fixedPrecScale = 0;
        std::int16_t m_autoUniqueValue = -1;
        std::int16_t m_minimumScale = 0;
        std::int16_t m_maximumScale = 0;
        std::int16_t m_intervalPrecision = -1;
    };

    // The rows of the DATA_TYPE restriction (all types without one, or for 0).
    VTypeInfoMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions, Support::ILogger* in_log,
                            const VantuSettings& in_settings, bool in_isODBC3);

    // Rewinds: the next Move starts again from the first row.
    void CloseCursor() override;
    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag, Support::SqlData* io_data, std::int32_t in_offset,
                     std::int32_t in_maxSize) override;
    bool Move(DSI::DSIDirection in_direction, std::int32_t in_offset) override;

    const std::vector<_SQLTypeInfo>& GetTypeInfos() const { return m_typeInfos; }

private:
    void InitializeData(bool in_isODBC3);

    std::vector<_SQLTypeInfo> m_typeInfos;
    std::vector<_SQLTypeInfo>::const_iterator m_currentTypeInfo;
    const VantuSettings* m_settings;
    Support::ILogger* m_log;
    bool m_started;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
