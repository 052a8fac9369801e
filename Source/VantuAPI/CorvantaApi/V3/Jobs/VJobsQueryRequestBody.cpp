/*
 * Fills the jobs.query JSON body: a setter writes its member into the underlying document at once
 * and returns the body, so calls can be chained. Texts and the default dataset are also held in
 * members of this class, while parameter mode, parameters and query properties go through helpers.
 * A key whose setter is not called is not written here.
 */
#include "VJobsQueryRequestBody.h"

#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VBodyWriting.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VJobsQueryRequestBody::VJobsQueryRequestBody() : m_dryRun(false)
{
}

VJobsQueryRequestBody::~VJobsQueryRequestBody()
{
    // Runs before the members and the base document are destroyed, so the dataset goes first.
    m_defaultDataset.Reset();
}

VJobsQueryRequestBody* VJobsQueryRequestBody::SetQuery(std::string in_query)
{
    m_query = std::move(in_query);
    AddString(CV_REQUESTKEY_QUERY, m_query);
    return this;
}

VJobsQueryRequestBody* VJobsQueryRequestBody::SetDryRun(bool in_dryRun)
{
    // Kept beside the document because VJobsQueryResponse asks IsDryRun() when it is built from
    // the request; writing the key any other way would leave the flag unchanged.
    m_dryRun = in_dryRun;
    AddBool(CV_REQUESTKEY_DRYRUN, in_dryRun);
    return this;
}

VJobsQueryRequestBody* VJobsQueryRequestBody::SetUseLegacySql(bool in_useLegacySql)
{
    AddBool(CV_REQUESTKEY_USELEGACYSQL, in_useLegacySql);
    return this;
}

VJobsQueryRequestBody* VJobsQueryRequestBody::SetUseQueryCache(bool in_useQueryCache)
{
    AddBool(CV_REQUESTKEY_USEQUERYCACHE, in_useQueryCache);
    return this;
}

VJobsQueryRequestBody* VJobsQueryRequestBody::SetCreateSession(bool in_createSession)
{
    AddBool(CV_REQUESTKEY_CREATESESSION, in_createSession);
    return this;
}

VJobsQueryRequestBody* VJobsQueryRequestBody::SetDefaultDataset(Support::AutoPtr<VDatasetReference>& io_dataset)
{
    // Swap hands over ownership: the caller's pointer is left with what was held before, which is
    // empty on the first call and the earlier dataset on a second one.
    m_defaultDataset.Swap(io_dataset);
    AttachDatasetReference(*this, m_defaultDataset.Get());
    return this;
}

VJobsQueryRequestBody* VJobsQueryRequestBody::SetLocation(std::string in_location)
{
    m_location = std::move(in_location);
    AddString(CV_REQUESTKEY_LOCATION, m_location);
    return this;
}

VJobsQueryRequestBody* VJobsQueryRequestBody::SetQueryRequestId(std::string in_requestId)
{
    m_requestId = std::move(in_requestId);
    AddString(CV_REQUESTKEY_QUERY_REQUEST_ID, m_requestId);
    return this;
}

VJobsQueryRequestBody* VJobsQueryRequestBody::SetJobCreationMode(std::string in_mode)
{
    m_jobCreationMode = std::move(in_mode);
    AddString(CV_REQUESTKEY_JOBCREATIONMODE, m_jobCreationMode);
    return this;
}

VJobsQueryRequestBody* VJobsQueryRequestBody::SetMaxResults(std::uint32_t in_maxResults)
{
    AddSizeT(CV_REQUESTKEY_MAXRESULTS, in_maxResults);
    return this;
}

VJobsQueryRequestBody* VJobsQueryRequestBody::SetTimeoutMs(std::uint32_t in_timeoutMs)
{
    AddSizeT(CV_REQUESTKEY_TIMEOUTMS, in_timeoutMs);
    return this;
}

VJobsQueryRequestBody* VJobsQueryRequestBody::SetFormatOptions(std::string in_key, std::string in_value)
{
    // One pair is held, so a second call replaces key and value together.
    m_formatOptionKey = std::move(in_key);
    m_formatOptionValue = std::move(in_value);
    AttachFormatOption(*this, m_formatOptionKey, m_formatOptionValue);
    return this;
}

VJobsQueryRequestBody* VJobsQueryRequestBody::SetParameterMode(std::string in_mode)
{
    return DoSetParameterMode(*this, std::move(in_mode));
}

VJobsQueryRequestBody* VJobsQueryRequestBody::SetQueryParameters(Support::AutoPtr<VQueryParameters>& io_parameters)
{
    // The caller's pointer is passed on by reference, so the helper can take over what it holds.
    return DoSetQueryParameters(*this, io_parameters);
}

VJobsQueryRequestBody* VJobsQueryRequestBody::SetQueryProperties(Support::AutoPtr<VQueryProperties>& io_properties)
{
    return DoSetQueryProperties(*this, io_properties);
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
