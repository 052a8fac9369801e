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
};

} // namespace ODBC
} // namespace Orvex

#endif
