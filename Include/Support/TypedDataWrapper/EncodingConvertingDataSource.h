// Character values read in another encoding: a stream converter transcodes the source pieces
// as the requests move forward; an earlier offset restarts the value, a later one is reached by
// converting and discarding.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_ENCODINGCONVERTINGDATASOURCE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_ENCODINGCONVERTINGDATASOURCE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Support/AutoPtr.h"
#include "Support/IWStreamConverter.h"
#include "Support/TypedDataWrapper/BaseConvertingDataSource.h"
#include "Support/TypedDataWrapper/DataRequest.h"

namespace Orvex { namespace Support {

class EncodingConvertingDataSource : public BaseConvertingDataSource
{
public:
    // Source pieces, skip steps and the first whole-value buffer are this many bytes.
    static constexpr std::int32_t CHUNK_SIZE = 65536;

    // Takes a stream converter from the source to the target encoding from the platform.
    EncodingConvertingDataSource(
        DataSource& in_source,
        const std::uint64_t& in_rowCounter,
        const SqlTypeMetadata& in_sourceMetadata,
        const SqlTypeMetadata& in_targetMetadata,
        SqlDataFactory& in_dataFactory);
    ~EncodingConvertingDataSource() override;

    std::int64_t RetrieveData(DataRequest& io_dataRequest) override;

private:
    // Converts and discards until the bytes returned reach the offset.
    void SkipToRequestedOffset(std::uint64_t in_offset);
    // Fills up to in_size bytes at io_target; returns the bytes produced.
    std::size_t ConversionLoop(unsigned char* io_target, std::size_t in_size);
    // Fetches the next source piece and hands it to the converter; false for a default or NULL
    // value.
    bool FetchSourcePiece();
    // The converter holds nothing more and the source has no more data.
    bool IsExhausted() const { return !m_converter->HasTargetDataLeft() && !m_sourceHasMoreData; }
    // A default or NULL value answers the request; true when it did.
    bool AnswerDefaultOrNull(DataRequest& io_dataRequest);

    AutoPtr<IWStreamConverter> m_converter;
    std::vector<unsigned char> m_tempBuffer;
    DataRequest m_dataRequest;
    std::uint64_t m_bytesReturnedInCurrentConversion;
    bool m_sourceHasMoreData;
};

}} // namespace Orvex::Support

#endif
