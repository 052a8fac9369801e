/*
 * Supplies the test statement's two out-of-line members, a constructor that only forwards to the
 * base and a factory that yields nothing.
 */
#include "TestStatement.h"

#include "DSI/IDataEngine.h"

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace OrvexTest {
namespace TestDataStore {

TestStatement::TestStatement(IConnection* in_connection, bool in_setDefaults) : DSIStatement(in_connection, in_setDefaults)
{
}

AutoPtr<IDataEngine> TestStatement::CreateDataEngine()
{
    return AutoPtr<IDataEngine>();
}

} // namespace TestDataStore
} // namespace OrvexTest
