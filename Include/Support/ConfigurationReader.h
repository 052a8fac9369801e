// The platform front of the INI reader: each load goes through a fresh IniFileConfigurationReader
// with the same key-case choice.
#ifndef ORVEX_SUPPORT_CONFIGURATIONREADER_H
#define ORVEX_SUPPORT_CONFIGURATIONREADER_H

#include "Support/IniFileConfigurationReader.h"

namespace Orvex { namespace Support {

class ConfigurationReader
{
public:
    explicit ConfigurationReader(bool in_keepKeyCase);
    virtual ~ConfigurationReader();

    bool LoadConfiguration(
        IniFileConfigurationReader::SectionMap& io_sections,
        const orvex_wstring& in_directory,
        const orvex_wstring& in_fileName,
        const orvex_wstring* in_sectionFilter);

    bool LoadConfiguration(
        IniFileConfigurationReader::ConfigurationMap& out_map,
        const orvex_wstring& in_directory,
        const orvex_wstring& in_fileName,
        const orvex_wstring* in_section,
        bool in_unused);

private:
    bool m_keepKeyCase;
};

}}

#endif
