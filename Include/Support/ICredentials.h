#ifndef ORVEX_SUPPORT_ICREDENTIALS_H
#define ORVEX_SUPPORT_ICREDENTIALS_H

namespace Orvex { namespace Support {

// Opaque credentials of a data-store connection; owned by the connection handle.
class ICredentials
{
public:
    virtual ~ICredentials() {}
};

}} // namespace Orvex::Support

#endif
