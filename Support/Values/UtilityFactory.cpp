#include "Support/UtilityFactory.h"

namespace Orvex { namespace Support {

UtilityFactory::UtilityFactory() : m_connection(nullptr) {}

UtilityFactory::~UtilityFactory() {}

void UtilityFactory::AssociateConnection(DSI::IConnection& in_connection)
{
    m_connection = &in_connection;
}

}}
