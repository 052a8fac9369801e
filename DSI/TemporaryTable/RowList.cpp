/*
 * Owns a rowlist handle built over the caller's file map; a constructed object holds a non-null
 * handle until its destructor.
 */
#include "DSI/TemporaryTable/RowList.h"

#include "Support/OrvexThrow.h"

#include <stdexcept>

namespace Orvex {

RowList::RowList(filemap_s* in_fileMap, std::uint32_t in_viewChunkSize) :
    m_rowList(rowlist_create(in_fileMap, in_viewChunkSize))
{
    if (!m_rowList)
    {
        ORVEX_THROW(std::runtime_error("rowlist_create() failed"));
    }
}

RowList::~RowList()
{
    rowlist_destroy(m_rowList);
}

} // namespace Orvex
