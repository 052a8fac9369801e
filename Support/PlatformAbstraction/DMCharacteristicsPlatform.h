// The platform half of driver-manager detection (internal).
#ifndef ORVEX_SUPPORT_DMCHARACTERISTICSPLATFORM_H
#define ORVEX_SUPPORT_DMCHARACTERISTICSPLATFORM_H

#include <cstddef>
#include <memory>
#include <optional>

namespace Orvex { namespace Support { namespace Impl {

// Whether the module holding the driver's code exports SQLDriverLoad; nothing when that cannot be
// told.
std::optional<bool> ThisModuleExportsSQLDriverLoad();

// The return addresses of the current call stack, innermost first. The first 252 live in the
// object itself, so a shallow stack allocates nothing.
class StackCapture
{
public:
    StackCapture();
    StackCapture(const StackCapture&) = delete;
    StackCapture& operator=(const StackCapture&) = delete;

    std::size_t GetCount() const { return m_count; }
    void* GetAddress(std::size_t in_index) const { return m_frames[in_index]; }

private:
    enum { INLINE_FRAMES = 252 };

    void* m_inline[INLINE_FRAMES];
    std::unique_ptr<void*[]> m_heap;
    void** m_frames;
    std::size_t m_count;
};

}}}

#endif
