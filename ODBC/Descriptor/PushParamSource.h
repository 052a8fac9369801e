// The source of one data-at-execution piece pushed to the data store.
#ifndef ORVEX_ODBC_PUSHPARAMSOURCE_H
#define ORVEX_ODBC_PUSHPARAMSOURCE_H

#include "Descriptor/DataParamSource.h"

namespace Orvex {
namespace ODBC {

class PushParamSource : public DataParamSource
{
public:
    explicit PushParamSource(ImplParamDescriptorRecord& in_record);
    ~PushParamSource() override;

    Support::SqlData* GetSqlDataForOutput() override;
    bool IsPushedValue() override;
    const void* GetInputData(std::uint32_t& out_length) override;
    Support::SqlData* GetInputSqlData() override;
};

} // namespace ODBC
} // namespace Orvex

#endif
