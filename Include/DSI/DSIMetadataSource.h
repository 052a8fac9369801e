// The row producer behind one catalog result: walks the rows of the catalog function and, for the
// current row, writes the value of any standard output column into a cell. The filtered metadata
// result drives it: it moves the source, asks it for cells and, with row filtering on, shows it
// the argument filters before the first row.
#pragma once

#include "DSI/DSIMetadataRestrictions.h"
#include "DSI/DSIOutputMetadataColumnTag.h"
#include "DSI/IResult.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Orvex {
namespace Support {
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace DSI {

class DSIColumnMetadata;
class DSICustomMetadataColumn;
class DSIMetadataFilter;

// Replacement descriptions of standard output columns, by tag; the maps own what they hold.
typedef std::map<DSIOutputMetadataColumnTag, Support::AutoPtr<Support::SqlTypeMetadata>> DSIOverriddenTypeMap;
typedef std::map<DSIOutputMetadataColumnTag, Support::AutoPtr<DSIColumnMetadata>> DSIOverriddenColumnMap;

class DSIMetadataSource
{
public:
    // Keeps a copy of the map.
    explicit DSIMetadataSource(const DSIMetadataRestrictions& in_restrictions);
    virtual ~DSIMetadataSource();

    DSIMetadataSource(const DSIMetadataSource&) = delete;
    DSIMetadataSource& operator=(const DSIMetadataSource&) = delete;

    // Ends the walk.
    virtual void CloseCursor() = 0;

    // Appends the columns that follow the standard ones (owned by the caller); the base adds none.
    virtual void GetCustomColumns(std::vector<DSICustomMetadataColumn*>& out_customColumns);

    // Writes the current row's value of the tag's column into the cell from the offset, at most
    // in_maxSize bytes (-1: all of it); true when more of it remains. A NULL value sets the
    // cell NULL and answers false.
    virtual bool GetMetadata(
        DSIOutputMetadataColumnTag in_columnTag,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize) = 0;

    // The value of a custom column. The base raises "FuncNotSupported".
    virtual bool GetCustomMetadata(
        std::uint16_t in_columnNum,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize);

    // The number of rows when known in advance; DSI_NO_ROW_COUNT (the base) when not.
    virtual std::uint32_t GetRowCount();

    // Replacement descriptions of standard columns, by tag; the base fills nothing.
    virtual void GetOverriddenColumnMetadata(
        DSIOverriddenTypeMap& out_typeMetadata,
        DSIOverriddenColumnMap& out_columnMetadata) const;

    // The argument filters, before the first Move, when the result filters rows. They stay the
    // result's: a source may keep pointers to them for the life of the result to narrow its walk,
    // but never removes, deletes or touches them while it is destroyed (the result destroys the
    // filters first). The base ignores them.
    virtual void PassdownFilters(const std::vector<DSIMetadataFilter*>& in_filters);

    // To the next row (the first on the first call); true when there is one.
    virtual bool Move(DSIDirection in_direction, std::int32_t in_offset) = 0;

protected:
    DSIMetadataRestrictions m_restrictions;
};

} // namespace DSI
} // namespace Orvex
