#include "Support/UtilityFactory.h"

#include <gtest/gtest.h>

using namespace Orvex::Support;

namespace {

class DriverFactory : public UtilityFactory
{
};

TEST(UtilityFactoryConnection, AssociationIsStoredAndReplaced)
{
    int first = 0;
    int second = 0;
    // The factory only stores the address; it never uses the connection.
    Orvex::DSI::IConnection& one = *reinterpret_cast<Orvex::DSI::IConnection*>(&first);
    Orvex::DSI::IConnection& two = *reinterpret_cast<Orvex::DSI::IConnection*>(&second);

    UtilityFactory* factory = new DriverFactory();
    EXPECT_EQ(nullptr, factory->GetAssociatedConnection());
    factory->AssociateConnection(one);
    EXPECT_EQ(&one, factory->GetAssociatedConnection());
    factory->AssociateConnection(two);
    EXPECT_EQ(&two, factory->GetAssociatedConnection());
    delete factory;
}

} // namespace
