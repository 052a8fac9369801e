/*
 * Supplies a missing plain value by decrypting the entry's "_Enc" counterpart.
 */
#include "VSemantics.h"

#include "Source/Core/VConnection.h"
#include "Support/Variant.h"

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

void VSemantics::GetSensitiveKeyValue(
    DSI::IConnection* in_connection,
    const orvex_wstring& in_key,
    orvex_wstring& io_value,
    const DSI::DSIConnSettingRequestMap& in_settings)
{
    // A plain value wins, and the encrypted one is then not looked at.
    if (io_value.GetLength() > 0)
    {
        return;
    }
    // For the key "PWD" this looks up "PWD_Enc".
    const auto found = in_settings.find(in_key + orvex_wstring(L"_Enc"));
    if (found == in_settings.end() || found->second.GetWStringValue().GetLength() == 0)
    {
        return;
    }
    // With another connection type or no codec, io_value stays empty.
    VConnection* const connection = dynamic_cast<VConnection*>(in_connection);
    if (connection && connection->GetCodec())
    {
        io_value.SetFromUTF8(connection->GetCodec()->Decrypt(found->second.GetStringValue()));
    }
}

} // namespace Vantu
} // namespace Orvex
