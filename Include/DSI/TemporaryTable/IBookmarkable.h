// A result whose rows can be found again by a bookmark.
#pragma once

#include <cstdint>

namespace Orvex {
namespace DSI {

class IBookmarkable
{
public:
    virtual ~IBookmarkable() {}

    virtual std::uint16_t GetBookmarkSize() = 0;
    // GetBookmarkSize bytes for the current row.
    virtual void GetBookmark(std::uint8_t* out_bookmark) = 0;
    // Moves to the row of the bookmark; false when there is none.
    virtual bool GotoBookmark(const std::uint8_t* in_bookmark) = 0;
};

} // namespace DSI
} // namespace Orvex
