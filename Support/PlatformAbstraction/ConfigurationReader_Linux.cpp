#include "Support/ConfigurationReader.h"

namespace Orvex { namespace Support {

ConfigurationReader::ConfigurationReader(bool in_keepKeyCase) : m_keepKeyCase(in_keepKeyCase)
{
}

ConfigurationReader::~ConfigurationReader()
{
}

bool ConfigurationReader::LoadConfiguration(
    IniFileConfigurationReader::SectionMap& io_sections,
    const orvex_wstring& in_directory,
    const orvex_wstring& in_fileName,
    const orvex_wstring* in_sectionFilter)
{
    IniFileConfigurationReader reader(m_keepKeyCase);
    return reader.LoadConfiguration(io_sections, in_directory, in_fileName, in_sectionFilter);
}

bool ConfigurationReader::LoadConfiguration(
    IniFileConfigurationReader::ConfigurationMap& out_map,
    const orvex_wstring& in_directory,
    const orvex_wstring& in_fileName,
    const orvex_wstring* in_section,
    bool in_unused)
{
    IniFileConfigurationReader reader(m_keepKeyCase);
    return reader.LoadConfiguration(out_map, in_directory, in_fileName, in_section, in_unused);
}

}}
