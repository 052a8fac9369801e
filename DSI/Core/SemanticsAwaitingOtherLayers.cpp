// The two base answers of the semantics hooks that need classes still to come: the statement and
// connection bases (for the current catalog) and the type descriptors. Until they exist these
// answer "FuncNotSupported"; nothing in the system asks either hook yet.
#include "DSI/DSIException.h"
#include "DSI/ODBCSemantics.h"
#include "DSI/ServerSemantics.h"
#include "Support/OrvexThrow.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

// To become: the text of DSI_CONN_CURRENT_CATALOG of the statement's parent connection.
orvex_wstring ODBCSemantics::GetCurrentCatalog(IStatement*)
{
    ORVEX_THROW(DSIException(DIAG_GENERAL_ERROR, orvex_wstring("FuncNotSupported")));
}

// To become: TypeDescriptor::GetDescriptorForStandardType of the metadata.
TypeDescriptor* ServerSemantics::MakeStandardTypeDescriptor(const SqlTypeMetadata&)
{
    ORVEX_THROW(DSIException(DIAG_GENERAL_ERROR, orvex_wstring("FuncNotSupported")));
}

} // namespace DSI
} // namespace Orvex
