// The base of the warehouse driver's catalog sources: the connection's logger over the data-store
// source, a CloseCursor that does nothing, and the refusal of an output column a source does not
// serve.
#pragma once

#include "DSI/DSIMetadataSource.h"
#include "Source/DataEngine/MetadataEngine/V1/VCatalogControl.h"
#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ILogger.h"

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
    // The trace texts of one level of the walk.
    struct LevelTexts
    {
        const char* m_className;
        const char* m_function;
        const char* m_endOfBatch;
        const char* m_attempt;
        const char* m_noMore;
    };

    // The move step of a level whose batch is walked by position: once the level has started, one
    // item on; then, while the batch holds no item at the position, the next batch (out_newBatch, when
    // given, is set), from its first item. False, with the level's fetcher stopped, when no batch is
    // left. in_traceMove counts and traces the move to the item now at the position.
    template <class Batch, class Fetch, class Stop, class TraceMove>
    bool MoveStep(const LevelTexts& in_texts, bool in_started, typename Batch::size_type& io_position,
                  const Batch& in_batch, Fetch in_fetch, Stop in_stop, TraceMove in_traceMove, bool* out_newBatch)
    {
        if (in_started)
        {
            ++io_position;
            if (io_position < in_batch.size())
            {
                in_traceMove();
            }
            else
            {
                TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, in_texts.m_className, in_texts.m_function, "%s",
                          in_texts.m_endOfBatch);
            }
        }
        while (io_position >= in_batch.size())
        {
            TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, in_texts.m_className, in_texts.m_function, "%s",
                      in_texts.m_attempt);
            if (!in_fetch())
            {
                TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, in_texts.m_className, in_texts.m_function, "%s",
                          in_texts.m_noMore);
                in_stop();
                return false;
            }
            io_position = 0;
            if (out_newBatch)
            {
                *out_newBatch = true;
            }
            if (!in_batch.empty())
            {
                in_traceMove();
            }
        }
        return true;
    }

    Support::ILogger* m_log;
    std::shared_ptr<VCatalogControl> m_control;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
