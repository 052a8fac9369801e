// The conversion listener of one column over many rows: it tags each outcome with the row that
// the caller's counter names.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_IBULKCONVERSIONLISTENER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_IBULKCONVERSIONLISTENER_H

#include <cstdint>

#include "Support/TypedDataWrapper/IConversionListener.h"

namespace Orvex { namespace Support {

class IBulkConversionListener : public IConversionListener
{
public:
    // The counter of the row being converted; it belongs to the caller.
    virtual std::uint32_t& GetRowNumberSource() const = 0;
    // Copies the counter's current value into the listener's own counter; the listener keeps
    // reading the counter it was built with.
    virtual void RegisterRowNumberSource(std::uint32_t& in_rowNumberSource) = 0;
    // Forgets the rows recorded so far.
    virtual void Reset() = 0;
};

}} // namespace Orvex::Support

#endif
