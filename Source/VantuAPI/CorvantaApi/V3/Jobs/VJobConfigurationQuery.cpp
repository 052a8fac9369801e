#include "VJobConfigurationQuery.h"

#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VBodyWriting.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VJobConfigurationQuery::VJobConfigurationQuery() :
    m_encryption(new VEncryptionConfiguration()), m_destinationTable(new VTableReference())
{
}

VJobConfigurationQuery::~VJobConfigurationQuery()
{
    m_destinationTable.Reset();
    m_encryption.Reset();
    m_defaultDataset.Reset();
}

VJobConfigurationQuery* VJobConfigurationQuery::SetQuery(std::string in_query)
{
    m_query = std::move(in_query);
    AddString(CV_REQUESTKEY_QUERY, m_query);
    return this;
}

VJobConfigurationQuery* VJobConfigurationQuery::SetWriteDisposition(std::string in_disposition)
{
    m_writeDisposition = std::move(in_disposition);
    AddString(CV_REQUESTKEY_WRITEDISPOSITION, m_writeDisposition);
    return this;
}

VJobConfigurationQuery* VJobConfigurationQuery::SetUseLegacySql(bool in_useLegacySql)
{
    AddBool(CV_REQUESTKEY_USELEGACYSQL, in_useLegacySql);
    return this;
}

VJobConfigurationQuery* VJobConfigurationQuery::SetUseQueryCache(bool in_useQueryCache)
{
    AddBool(CV_REQUESTKEY_USEQUERYCACHE, in_useQueryCache);
    return this;
}

VJobConfigurationQuery* VJobConfigurationQuery::SetAllowLargeResults(bool in_allowLargeResults)
{
    AddBool(CV_REQUESTKEY_ALLOWLARGERESULTS, in_allowLargeResults);
    return this;
}

VJobConfigurationQuery* VJobConfigurationQuery::SetCreateSession(bool in_createSession)
{
    AddBool(CV_REQUESTKEY_CREATESESSION, in_createSession);
    return this;
}

VJobConfigurationQuery* VJobConfigurationQuery::SetDefaultDataset(Support::AutoPtr<VDatasetReference>& io_dataset)
{
    m_defaultDataset.Swap(io_dataset);
    AttachDatasetReference(*this, m_defaultDataset.Get());
    return this;
}

VJobConfigurationQuery* VJobConfigurationQuery::SetDestinationTable(Support::AutoPtr<VTableReference>& io_table)
{
    m_destinationTable.Swap(io_table);
    AddMember(CV_REQUESTKEY_DESTINATIONTABLE, m_destinationTable->GetRequestValue());
    return this;
}

VJobConfigurationQuery* VJobConfigurationQuery::SetDestinationEncryptionConfig(
    Support::AutoPtr<VEncryptionConfiguration>& io_config)
{
    m_encryption.Swap(io_config);
    AddMember(CV_REQUESTKEY_ENCRYPTIONCONFIG, m_encryption->GetRequestValue());
    return this;
}

VJobConfigurationQuery* VJobConfigurationQuery::SetFormatOptions(std::string in_key, std::string in_value)
{
    m_formatOptionKey = std::move(in_key);
    m_formatOptionValue = std::move(in_value);
    AttachFormatOption(*this, m_formatOptionKey, m_formatOptionValue);
    return this;
}

VJobConfigurationQuery* VJobConfigurationQuery::SetParameterMode(std::string in_mode)
{
    return DoSetParameterMode(*this, std::move(in_mode));
}

VJobConfigurationQuery* VJobConfigurationQuery::SetQueryParameters(Support::AutoPtr<VQueryParameters>& io_parameters)
{
    return DoSetQueryParameters(*this, io_parameters);
}

VJobConfigurationQuery* VJobConfigurationQuery::SetQueryProperties(Support::AutoPtr<VQueryProperties>& io_properties)
{
    return DoSetQueryProperties(*this, io_properties);
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
