// The escape scanner over arbitrary statement text, with both dialects' replacers: only the
// replacers' own refusals may escape, and a text without any construct comes back unchanged. The
// runs of text between constructs end where the regular expression that found them before ends
// them, from each of the first starts.
#include "EscapeSkipOracle.h"

#include "Source/DataEngine/VLegacyReplacer.h"
#include "Source/DataEngine/VStandardReplacer.h"
#include "Support/ErrorException.h"
#include "Support/EscapeSkipScanner.h"
#include "Support/ODBCEscaper.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

using namespace Orvex;

namespace {

// Case-insensitive matching folds some non-ASCII letters onto ASCII ones: only ASCII text is
// checked for being unchanged.
bool MayHoldConstructs(const std::string& in_text)
{
    if (std::any_of(in_text.begin(), in_text.end(), [](unsigned char c) { return c >= 0x80; }))
    {
        return true;
    }
    std::string lower(in_text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::string::npos != lower.find_first_of("{?") || std::string::npos != lower.find("convert(") ||
        std::string::npos != lower.find("like");
}

void CheckRuns(const Support::orvex_wstring& in_text)
{
    static Support::SafeRegex* regex = new Support::SafeRegex(EscapeSkipOracle::PATTERN, EscapeSkipOracle::FLAGS);
    Support::EscapeSkipScanner scanner;
    scanner.SetText(in_text.GetConstBuffer(), in_text.GetLength());
    try
    {
        regex->SetText(in_text);
        // The first starts only: the expression costs up to the whole text from each.
        for (int start = 0; (start < in_text.GetLength()) && (start < 256); ++start)
        {
            if (EscapeSkipOracle::SkipEnd(*regex, start, in_text.GetLength()) != scanner.SkipEnd(start))
            {
                __builtin_trap();
            }
        }
    }
    catch (const Support::ErrorException&)
    {
        // The expression ran out of its limits: it has no answer to hold the scanner to.
    }
    regex->ClearText();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (in_size > 4096)
    {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(in_data), in_size);
    Support::orvex_wstring statement;
    statement.SetFromUTF8(text.data(), static_cast<int>(text.size()));

    CheckRuns(statement);
    static Support::ODBCEscaper* escaper = new Support::ODBCEscaper();
    Vantu::VStandardReplacer standard(0 != (in_size & 1), 0 != (in_size & 2));
    Vantu::VLegacyReplacer legacy;
    Support::ODBCEscaper::IReplacer* replacers[] = { &standard, &legacy };
    for (Support::ODBCEscaper::IReplacer* replacer : replacers)
    {
        try
        {
            const Support::orvex_wstring result = escaper->Apply(*replacer, statement);
            if (!MayHoldConstructs(text) && !(result == statement))
            {
                __builtin_trap();
            }
        }
        catch (const Support::ErrorException&)
        {
            // A refused construct, or a statement the patterns cannot scan.
        }
    }
    return 0;
}
