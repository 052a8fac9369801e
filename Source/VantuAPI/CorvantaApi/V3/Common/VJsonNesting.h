// How deep the arrays and objects of a JSON text nest. A document is parsed, held and freed by
// calls one level deeper for each level of its text, so that an answer nested far deeper than any
// of the service's would overflow the stack of the thread that reads it: such a text is refused
// before it is parsed.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

#include <cstddef>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VJsonNesting
{
public:
    // The deepest nesting an answer may have; the service's own answers stay far below it.
    static const std::size_t MAX_DEPTH = 512;

    // The offset of the first "[" or "{" outside a string that opens a level deeper than
    // in_limit (the root's own bracket is level 1); in_length when there is none.
    static std::size_t FindTooDeep(const char* in_text, std::size_t in_length, std::size_t in_limit = MAX_DEPTH);

    // Gives the document the parse error of a text too deep at in_offset: that of the text cut
    // before its bracket there, where a value is missing. The parse goes no deeper than the cut.
    static void RefuseTooDeep(const char* in_text, std::size_t in_offset, VJsonDocument& out_document);
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
