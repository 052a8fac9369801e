/*
 * Pairs a data holder with the metadata describing it and tracks, by two flags, which of them this
 * object must delete. Owned parts are built under local owners first, and the setters and copy
 * assignment build a complete new object before swapping it in, so a throw leaves the old state
 * whole. Offset, maximum size and default mark travel with the swap, so a setter also resets them.
 */
#include "Support/TypedDataWrapper/DataRequest.h"

#include "Support/AutoPtr.h"
#include "Support/InvalidArgumentException.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SingletonWrapperT.h"
#include "Support/SupportError.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "TDWErrors.h"

#include <utility>
#include <vector>

namespace Orvex { namespace Support {

DataRequest::DataRequest(SqlData* in_sqlData)
    : m_metadata(nullptr),
      m_sqlData(in_sqlData),
      m_offset(0),
      m_maxSize(0),
      m_ownsSqlData(false),
      m_ownsMetadata(false),
      m_isDefault(false)
{
}

DataRequest::DataRequest(std::int16_t in_sqlType, bool in_isUnsigned) : DataRequest(nullptr)
{
    AutoPtr<SqlTypeMetadata> metadata = SingletonWrapperT<SqlTypeMetadataFactory>::GetInstance().CreateNewSqlTypeMetadata(
        in_sqlType, in_isUnsigned, TDW_BUFFER_OWNED);
    AutoPtr<SqlData> sqlData = SingletonWrapperT<SqlDataFactory>::GetInstance().CreateNewSqlData(*metadata);
    // Both parts stay with local owners until both exist, so a throw from either factory leaks
    // nothing.
    m_metadata = metadata.Detach();
    m_sqlData = sqlData.Detach();
    m_ownsMetadata = true;
    m_ownsSqlData = true;
}

// With in_ownMetadata false the metadata is just referred to and must outlive this object; with
// true a clone is kept.
DataRequest::DataRequest(const SqlTypeMetadata& in_metadata, bool in_ownMetadata) : DataRequest(nullptr)
{
    Initialize(in_metadata, in_ownMetadata);
}

DataRequest::DataRequest(const DataRequest& in_another) : DataRequest(nullptr)
{
    // A borrowed holder is shared by pointer. An owned one is built anew from the metadata, which
    // is cloned if the source owned it; the value in the old holder is not copied here.
    if (!in_another.m_ownsSqlData)
    {
        if (nullptr != in_another.m_metadata)
        {
            ORVEX_THROW_ASSERTION("%s", "!in_another.m_metadata");
        }
        m_sqlData = in_another.m_sqlData;
    }
    else
    {
        if (nullptr == in_another.m_metadata)
        {
            std::vector<orvex_wstring> parameters;
            parameters.push_back(TDWErrors::SourceName(__FILE__));
            parameters.push_back(NumberConverter::ConvertInt32ToWString(__LINE__));
            ORVEX_THROW(InvalidArgumentException(SupportError(OV_ERR_INVALID_ARG), parameters));
        }
        Initialize(*in_another.m_metadata, in_another.m_ownsMetadata);
    }
    m_offset = in_another.m_offset;
    m_maxSize = in_another.m_maxSize;
    m_isDefault = in_another.m_isDefault;
}

DataRequest::DataRequest(DataRequest&& io_another) noexcept : DataRequest(nullptr)
{
    // The source is left with the empty state set up by the delegated constructor, so its
    // destructor deletes nothing.
    Swap(io_another);
}

DataRequest& DataRequest::operator=(const DataRequest& in_another)
{
    DataRequest copy(in_another);
    Swap(copy);
    return *this;
}

DataRequest& DataRequest::operator=(DataRequest&& io_another) noexcept
{
    // The former contents go to io_another and are not freed here; they last until that object
    // gives them up.
    Swap(io_another);
    return *this;
}

DataRequest::~DataRequest()
{
    Destroy();
}

void DataRequest::Swap(DataRequest& io_another) noexcept
{
    std::swap(m_metadata, io_another.m_metadata);
    std::swap(m_sqlData, io_another.m_sqlData);
    std::swap(m_offset, io_another.m_offset);
    std::swap(m_maxSize, io_another.m_maxSize);
    std::swap(m_ownsSqlData, io_another.m_ownsSqlData);
    std::swap(m_ownsMetadata, io_another.m_ownsMetadata);
    std::swap(m_isDefault, io_another.m_isDefault);
}

void DataRequest::SetSqlData(SqlData* in_sqlData)
{
    // The former contents leave with fresh at the end of the call. The holder passed in is
    // borrowed and must not be one this object owns, as that one is deleted here.
    DataRequest fresh(in_sqlData);
    Swap(fresh);
}

void DataRequest::CreateSqlData(std::int16_t in_sqlType, bool in_isUnsigned)
{
    DataRequest fresh(in_sqlType, in_isUnsigned);
    Swap(fresh);
}

void DataRequest::CreateSqlData(const SqlTypeMetadata& in_metadata, bool in_ownMetadata)
{
    // The new parts are made before the old ones go, so in_metadata may be this object's own
    // metadata when in_ownMetadata is true.
    DataRequest fresh(in_metadata, in_ownMetadata);
    Swap(fresh);
}

void DataRequest::Initialize(const SqlTypeMetadata& in_metadata, bool in_ownMetadata)
{
    ORVEX_ASSERT_THROW(!m_metadata);
    ORVEX_ASSERT_THROW(!m_sqlData);
    AutoPtr<SqlTypeMetadata> ownedMetadata;
    const SqlTypeMetadata* metadata = &in_metadata;
    if (in_ownMetadata)
    {
        ownedMetadata = in_metadata.Clone();
        if (ownedMetadata.IsNull())
        {
            ORVEX_THROW_ASSERTION("%s", "m_metadata");
        }
        metadata = ownedMetadata.Get();
    }
    AutoPtr<SqlData> sqlData;
    try
    {
        sqlData = SingletonWrapperT<SqlDataFactory>::GetInstance().CreateNewSqlData(*metadata);
    }
    catch (...)
    {
        // The owned clone goes with ownedMetadata.
        ORVEX_RETHROW;
    }
    if (sqlData.IsNull())
    {
        ORVEX_THROW_ASSERTION("%s", "m_sqlData");
    }
    // Both parts exist by now and the remaining steps just hand over pointers and flags, so
    // ownership cannot be lost halfway.
    ownedMetadata.Detach();
    m_metadata = metadata;
    m_ownsMetadata = in_ownMetadata;
    m_sqlData = sqlData.Detach();
    m_ownsSqlData = true;
}

void DataRequest::Destroy()
{
    // The holder refers to the description: it goes first.
    if (m_ownsSqlData)
    {
        delete m_sqlData;
    }
    if (m_ownsMetadata)
    {
        delete m_metadata;
    }
    // Clearing the pointers and flags makes a second call do nothing.
    m_sqlData = nullptr;
    m_metadata = nullptr;
    m_ownsSqlData = false;
    m_ownsMetadata = false;
}

}} // namespace Orvex::Support
