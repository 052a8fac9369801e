// The common base of the Kerberos credential classes: the logger and the shared binding.
#ifndef ORVEX_SUPPORT_ORVEXCREDENTIALS_H
#define ORVEX_SUPPORT_ORVEXCREDENTIALS_H

#include "Support/ICredentials.h"

namespace Orvex { namespace Support {

class ILogger;

class OrvexCredentials : public ICredentials
{
public:
    // Neither is owned; the logger may be null.
    OrvexCredentials(ILogger* in_logger, GSSAPIWrapper* in_binding) : m_logger(in_logger), m_binding(in_binding) {}

protected:
    ILogger* m_logger;
    GSSAPIWrapper* m_binding;
};

}} // namespace Orvex::Support

#endif
