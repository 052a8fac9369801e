#include "Support/TypedDataWrapper/MultiRowsConversionListener.h"

#include "Support/TypedDataWrapper/ConversionResult.h"

namespace Orvex { namespace Support {

MultiRowsConversionListener::MultiRowsConversionListener(
    std::uint16_t in_columnIndex,
    std::uint32_t& in_rowNumberSource,
    IWarningListener& in_warningListener)
    : m_columnNumber(static_cast<std::uint16_t>(in_columnIndex + 1)),
      m_rowNumberSource(in_rowNumberSource),
      m_warningListener(in_warningListener)
{
}

MultiRowsConversionListener::~MultiRowsConversionListener() {}

void MultiRowsConversionListener::Post(const ConversionResult& in_result)
{
    const std::uint32_t row = m_rowNumberSource;
    if (in_result.Check(m_warningListener, m_columnNumber, static_cast<std::int32_t>(row), false))
    {
        m_rowsWithErrors.insert(row);
    }
    else
    {
        OnWarning();
    }
}

void MultiRowsConversionListener::OnWarning()
{
    m_rowsWithWarnings.insert(m_rowNumberSource);
}

void MultiRowsConversionListener::RegisterRowNumberSource(std::uint32_t& in_rowNumberSource)
{
    m_rowNumberSource = in_rowNumberSource;
}

void MultiRowsConversionListener::Reset()
{
    m_rowsWithErrors.clear();
    m_rowsWithWarnings.clear();
}

}} // namespace Orvex::Support
