// The owner of one row format.
#pragma once

#include "orvextools/rowform.h"

#include <cstdint>

namespace Orvex {

class RowForm
{
public:
    // One alignment byte per column. std::bad_alloc, or std::runtime_error for bad arguments.
    RowForm(std::uint32_t in_columnCount, const unsigned char* in_alignments);
    ~RowForm();

    RowForm(const RowForm&) = delete;
    RowForm& operator=(const RowForm&) = delete;

    rowform_s* Get() const { return m_rowForm; }

private:
    rowform_s* m_rowForm;
};

} // namespace Orvex
