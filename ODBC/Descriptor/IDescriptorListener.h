// Told when an explicitly allocated application descriptor it uses is freed.
#ifndef ORVEX_ODBC_IDESCRIPTORLISTENER_H
#define ORVEX_ODBC_IDESCRIPTORLISTENER_H

namespace Orvex {
namespace ODBC {

class Descriptor;

class IDescriptorListener
{
public:
    virtual ~IDescriptorListener() {}

    virtual void DropDescriptor(Descriptor* in_descriptor) = 0;

    // As DropDescriptor, after a call that runs on the listener and may read the descriptor.
    virtual void DropDescriptorAfterCalls(Descriptor* in_descriptor) { DropDescriptor(in_descriptor); }

    // Counts the drop as a call on the listener, so that the listener stays meanwhile: false,
    // nothing counted, when the listener is going (it then leaves the descriptor itself).
    virtual bool EnterDrop() { return true; }
    virtual void LeaveDrop() {}

    // Whether the listener is in the middle of taking data-at-execution values.
    virtual bool IsAwaitingData() { return false; }
};

} // namespace ODBC
} // namespace Orvex

#endif
