// The converted values of data-at-execution parameters that the ODBC layer collected during
// SQLPutData, one entry per parameter set, replayed by the input iterator.
#ifndef ORVEX_ODBC_PRECONVERTEDPUSHEDPARAMETERDATA_H
#define ORVEX_ODBC_PRECONVERTEDPUSHEDPARAMETERDATA_H

#include <cstdint>
#include <optional>
#include <vector>

namespace Orvex {
namespace Support {
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace ODBC {

class DescriptorContext;

class PreConvertedPushedParameterData
{
public:
    struct Context
    {
        enum Marker : unsigned char
        {
            NON_NULL_VALUE = 0,
            NULL_VALUE = 1,
            DEFAULT_VALUE = 2
        };

        explicit Context(const Support::SqlTypeMetadata& in_sqlType);

        std::vector<unsigned char> Data;
        std::uint32_t ReadIndex;
        std::uint32_t LastAddedValueIndex;
        std::optional<std::uint32_t> Length;
    };

    PreConvertedPushedParameterData(DescriptorContext& in_context, std::uint16_t in_numParams);

    bool IsPreConvertedPushedParam(std::uint16_t in_param) const;
    // Null data: the default value.
    void AddConvertedValue(std::uint16_t in_param, const Support::SqlData* in_data);
    void AppendDataToPreviouslyAddedConvertedValue(std::uint16_t in_param, const Support::SqlData& in_data);
    // False for a default value.
    bool GetNextConvertedValue(std::uint16_t in_param, Support::SqlData& out_data);
    void SkipNextConvertedValue(std::uint16_t in_param);
    bool IsEmpty() const;

    // For tests and diagnostics.
    const Context* GetContext(std::uint16_t in_param) const;

private:
    Context& GetContextChecked(std::uint16_t in_param);
    // The offset past the entry at in_index.
    static std::uint32_t EntryEnd(const Context& in_ctxt, std::uint32_t in_index);

    std::vector<std::optional<Context>> m_convertedParamData;
};

} // namespace ODBC
} // namespace Orvex

#endif
