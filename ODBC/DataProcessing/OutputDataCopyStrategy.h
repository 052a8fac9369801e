// Copies character data whose encoding already matches the target, in code units of N bytes.
#pragma once

#include "DataProcessing/OutputDataMultipartStrategy.h"

#include "Support/AutoPtr.h"

namespace Orvex {
namespace DSI {
class IConnection;
} // namespace DSI

namespace ODBC {

template <int N>
class OutputDataCopyStrategy : public OutputDataMultipartStrategy
{
public:
    OutputDataCopyStrategy(OutputDataMultipartConverter& in_converter, OutputDataSourceAdaptor& in_adaptor,
        std::int16_t in_targetType, bool in_fetchExtraDataForLength);

    int Convert(SQLLEN* out_length, SQLLEN* out_indicator) override;
    void ChildReInitialize() override;

private:
    // Bytes read ahead of the delivered ones, kept at the end of the adaptor's buffer.
    unsigned char* PendingBytes() const;
    int HandleNull(SQLLEN* out_indicator);
    void SetLengthAndIndicatorPointers(SQLLEN* out_length, SQLLEN* out_indicator, std::int64_t in_delivered);

    std::int32_t m_pendingLength;
    bool m_sourceHasMoreData;
};

Support::AutoPtr<OutputDataMultipartStrategy> CreateNewOutputDataCopyStrategy(OutputDataMultipartConverter& in_converter,
    OutputDataSourceAdaptor& in_adaptor, std::int16_t in_cType, bool in_fetchExtraDataForLength);

// Whether the source's bytes can go to the C type unchanged.
bool CanCopy(OutputDataSourceAdaptor& in_adaptor, std::int16_t in_cType, DSI::IConnection& in_connection);

extern template class OutputDataCopyStrategy<1>;
extern template class OutputDataCopyStrategy<2>;
extern template class OutputDataCopyStrategy<4>;

} // namespace ODBC
} // namespace Orvex
