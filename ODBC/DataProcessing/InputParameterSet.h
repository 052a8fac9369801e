// The input and input-output parameters of one parameter set.
#ifndef ORVEX_ODBC_INPUTPARAMETERSET_H
#define ORVEX_ODBC_INPUTPARAMETERSET_H

#include "DataProcessing/ParameterSet.h"

namespace Orvex {
namespace ODBC {

class InputParameterSet : public ParameterSet
{
public:
    InputParameterSet(ImplParamDescriptor& in_ipd, std::uint16_t in_numParams);
    ~InputParameterSet() override;
};

} // namespace ODBC
} // namespace Orvex

#endif
