// Output source over an output parameter's whole value; the value is not owned.
#pragma once

#include "DataProcessing/OutputDataSourceAdaptor.h"

namespace Orvex {
namespace ODBC {

class OutputParamAdaptor : public OutputDataSourceAdaptor
{
public:
    OutputParamAdaptor(std::uint16_t in_parameter, Support::SqlData* in_data);

    // The first call hands the whole value; a further call throws "NoMoreDataToGet".
    Support::SqlData* GetData(std::int64_t in_offset, std::int32_t in_maxSize) override;
    // The next output row's value.
    void ResetSqlData(Support::SqlData* in_data) override;
};

} // namespace ODBC
} // namespace Orvex
