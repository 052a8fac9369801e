// Reader of INI files: "[section]" headers, "key = value" pairs, comments from "#" or ";" to the
// end of the line, values optionally in apostrophes or double quotation marks. Section names and
// keys are matched case-insensitively; unless the reader keeps the key case, keys are upper-cased
// as they are read.
#ifndef ORVEX_SUPPORT_INIFILECONFIGURATIONREADER_H
#define ORVEX_SUPPORT_INIFILECONFIGURATIONREADER_H

#include <map>

#include "Support/AutoPtr.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class TextFile;

class IniFileConfigurationReader
{
public:
    // Key to text value.
    typedef std::map<orvex_wstring, orvex_wstring, orvex_wstring::CaseInsensitiveComparator> ConfigurationMap;
    // Section name (upper-cased; the null string for the pairs before the first header) to its pairs.
    typedef std::map<orvex_wstring, ConfigurationMap, orvex_wstring::CaseInsensitiveComparator> SectionMap;

    explicit IniFileConfigurationReader(bool in_keepKeyCase);
    virtual ~IniFileConfigurationReader();

    // Reads the file found by OpenIniFile into io_sections; with a filter (a section name, or the
    // null string for the pairs before the first header) only that section's pairs are kept.
    // False when no candidate file opens (io_sections is untouched). A line in error ends the
    // load with ProductException "IniParseError" (file path, line counted from 0); the pairs
    // before it stay in io_sections.
    bool LoadConfiguration(
        SectionMap& io_sections,
        const orvex_wstring& in_directory,
        const orvex_wstring& in_fileName,
        const orvex_wstring* in_sectionFilter);

    // One section (null pointer: the pairs before the first header). On success out_map's former
    // contents are replaced by the section's pairs; on failure or error it is unchanged. The last
    // argument has no effect.
    bool LoadConfiguration(
        ConfigurationMap& out_map,
        const orvex_wstring& in_directory,
        const orvex_wstring& in_fileName,
        const orvex_wstring* in_section,
        bool in_unused);

    // The first of these that opens for reading: the file in the directory ("./" for an empty
    // one; "$HOME" and "$ETC" name those places), the hidden file ".<name>" in the home directory
    // (skipped when HOME is unset or empty), "/etc/<name>". Null when none opens.
    AutoPtr<TextFile> OpenIniFile(const orvex_wstring& in_directory, const orvex_wstring& in_fileName);

    // Whether the last load stopped at text that cannot be decoded before the application's
    // narrow encoding is set (so the same file may read well once it is).
    bool StoppedBeforeAppEncoding() const { return m_stoppedBeforeAppEncoding; }

private:
    bool m_keepKeyCase;
    bool m_stoppedBeforeAppEncoding;
};

}}

#endif
