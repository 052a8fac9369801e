// The base of the warehouse driver's catalog sources: the connection's logger over the data-store
// source, a CloseCursor that does nothing, and the refusal of an output column a source does not
// serve.
#pragma once

#include "DSI/DSIMetadataSource.h"
#include "DataEngine/MetadataEngine/V1/VCatalogControl.h"

#include <memory>
#include <string>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class VAbstractMetadataSource : public DSI::DSIMetadataSource
{
public:
    VAbstractMetadataSource(Support::ILogger* in_log, const DSI::DSIMetadataRestrictions& in_restrictions);
    ~VAbstractMetadataSource() override;

    // Writes the entrance line; the walk is not reset.
    void CloseCursor() override;

    // The cancel and time limit of the statement's catalog calls, which bound the row moves.
    void SetCallControl(std::shared_ptr<VCatalogControl> in_control) { m_control = std::move(in_control); }

    // The cell writers and the column refusal of every catalog source of the driver.
    // BadColumnException "InvalidColumnNum" of the data-store component, the tag in decimal.
    [[noreturn]] static void ThrowBadColumn(DSI::DSIOutputMetadataColumnTag in_tag);

    // Writes the text into the cell as wide text from the offset, at most in_maxSize bytes; true
    // when more remains. The text is UTF-8, as the service sends it.
    static bool OutputText(const std::string& in_text, Support::SqlData* io_data, std::int32_t in_offset,
                           std::int32_t in_maxSize);

    // Writes the number into the cell by the cell's integer type (TINYINT, SMALLINT, INTEGER or
    // BIGINT, signed or not); false.
    static bool OutputInteger(std::int64_t in_value, Support::SqlData* io_data);
    // Sets the cell NULL; false.
    static bool OutputNull(Support::SqlData* io_data);

protected:
    Support::ILogger* m_log;
    std::shared_ptr<VCatalogControl> m_control;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
