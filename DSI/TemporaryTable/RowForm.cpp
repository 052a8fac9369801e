/*
 * Owns a rowform handle for its whole life and turns a failed rowform_create into an exception
 * chosen by errno.
 */
#include "DSI/TemporaryTable/RowForm.h"

#include "Support/OrvexThrow.h"
#include "orvextools/abort.h"

#include <cerrno>
#include <new>
#include <stdexcept>

namespace Orvex {

RowForm::RowForm(std::uint32_t in_columnCount, const unsigned char* in_alignments) :
    m_rowForm(rowform_create(in_columnCount, in_alignments))
{
    if (m_rowForm)
    {
        return;
    }
    // errno must be read before another call can change it; a value other than these two stops the
    // process.
    if (ENOMEM == errno)
    {
        ORVEX_THROW(std::bad_alloc());
    }
    if (EINVAL == errno)
    {
        ORVEX_THROW(std::runtime_error("RowForm::RowForm:(): Invalid argument(s)."));
    }
    TABORT("%s", "Should never happen.");
}

RowForm::~RowForm()
{
    rowform_destroy(m_rowForm);
}

} // namespace Orvex
