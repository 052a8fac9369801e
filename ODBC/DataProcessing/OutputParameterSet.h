// The output and input-output parameters of one parameter set, each over a copy of its IPD
// record.
#ifndef ORVEX_ODBC_OUTPUTPARAMETERSET_H
#define ORVEX_ODBC_OUTPUTPARAMETERSET_H

#include "DataProcessing/ParameterSet.h"

namespace Orvex {
namespace ODBC {

class OutputParameterSet : public ParameterSet
{
public:
    OutputParameterSet(ImplParamDescriptor& in_ipd, std::uint16_t in_numParams);
    ~OutputParameterSet() override;
};

} // namespace ODBC
} // namespace Orvex

#endif
