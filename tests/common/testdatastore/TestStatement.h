// The test data store's statement: the statement base with no data engine of its own yet.
#pragma once

#include "DSI/DSIStatement.h"

namespace OrvexTest {
namespace TestDataStore {

class TestStatement : public Orvex::DSI::DSIStatement
{
public:
    TestStatement(Orvex::DSI::IConnection* in_connection, bool in_setDefaults);

    // None yet: an empty pointer.
    Orvex::Support::AutoPtr<Orvex::DSI::IDataEngine> CreateDataEngine() override;
};

} // namespace TestDataStore
} // namespace OrvexTest
