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

    Support::EncodingType GetSourceEncoding() const { return m_sourceEncoding; }
    // A whole value of the source encoding converted in one step into a null-terminated target of
    // in_targetLength bytes: the bytes written (the terminator not counted), as Convert would
    // deliver them, or -1 when it must take Convert's road (see IWStreamConverter::ConvertWhole).
    std::int32_t ConvertWhole(const void* in_source, std::int32_t in_length, void* in_target, SQLLEN in_targetLength);

private:
    SQLLEN CalculateLengthToEnd(std::int64_t in_placed);

    std::int32_t m_chunkSize;
    Support::EncodingType m_sourceEncoding;
    Support::AutoPtr<Support::IWStreamConverter> m_streamConverter;
};

} // namespace ODBC
} // namespace Orvex
