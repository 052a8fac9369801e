// The source of one parameter during an execution: input pulled from the application's
// buffers, or output written by the data store.
#ifndef ORVEX_ODBC_EXECUTEPARAMSOURCE_H
#define ORVEX_ODBC_EXECUTEPARAMSOURCE_H

#include "Descriptor/DataParamSource.h"

namespace Orvex {
namespace ODBC {

class ExecuteParamSource : public DataParamSource
{
public:
    ExecuteParamSource(ImplParamDescriptorRecord& in_record, bool in_hasInput, bool in_clone);
    ~ExecuteParamSource() override;

    Support::SqlData* GetSqlDataForOutput() override;
    bool IsPushedValue() override;
    const void* GetInputData(std::uint32_t& out_length) override;
    Support::SqlData* GetInputSqlData() override;

    bool HasInput() const { return m_hasInput; }
    void SetPushed(bool in_isPushed) { m_isPushed = in_isPushed; }
    bool WasSqlDataForOutputRequested() const { return m_outputRequested; }

private:
    bool m_hasInput;
    bool m_isPushed;
    bool m_outputRequested;
};

} // namespace ODBC
} // namespace Orvex

#endif
