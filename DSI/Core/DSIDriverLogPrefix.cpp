#include "DSI/DSIDriverLogPrefix.h"

#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"
#include "Support/OrvexSettingReader.h"
#include "Support/Platform.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

namespace {

struct PrefixState
{
    CriticalSection m_lock;
    orvex_wstring m_prefix;
};

PrefixState& GetState()
{
    // Left to the end of the process, so that loggers destroyed late can still ask.
    static PrefixState* const s_state = new PrefixState();
    return *s_state;
}

} // namespace

const char* const DSIDriverLogPrefix::DRIVER_LOG_FILE_NAME = "driver.log";

bool DSIDriverLogPrefix::IsLogPrefixOn()
{
    return OrvexSettingReader::ReadSetting("UseLogPrefix").empty() || OrvexSettingReader::GetUseLogPrefix();
}

orvex_wstring DSIDriverLogPrefix::GetDriverLogPrefix()
{
    PrefixState& state = GetState();
    CriticalSectionLock lock(state.m_lock);
    if (0 == state.m_prefix.GetLength() && IsLogPrefixOn())
    {
        if (const Platform* platform = Platform::GetPlatform())
        {
            const std::string prefix = platform->GetCurrentUserName().GetAsUTF8() + "_" +
                platform->GetDriverProcessId().GetAsUTF8() + "_";
            state.m_prefix.SetFromUTF8(prefix);
        }
    }
    return state.m_prefix;
}

void DSIDriverLogPrefix::SetDriverLogPrefix(const orvex_wstring& in_prefix)
{
    PrefixState& state = GetState();
    CriticalSectionLock lock(state.m_lock);
    state.m_prefix = in_prefix;
}

orvex_wstring DSIDriverLogPrefix::GetDriverLogFileName()
{
    orvex_wstring name = GetDriverLogPrefix();
    name += orvex_wstring(DRIVER_LOG_FILE_NAME);
    return name;
}

} // namespace DSI
} // namespace Orvex
