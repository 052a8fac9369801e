// The bulk listener of one column: posts every outcome on the warning listener with the column
// number and the current row, and records which rows had warnings and which had errors.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_MULTIROWSCONVERSIONLISTENER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_MULTIROWSCONVERSIONLISTENER_H

#include <cstdint>
#include <set>

#include "Support/TypedDataWrapper/IBulkConversionListener.h"

namespace Orvex { namespace Support {

class IWarningListener;

class MultiRowsConversionListener : public IBulkConversionListener
{
public:
    // The column index is 0-based; the counter and the warning listener must outlive this.
    MultiRowsConversionListener(
        std::uint16_t in_columnIndex,
        std::uint32_t& in_rowNumberSource,
        IWarningListener& in_warningListener);
    MultiRowsConversionListener(const MultiRowsConversionListener&) = delete;
    MultiRowsConversionListener& operator=(const MultiRowsConversionListener&) = delete;
    ~MultiRowsConversionListener() override;

    // Checks the result without throwing, then records the current row as an error or a
    // warning row.
    void Post(const ConversionResult& in_result) override;
    std::uint32_t& GetRowNumberSource() const override { return m_rowNumberSource; }
    void RegisterRowNumberSource(std::uint32_t& in_rowNumberSource) override;
    void Reset() override;

    std::uint16_t GetColumnNumber() const { return m_columnNumber; }
    const std::set<std::uint32_t>& GetRowsWithWarnings() const { return m_rowsWithWarnings; }
    const std::set<std::uint32_t>& GetRowsWithErrors() const { return m_rowsWithErrors; }

protected:
    // Records the current row as a warning row.
    void OnWarning();
    IWarningListener& GetWarningListener() const { return m_warningListener; }

private:
    std::uint16_t m_columnNumber;
    std::uint32_t& m_rowNumberSource;
    IWarningListener& m_warningListener;
    std::set<std::uint32_t> m_rowsWithWarnings;
    std::set<std::uint32_t> m_rowsWithErrors;
};

}} // namespace Orvex::Support

#endif
