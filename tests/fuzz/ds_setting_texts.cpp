// Setting texts of the driver support: the user-agent grammar, sizes, multiplied numbers,
// durations, UTF-8 prefixes and product-identity documents. None may throw anything but the
// grammar's ErrorException, and each answer keeps its bounds.
#include "DriverSupport/Core/DSConnectionUtils.h"
#include "DSI/DSILogger.h"
#include "DriverSupport/GeneralUtils/DSStringUtils.h"
#include "DriverSupport/Product/DriverID.h"
#include "Support/ErrorException.h"

#include <cstdint>
#include <string>

using namespace Orvex;

namespace {

// Created at LOG_TRACE but writing nothing, so the setting readers can log about each odd text
// without filling the fuzzer's output.
class QuietLogger : public DSI::DSILogger
{
public:
    QuietLogger() : DSI::DSILogger(Support::LOG_TRACE, "") {}
    void LogLine(Support::LogLevel, const char*, const char*, const char*, const char*, va_list&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (in_size > 4096)
    {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(in_data), in_size);
    // This is the only call whose ErrorException is caught. One thrown by any later call leaves
    // the function and ends the run as a failure.
    try
    {
        DriverSupport::DSConnectionUtils::ValidateUserAgentEntry(text);
    }
    catch (const Support::ErrorException&)
    {
    }

    const std::uint32_t size = DriverSupport::DSStringUtils::ConvertStringToMaxFileSize(text, 7);
    (void)size;

    QuietLogger log;
    // 123 marks the value as untouched: when the parse reports failure it must still be there.
    // After a success any number is accepted.
    std::uint64_t value = 123;
    if (!DriverSupport::DSStringUtils::ParseNumericValueStrWithMiltiplier(text, 1, value, nullptr, &log) && 123 != value)
    {
        __builtin_trap();
    }
    (void)DriverSupport::DSStringUtils::ConvertTimeStringToMilliseconds(text, log);

    const std::uint32_t count = static_cast<std::uint32_t>(in_size);
    // The character counts include 0, which must give 0 bytes, and counts beyond a short input:
    // for two bytes and 8 characters the answer may still be no more than 2. The bytes are
    // arbitrary, so sequences may be malformed or cut off at the end.
    for (std::uint32_t chars : {0u, 1u, 3u, 8u, 9u, count})
    {
        const std::uint32_t bytes = DriverSupport::DSStringUtils::GetNumBytesToFetchFromUTF8String(in_data, count, chars);
        if (bytes > count || (chars == 0 && bytes != 0))
        {
            __builtin_trap();
        }
    }

    DriverSupport::DriverID::Entries entries;
    DriverSupport::DriverID::ParseContent(text, entries);
    return 0;
}
