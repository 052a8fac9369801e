/*
 * Gives the catalog sources their common ways to fill or refuse an output cell, and keeps the
 * logger they trace to. The writers hold no state and report whether more data remains: only text
 * can be delivered in parts, so the integer and null writers return false every time.
 */
#include "Source/DataEngine/MetadataEngine/V1/Sources/VAbstractMetadataSource.h"

#include "DSI/BadColumnException.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/DSITypeUtilities.h"
#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ComponentId.h"
#include "Support/ILogger.h"
#include "Support/LocalizableDiagnostic.h"
#include "Support/LocalizableString.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstring>
#include <sql.h>
#include <sqlext.h>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

VAbstractMetadataSource::VAbstractMetadataSource(Support::ILogger* in_log,
                                                 const DSI::DSIMetadataRestrictions& in_restrictions) :
    DSI::DSIMetadataSource(in_restrictions), m_log(in_log)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, "VAbstractMetadataSource", "VAbstractMetadataSource");
}

VAbstractMetadataSource::~VAbstractMetadataSource() = default;

void VAbstractMetadataSource::CloseCursor()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, "VAbstractMetadataSource", "CloseCursor");
}

void VAbstractMetadataSource::ThrowBadColumn(DSI::DSIOutputMetadataColumnTag in_tag)
{
    ORVEX_THROW(DSI::BadColumnException(Support::LocalizableDiagnostic(
        Support::DSI_ERROR, Support::orvex_wstring(DSI::DSIMessageKey::InvalidColumnNum),
        {Support::LocalizableString(Support::orvex_wstring(std::to_string(in_tag)))})));
}

// The length is passed explicitly, so the text is not cut at an embedded zero character. Each call
// converts the whole text again, and the offset then selects the part to deliver.
bool VAbstractMetadataSource::OutputText(const std::string& in_text, Support::SqlData* io_data, std::int32_t in_offset,
                                         std::int32_t in_maxSize)
{
    return DSI::DSITypeUtilities::OutputWVarCharStringData(
        Support::orvex_wstring(in_text.data(), static_cast<int>(in_text.size()), Support::ENC_UTF8), io_data,
        in_offset, in_maxSize);
}

bool VAbstractMetadataSource::OutputInteger(std::int64_t in_value, Support::SqlData* io_data)
{
    // The cell may still be marked NULL from an earlier value, so the mark is cleared before the
    // number is written.
    io_data->SetNull(false);
    unsigned char* buffer = io_data->GetBuffer();
    // Copies exactly as many bytes as the type it is given, so the cast in each case sets the
    // width: 3 fills two bytes in a SMALLINT cell and eight in a BIGINT one. memcpy also makes no
    // demand on the buffer's alignment. The casts do not check the range, so the value must fit
    // the cell's type.
    const auto write = [buffer](auto in_number) { std::memcpy(buffer, &in_number, sizeof(in_number)); };
    switch (io_data->GetMetadata()->GetSqlType())
    {
        case SQL_TINYINT:
            write(static_cast<std::int8_t>(in_value));
            break;
        case SQL_SMALLINT:
            write(static_cast<std::int16_t>(in_value));
            break;
        case SQL_INTEGER:
            write(static_cast<std::int32_t>(in_value));
            break;
        case SQL_BIGINT:
            write(in_value);
            break;
        default:
            ORVEX_THROW_ASSERTION("%s", "an integer cell");
    }
    return false;
}

bool VAbstractMetadataSource::OutputNull(Support::SqlData* io_data)
{
    io_data->SetNull(true);
    return false;
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
