// Re-encodes character data into the target encoding through a wide-stream converter.
#pragma once

#include "DataProcessing/OutputDataMultipartStrategy.h"

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/IWStreamConverter.h"

namespace Orvex {
namespace ODBC {

class OutputDataWStreamStrategy : public OutputDataMultipartStrategy
{
public:
    OutputDataWStreamStrategy(OutputDataMultipartConverter& in_converter, OutputDataSourceAdaptor& in_adaptor,
        std::int16_t in_targetType, bool in_fetchExtraDataForLength, Support::EncodingType in_targetEncoding);
    ~OutputDataWStreamStrategy() override;

    int Convert(SQLLEN* out_length, SQLLEN* out_indicator) override;
    void ChildReInitialize() override;

private:
    SQLLEN CalculateLengthToEnd(std::int64_t in_placed);
    // Converts a whole value of in_length bytes in one step into the target when it fits: true,
    // the value done; false, nothing done, when it does not.
    bool ConvertWhole(const unsigned char* in_value, std::int32_t in_length, SQLLEN* out_length);

    std::int32_t m_chunkSize;
    Support::EncodingType m_sourceEncoding;
    Support::AutoPtr<Support::IWStreamConverter> m_streamConverter;
};

} // namespace ODBC
} // namespace Orvex
