// NUMERIC into application text (SQL_C_CHAR, SQL_C_WCHAR): a value whose holder keeps its text
// goes out from that text, any other through the general converter.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"

namespace Orvex {
namespace Vantu {

class VNumericToCConverter : public Support::ISqlToCConverter
{
public:
    explicit VNumericToCConverter(Support::AutoPtr<Support::ISqlToCConverter> in_general);

    Support::AutoPtr<Support::ConversionResult> Convert(Support::SqlData& io_source, Support::SqlCData& io_target) override;

private:
    Support::AutoPtr<Support::ISqlToCConverter> m_general;
};

} // namespace Vantu
} // namespace Orvex
