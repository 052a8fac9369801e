#include "Support/IniFileConfigurationReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "OutsideText.h"
#include "SecureEnvironment.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexThrow.h"
#include "Support/ProductException.h"
#include "Support/SensitiveSettings.h"
#include "Support/StringHelpers.h"
#include "Support/TextFile.h"
#include "orvextools/trace.h"

namespace Orvex { namespace Support {

namespace {

const orvex_wstring g_quote("'");
const orvex_wstring g_doubleQuote("\"");

const char* const s_whiteSpace = " \v\n\t\r\f";

std::string Trimmed(const std::string& in_text)
{
    const std::string::size_type first = in_text.find_first_not_of(s_whiteSpace);
    if (std::string::npos == first)
    {
        return std::string();
    }
    const std::string::size_type last = in_text.find_last_not_of(s_whiteSpace);
    return in_text.substr(first, last - first + 1);
}

// The raw line as it may be traced: the value of a secret key is masked.
std::string LineForTrace(const std::string& in_line)
{
    const std::string::size_type equals = in_line.find('=');
    if (std::string::npos != equals && SensitiveSettings::IsSensitive(Trimmed(in_line.substr(0, equals))))
    {
        return in_line.substr(0, equals + 1) + SensitiveSettings::MASK;
    }
    return in_line;
}

// A line that ends the load.
struct LineError
{
    std::string m_message;
};

// Section names, keys and values are text in the application's narrow encoding. The message of a
// failure shows the text unless it is a secret.
orvex_wstring Decode(const std::string& in_text, bool in_isSecret, bool& io_beforeAppEncoding)
{
    try
    {
        return orvex_wstring(in_text);
    }
    catch (const std::exception& e)
    {
        io_beforeAppEncoding = Impl::IsAppEncodingNotReady(e);
        const std::string shown = in_isSecret ? std::string(SensitiveSettings::MASK) : Impl::FromUTF8(in_text).GetAsUTF8();
        throw LineError{ "IniFileConfigurationReader::LoadConfiguration(): Cannot decode \"" + shown + "\": " + e.what() };
    }
}

bool IsOpenedTextFile(const orvex_wstring& in_path, AutoPtr<TextFile>& out_file)
{
    try
    {
        AutoPtr<TextFile> file(new TextFile(in_path, OPENMODE_READONLY, nullptr, false, false));
        if (file->IsOpen())
        {
            out_file = std::move(file);
            return true;
        }
    }
    catch (const ProductException&)
    {
        ORVEX_TRACE(1, "Cannot open '%s': %s", in_path.GetAsUTF8().c_str(),
            ErrorException::GetCurrentExceptionMessage().GetAsUTF8().c_str());
    }
    return false;
}

// HOME, or the null string when it is unset or empty (the home candidate is then skipped).
orvex_wstring GetHomeDirectory()
{
    std::string home;
    if (!Impl::ReadSecureEnvironment("HOME", home) || home.empty())
    {
        ORVEX_TRACE(1, "%s", "IniFileConfigurationReader::OpenIniFile(): HOME is not set; the home directory is not searched");
        return orvex_wstring();
    }
    return orvex_wstring(home);
}

orvex_wstring InHomeDirectory(const orvex_wstring&, const orvex_wstring& in_fileName)
{
    const orvex_wstring home = GetHomeDirectory();
    return home.IsNull() ? home : home + orvex_wstring("/.") + in_fileName;
}

orvex_wstring InETCDirectory(const orvex_wstring&, const orvex_wstring& in_fileName)
{
    return orvex_wstring("/etc/") + in_fileName;
}

orvex_wstring InSpecifiedDirectory(const orvex_wstring& in_directory, const orvex_wstring& in_fileName)
{
    if (in_directory.IsEmpty())
    {
        return orvex_wstring("./") + in_fileName;
    }
    if (in_directory == orvex_wstring("$HOME"))
    {
        return InHomeDirectory(in_directory, in_fileName);
    }
    if (in_directory == orvex_wstring("$ETC"))
    {
        return InETCDirectory(in_directory, in_fileName);
    }
    return in_directory + orvex_wstring("/") + in_fileName;
}

} // namespace

IniFileConfigurationReader::IniFileConfigurationReader(bool in_keepKeyCase) :
    m_keepKeyCase(in_keepKeyCase),
    m_stoppedBeforeAppEncoding(false)
{
}

IniFileConfigurationReader::~IniFileConfigurationReader()
{
}

AutoPtr<TextFile> IniFileConfigurationReader::OpenIniFile(const orvex_wstring& in_directory, const orvex_wstring& in_fileName)
{
    typedef orvex_wstring (*Candidate)(const orvex_wstring&, const orvex_wstring&);
    static const Candidate s_candidates[] = { &InSpecifiedDirectory, &InHomeDirectory, &InETCDirectory };
    AutoPtr<TextFile> file;
    for (Candidate candidate : s_candidates)
    {
        const orvex_wstring path = candidate(in_directory, in_fileName);
        if (!path.IsNull() && IsOpenedTextFile(path, file))
        {
            return file;
        }
    }
    return file;
}

bool IniFileConfigurationReader::LoadConfiguration(
    SectionMap& io_sections,
    const orvex_wstring& in_directory,
    const orvex_wstring& in_fileName,
    const orvex_wstring* in_sectionFilter)
{
    m_stoppedBeforeAppEncoding = false;
    ORVEX_TRACE(1, "%s/%s : [%s]", in_directory.GetAsUTF8().c_str(), in_fileName.GetAsUTF8().c_str(),
        in_sectionFilter ? in_sectionFilter->GetAsUTF8().c_str() : "");
    AutoPtr<TextFile> file = OpenIniFile(in_directory, in_fileName);
    if (!file)
    {
        ORVEX_TRACE(1, "Couldn't open file:");
        return false;
    }

    orvex_wstring filter;
    if (in_sectionFilter)
    {
        filter = *in_sectionFilter;
        filter.ToUpper(orvex_wstring::LOCALE_DEFAULT);
    }
    const orvex_wstring::CaseInsensitiveBehaviour behaviour = io_sections.key_comp().GetBehaviour();
    orvex_wstring currentSection;
    std::uint64_t lineNumber = 0;
    std::string line;
    try
    {
        for (;; ++lineNumber)
        {
            try
            {
                if (!file->ReadLine(line))
                {
                    break;
                }
            }
            catch (const ErrorException&)
            {
                throw LineError{ ErrorException::GetCurrentExceptionMessage().GetAsUTF8() };
            }
            ORVEX_TRACE(3, "Line=\"%s\"", LineForTrace(line).c_str());

            const std::string::size_type comment = line.find_first_of("#;");
            const std::string content = Trimmed(line.substr(0, comment));
            if (content.empty())
            {
                ORVEX_TRACE(3, "%s", "Blank line");
                continue;
            }
            if ('[' == content.front() && ']' == content.back() && content.size() >= 2)
            {
                currentSection = Decode(content.substr(1, content.size() - 2), false, m_stoppedBeforeAppEncoding);
                ORVEX_TRACE(3, "Section=\"%s\"", currentSection.GetAsUTF8().c_str());
                currentSection.ToUpper(orvex_wstring::LOCALE_DEFAULT);
                continue;
            }

            const std::string::size_type equals = content.find('=');
            if (std::string::npos == equals || 0 == equals)
            {
                throw LineError{ "IniFileConfigurationReader::LoadConfiguration(): Expected a key, '=' and a value" };
            }
            const std::string keyText = Trimmed(content.substr(0, equals));
            const std::string valueText = Trimmed(content.substr(equals + 1));
            const bool secret = SensitiveSettings::IsSensitive(keyText);
            orvex_wstring key = Decode(keyText, false, m_stoppedBeforeAppEncoding);
            orvex_wstring value = Decode(valueText, secret, m_stoppedBeforeAppEncoding);
            if (value.GetLength() >= 2)
            {
                const orvex_wstring first = value.Substr(0, 1);
                if (first == g_quote || first == g_doubleQuote)
                {
                    if (value.Find(first, 1) != value.GetLength() - 1)
                    {
                        const std::string shown = secret ? std::string(SensitiveSettings::MASK) : value.GetAsUTF8();
                        ORVEX_TRACE(1, "Value incorrectly quoted: %s", shown.c_str());
                        throw LineError{ "IniFileConfigurationReader::LoadConfiguration(): Value incorrectly quoted: " + shown };
                    }
                    value = value.Substr(1, value.GetLength() - 2);
                }
            }
            ORVEX_TRACE(3, "Key=\"%s\" Value=\"%s\"", key.GetAsUTF8().c_str(),
                secret ? SensitiveSettings::MASK : value.GetAsUTF8().c_str());

            if (in_sectionFilter)
            {
                const bool inSection = (currentSection.IsNull() || filter.IsNull())
                    ? (currentSection.IsNull() && filter.IsNull())
                    : (0 == currentSection.Compare(filter, behaviour));
                ORVEX_TRACE(3, "Curr=\"%s\" Filter=\"%s\" Result=%s", currentSection.GetAsUTF8().c_str(),
                    filter.GetAsUTF8().c_str(), inSection ? "True" : "False");
                if (!inSection)
                {
                    continue;
                }
            }
            if (!m_keepKeyCase)
            {
                key.ToUpper(orvex_wstring::LOCALE_DEFAULT);
            }
            SectionMap::iterator section = io_sections.find(currentSection);
            if (io_sections.end() == section)
            {
                section = io_sections.emplace(currentSection, ConfigurationMap(io_sections.key_comp())).first;
            }
            section->second[key] = value;
        }
    }
    catch (const LineError& error)
    {
        const orvex_wstring name = file->GetName();
        ORVEX_TRACE(1, "Error while reading/parsing line %llu of '%s': %s", static_cast<unsigned long long>(lineNumber),
            name.GetAsUTF8().c_str(), error.m_message.c_str());
        file = nullptr;
        ORVEX_THROW(ProductException(orvex_wstring("IniParseError"),
            std::vector<orvex_wstring>{ name, NumberConverter::ConvertUInt64ToWString(lineNumber) }));
    }
    return true;
}

bool IniFileConfigurationReader::LoadConfiguration(
    ConfigurationMap& out_map,
    const orvex_wstring& in_directory,
    const orvex_wstring& in_fileName,
    const orvex_wstring* in_section,
    bool)
{
    orvex_wstring filter;
    if (in_section)
    {
        filter = *in_section;
        filter.ToUpper(orvex_wstring::LOCALE_DEFAULT);
    }
    SectionMap sections(out_map.key_comp());
    if (!LoadConfiguration(sections, in_directory, in_fileName, &filter))
    {
        return false;
    }
    SectionMap::iterator section = sections.find(filter);
    ConfigurationMap result(out_map.key_comp());
    if (sections.end() != section)
    {
        result.swap(section->second);
    }
    out_map.swap(result);
    return true;
}

}}
