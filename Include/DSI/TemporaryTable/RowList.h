// The owner of one row list over a file map.
#pragma once

#include "orvextools/rowlist.h"

#include <cstdint>

namespace Orvex {

class RowList
{
public:
    // std::runtime_error "rowlist_create() failed" when no list can be made (a chunk size of 0).
    RowList(filemap_s* in_fileMap, std::uint32_t in_viewChunkSize);
    ~RowList();

    RowList(const RowList&) = delete;
    RowList& operator=(const RowList&) = delete;

    rowlist_s* Get() const { return m_rowList; }

private:
    rowlist_s* m_rowList;
};

} // namespace Orvex
