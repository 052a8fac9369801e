// The base answer of the semantics hook that needs the type descriptors, which are still to come.
// Until they exist it answers "FuncNotSupported"; nothing in the system asks the hook yet.
#include "DSI/DSIException.h"
#include "DSI/ServerSemantics.h"
#include "Support/OrvexThrow.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

// To become: TypeDescriptor::GetDescriptorForStandardType of the metadata.
TypeDescriptor* ServerSemantics::MakeStandardTypeDescriptor(const SqlTypeMetadata&)
{
    ORVEX_THROW(DSIException(DIAG_GENERAL_ERROR, orvex_wstring("FuncNotSupported")));
}

} // namespace DSI
} // namespace Orvex
