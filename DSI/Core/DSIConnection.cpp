#include "DSI/DSIConnection.h"

#include "DSI/Client/DSISqlToCBulkConverterFactory.h"
#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIConnProperties.h"
#include "DSI/DSIDefaultMetadataFilterFactory.h"
#include "DSI/DSIException.h"
#include "DSI/DSIExceptionUtilities.h"
#include "DSI/DSIPropertyUtilities.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "DSI/InvalidCatalogException.h"
#include "Support/ConnectionSettingParser.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexSettingReader.h"
#include "Support/OrvexThrow.h"
#include "Support/SensitiveSettings.h"
#include "Support/TypedDataWrapper/SqlCDataPool.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"
#include "Support/UtilityFactory.h"

#include "PropertyMapCloner.h"

#include <cstdint>

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

namespace {

const char* const DSI_NAMESPACE = "Orvex::DSI";
const char* const CLASS_NAME = "DSIConnection";

// The value list of a setting that takes any value.
const std::vector<Variant>& RequiredIndicatorVec()
{
    static const std::vector<Variant> s_values(1, Variant(ConnectionSettingParser::REQ_INDICATOR));
    return s_values;
}

const orvex_wstring& DsnKey()
{
    static const orvex_wstring s_key(L"DSN");
    return s_key;
}

// What a log line shows for a value that must stay out of the logs.
const char* const MASKED_VALUE = "***";

// A locale name as the message files are looked up by: letters, digits, '-' and '_', at most 35
// characters. Anything else would become part of a file path.
bool IsLocaleName(const std::string& in_locale)
{
    if (in_locale.empty() || (35 < in_locale.size()))
    {
        return false;
    }
    for (char c : in_locale)
    {
        const bool letter = (('a' <= c) && (c <= 'z')) || (('A' <= c) && (c <= 'Z'));
        const bool digit = ('0' <= c) && (c <= '9');
        if (!letter && !digit && ('-' != c) && ('_' != c))
        {
            return false;
        }
    }
    return true;
}

bool VerifySetting(
    const orvex_wstring& in_key,
    const DSIConnSettingRequestMap& in_connectionSettings,
    const std::vector<Variant>& in_acceptedValues,
    DSIConnSettingResponseMap& io_connResponseMap,
    ConnectionSettingStatus in_status,
    bool in_allowEmpty)
{
    DSIConnSettingRequestMap::const_iterator it = in_connectionSettings.find(in_key);
    if (in_connectionSettings.end() != it)
    {
        if (in_allowEmpty || !it->second.GetStringValue().empty())
        {
            return true;
        }
    }

    AutoPtr<ConnectionSetting> setting(new ConnectionSetting(in_status));
    setting->SetLabel(in_key);
    setting->SetAllowEmpty(in_allowEmpty);
    for (const Variant& value : in_acceptedValues)
    {
        setting->InsertValue(value);
    }

    DSIConnSettingResponseMap::iterator entry = io_connResponseMap.find(in_key);
    if (io_connResponseMap.end() == entry)
    {
        io_connResponseMap.emplace(in_key, setting.Get());
        setting.Detach();
    }
    else
    {
        ConnectionSetting* old = entry->second;
        entry->second = setting.Detach();
        delete old;
    }
    return false;
}

AttributeData* MakeNumber(AttributeType in_type, std::int64_t in_number)
{
    switch (in_type)
    {
        case ATTR_INT16:
            return AttributeData::MakeNewInt16AttributeData(static_cast<std::int16_t>(in_number));
        case ATTR_UINT16:
            return AttributeData::MakeNewUInt16AttributeData(static_cast<std::uint16_t>(in_number));
        case ATTR_INT32:
            return AttributeData::MakeNewInt32AttributeData(static_cast<std::int32_t>(in_number));
        case ATTR_UINT32:
            return AttributeData::MakeNewUInt32AttributeData(static_cast<std::uint32_t>(in_number));
        case ATTR_INT_NATIVE:
            return AttributeData::MakeNewIntNativeAttributeData(static_cast<AttributeData::IntNative>(in_number));
        case ATTR_UINT_NATIVE:
            return AttributeData::MakeNewUIntNativeAttributeData(static_cast<AttributeData::UIntNative>(in_number));
        default:
            ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(in_type));
    }
}

} // namespace

DSIConnection::DSIConnection(IEnvironment* in_environment, bool in_setDefaults) :
    m_environment(in_environment),
    m_transactionStateListener(nullptr),
    m_locale(OrvexSettingReader::GetDriverLocale()),
    m_isLocaleResolved(false),
    m_isDialogAllowed(false),
    m_parentWindowHandle(nullptr),
    m_warningListener(nullptr),
    m_isBeingReset(false),
    m_isCharEncodingApplied(false)
{
    ORVEX_ASSERT_THROW(m_environment);
    ENTRANCE_LOG_SWALLOW_EXCEPTIONS(GetLog(), DSI_NAMESPACE, CLASS_NAME, CLASS_NAME);
    if (in_setDefaults)
    {
        SetDefaultPropertyValues();
    }
    CreateTypeObjects();
}

DSIConnection::~DSIConnection()
{
    ClearPropertyValues();
}

void DSIConnection::CreateTypeObjects()
{
    AutoPtr<UtilityFactory> factory = m_environment->GetParentDriver()->CreateUtilityFactory();
    ORVEX_ASSERT_THROW(factory);
    factory->AssociateConnection(*this);

    m_sqlConverterFactory = factory->CreateSqlConverterFactory();
    if (m_sqlConverterFactory)
    {
        m_sqlConverterFactory->AssociateConversionFlagsSource(this);
    }
    m_sqlDataFactory = factory->CreateSqlDataFactory();
    m_sqlDataTypeUtilities = factory->CreateSqlDataTypeUtilities();
    m_sqlTypeMetadataFactory = factory->CreateSqlTypeMetadataFactory();
    ORVEX_ASSERT_THROW(m_sqlTypeMetadataFactory);
    m_sqlTypeMetadataFactory->AssociateConversionFlagsSource(this);
    m_sqlCDataTypeUtilities = factory->CreateSqlCDataTypeUtilities();
    m_sqlCTypeMetadataFactory = factory->CreateSqlCTypeMetadataFactory();
    ORVEX_ASSERT_THROW(m_sqlCTypeMetadataFactory);
    m_sqlCTypeMetadataFactory->SetCCharEncoding(orvex_wstring::s_appCharEncoding);

    if (!m_sqlTypeMetadataFactory->GetSqlDataTypeUtilities())
    {
        m_sqlTypeMetadataFactory->SetSqlDataTypeUtilities(m_sqlDataTypeUtilities.Get());
    }
    if (!m_sqlCTypeMetadataFactory->GetSqlCDataTypeUtilities())
    {
        m_sqlCTypeMetadataFactory->SetSqlCDataTypeUtilities(m_sqlCDataTypeUtilities.Get());
    }

    m_typeConversionInfo.Attach(new TypeConversionInfo(
        m_sqlCDataTypeUtilities.Get(), m_sqlDataTypeUtilities.Get(), m_sqlConverterFactory.Get()));
    if (m_sqlConverterFactory)
    {
        m_sqlConverterFactory->AssociateTypeConversionInfo(m_typeConversionInfo.Get());
    }
    m_sqlCDataPool.Attach(new SqlCDataPool(*m_sqlCTypeMetadataFactory));
}

// IWarningSource ----------------------------------------------------------------------------------

SharedPtr<IMessageSource> DSIConnection::GetMessageSource()
{
    ORVEX_ASSERT_THROW(m_environment);
    return m_environment->GetMessageSource();
}

IWarningListener* DSIConnection::GetWarningListener()
{
    return m_warningListener;
}

void DSIConnection::RegisterWarningListener(IWarningListener* in_listener)
{
    m_warningListener = in_listener;
}

// Transactions ------------------------------------------------------------------------------------

void DSIConnection::BeginTransaction()
{
    ORVEX_THROW(DSIException(DIAG_GENERAL_ERROR, orvex_wstring(L"FuncNotSupported")));
}

void DSIConnection::Commit()
{
    ORVEX_THROW(DSIException(DIAG_GENERAL_ERROR, orvex_wstring(L"FuncNotSupported")));
}

void DSIConnection::Rollback()
{
    ORVEX_THROW(DSIException(DIAG_GENERAL_ERROR, orvex_wstring(L"FuncNotSupported")));
}

// Properties --------------------------------------------------------------------------------------

void DSIConnection::ClonePropertyMap(DSIConnPropertyValueMap& io_map)
{
    PropertyMapCloner::CloneInto(m_properties, io_map);
}

AttributeData* DSIConnection::GetProperty(DSIConnPropertyKey in_key)
{
    auto it = m_properties.find(in_key);
    if (m_properties.end() == it)
    {
        const orvex_wstring& name = DSIConnProperties::GetPropertyName(in_key);
        const orvex_wstring parameter =
            name.IsEmpty() ? NumberConverter::ConvertInt32ToWString(static_cast<std::int32_t>(in_key)) : name;
        ORVEX_THROW(DSIException(DIAG_GENERAL_ERROR, orvex_wstring(L"DSIConnPropNotFound"), {parameter}));
    }
    return it->second;
}

void DSIConnection::SetProperty(DSIConnPropertyKey in_key, AttributeData* in_value)
{
    ORVEX_ASSERT_THROW(in_value);
    AutoPtr<AttributeData> value(in_value);

    if ((DSI_CONN_CURRENT_CATALOG == in_key) && !m_isBeingReset)
    {
        const orvex_wstring& catalog = value->GetWStringValue();
        if (!IsValidCatalog(catalog))
        {
            ORVEX_THROW(InvalidCatalogException(DSI_ERROR, orvex_wstring(L"InvalidCurrentCatalog"), {catalog}));
        }
    }

    TRACE_LOG_SWALLOW_EXCEPTIONS(GetLog(), DSI_NAMESPACE, CLASS_NAME, "SetProperty", "%s = %s",
        DSIConnProperties::GetPropertyName(in_key).GetAsUTF8().c_str(),
        IsSecretProperty(in_key) ? MASKED_VALUE : value->ToString().GetAsUTF8().c_str());

    // The map deletes the value itself if it cannot store it.
    m_properties.TakeOwnership(in_key, value.Detach());
}

void DSIConnection::ClearPropertyValues()
{
    m_properties.DeleteClear();
}

bool DSIConnection::IsSecretProperty(DSIConnPropertyKey in_key)
{
    return DSI_CONN_CONNECTION_STRING == in_key;
}

AttributeData* DSIConnection::MakeDefaultValue(DSIConnPropertyKey in_key)
{
    const DSIConnPropertyDefinition& row = DSIConnProperties::GetDefinition(in_key);
    switch (row.m_defaultKind)
    {
        case DSIConnPropertyDefault::NUMBER:
            return MakeNumber(row.m_type, row.m_number);
        case DSIConnPropertyDefault::TEXT:
            return AttributeData::MakeNewWStringAttributeData(orvex_wstring(row.m_text, ORVEX_NTS, ENC_UTF8));
        case DSIConnPropertyDefault::COLLATION:
        {
            orvex_wstring collation;
            FindDefaultCollationSeq(collation);
            return AttributeData::MakeNewWStringAttributeData(std::move(collation));
        }
        case DSIConnPropertyDefault::APP_ENCODING:
            return AttributeData::MakeNewInt16AttributeData(static_cast<std::int16_t>(orvex_wstring::s_appCharEncoding));
        case DSIConnPropertyDefault::DRIVER:
        {
            // The driver's name and version through the virtual accessor, the rest through the
            // environment given at construction.
            IEnvironment* environment = ((DSI_CONN_DRIVER_NAME == in_key) || (DSI_CONN_DRIVER_VER == in_key))
                ? GetParentEnvironment()
                : m_environment;
            return environment->GetParentDriver()
                ->GetProperty(static_cast<DSIDriverPropertyKey>(row.m_number))
                ->Clone();
        }
        case DSIConnPropertyDefault::UTILITY:
            break;
    }
    ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(row.m_defaultKind));
}

void DSIConnection::SetDefaultPropertyValues()
{
    DSIPropertyUtilities::SetCatalogSupport(this, true);
    DSIPropertyUtilities::SetReadOnly(this, true);
    DSIPropertyUtilities::SetSchemaSupport(this, true);
    DSIPropertyUtilities::SetStoredProcedureSupport(this, false);

    for (DSIConnPropertyKey key : DSIConnProperties::GetPropertyList())
    {
        if (DSIConnPropertyDefault::UTILITY != DSIConnProperties::GetDefinition(key).m_defaultKind)
        {
            SetProperty(key, MakeDefaultValue(key));
        }
    }
}

// Custom properties -------------------------------------------------------------------------------

AttributeData* DSIConnection::GetCustomProperty(int in_key)
{
    ORVEX_THROW(DSIException(
        DIAG_GENERAL_ERROR, orvex_wstring(L"CustomPropNotFound"), {NumberConverter::ConvertInt32ToWString(in_key)}));
}

AttributeType DSIConnection::GetCustomPropertyType(int in_key)
{
    return GetCustomProperty(in_key)->GetType();
}

void DSIConnection::SetCustomProperty(int in_key, AttributeData* in_value)
{
    delete in_value;
    ORVEX_THROW(DSIException(
        DIAG_GENERAL_ERROR, orvex_wstring(L"CustomPropNotFound"), {NumberConverter::ConvertInt32ToWString(in_key)}));
}

bool DSIConnection::IsCustomProperty(int)
{
    return false;
}

// Connecting and settings -------------------------------------------------------------------------

void DSIConnection::Connect(const ConnectionSettingsRequest& in_connSettingsRequest)
{
    IConnection::Connect(in_connSettingsRequest);
}

void DSIConnection::UpdateConnectionSettings(
    const ConnectionSettingsRequest& in_connSettingsRequest,
    DSIConnSettingResponseMap& out_connectionSettings)
{
    IConnection::UpdateConnectionSettings(in_connSettingsRequest, out_connectionSettings);
}

bool DSIConnection::PromptDialog(
    DSIConnSettingResponseMap& io_connResponseMap,
    ConnectionSettingsRequest& io_connSettingsRequest,
    void* in_parentWindow,
    PromptType in_promptType)
{
    return IConnection::PromptDialog(io_connResponseMap, io_connSettingsRequest, in_parentWindow, in_promptType);
}

void DSIConnection::UpdateResultConnectionString(DSIConnSettingRequestMap&)
{
}

void DSIConnection::SetConnectionSettings(const DSIConnSettingRequestMap& in_connectionSettings)
{
    CriticalSectionLock lock(m_criticalSection);
    m_connectionSettings.clear();
    for (const DSIDefaultConnStrBehaviourMap::value_type& behaviour : GetDefaultConnStrBehaviour())
    {
        DSIConnSettingRequestMap::const_iterator it = in_connectionSettings.find(behaviour.second);
        if (in_connectionSettings.end() != it)
        {
            m_connectionSettings.insert(*it);
        }
    }
    DSIConnSettingRequestMap::const_iterator dsn = in_connectionSettings.find(DsnKey());
    if (in_connectionSettings.end() != dsn)
    {
        m_connectionSettings.insert(*dsn);
    }

    for (const DSIConnSettingRequestMap::value_type& setting : m_connectionSettings)
    {
        TRACE_LOG_SWALLOW_EXCEPTIONS(GetLog(), DSI_NAMESPACE, CLASS_NAME, "SetConnectionSettings", "%s = %s",
            setting.first.GetAsUTF8().c_str(),
            IsSensitiveAttribute(setting.first) ? MASKED_VALUE : setting.second.GetStringValue().c_str());
    }
}

void DSIConnection::SetLocaleIfNeeded(const DSIConnSettingRequestMap& in_connectionSettings)
{
    CriticalSectionLock lock(m_criticalSection);
    if (m_isLocaleResolved)
    {
        return;
    }
    const DSIDefaultConnStrBehaviourMap& behaviours = GetDefaultConnStrBehaviour();
    DSIDefaultConnStrBehaviourMap::const_iterator localeKey = behaviours.find(DSI_CONN_STR_LOCALE);
    if (behaviours.end() != localeKey)
    {
        DSIConnSettingRequestMap::const_iterator it = in_connectionSettings.find(localeKey->second);
        if (in_connectionSettings.end() != it)
        {
            const std::string locale = it->second.GetStringValue();
            if (IsLocaleName(locale))
            {
                m_locale = locale;
            }
            else
            {
                WARNING_LOG_SWALLOW_EXCEPTIONS(GetLog(), DSI_NAMESPACE, CLASS_NAME, "SetLocaleIfNeeded",
                    "The %s setting is not a locale name; the connection keeps the locale %s.",
                    localeKey->second.GetAsUTF8().c_str(), m_locale.c_str());
            }
        }
    }
    m_isLocaleResolved = true;
}

const std::string& DSIConnection::GetLocale()
{
    CriticalSectionLock lock(m_criticalSection);
    SetLocaleIfNeeded(m_connectionSettings);
    return m_locale;
}

const orvex_wstring& DSIConnection::GetDataSourceName()
{
    DSIConnSettingRequestMap::const_iterator it = m_connectionSettings.find(DsnKey());
    if (m_connectionSettings.end() == it)
    {
        return orvex_wstring::Empty();
    }
    return it->second.GetWStringValue();
}

void DSIConnection::FindDefaultCollationSeq(orvex_wstring& out_collationSeq)
{
    orvex_wstring sequence(orvex_wstring::GetEncodingName(orvex_wstring::GetDataBaseWCharEncoding()), ORVEX_NTS, ENC_UTF8);
    if (!sequence.IsEmpty())
    {
        sequence += "_";
    }
    SharedPtr<ICollation> collation = DSIColumnMetadata::GetDefaultCollation();
    if (collation)
    {
        sequence += collation->GetCollationName();
    }
    out_collationSeq = std::move(sequence);
}

// Setting checks ----------------------------------------------------------------------------------

bool DSIConnection::GetOptionalSetting(
    const orvex_wstring& in_key,
    const DSIConnSettingRequestMap& in_connectionSettings,
    const Variant** out_value)
{
    DSIConnSettingRequestMap::const_iterator it = in_connectionSettings.find(in_key);
    if (in_connectionSettings.end() == it)
    {
        return false;
    }
    *out_value = &it->second;
    return true;
}

const Variant& DSIConnection::GetOptionalSettingOrDefault(
    const orvex_wstring& in_key,
    const DSIConnSettingRequestMap& in_connectionSettings,
    const Variant& in_default)
{
    DSIConnSettingRequestMap::const_iterator it = in_connectionSettings.find(in_key);
    return (in_connectionSettings.end() == it) ? in_default : it->second;
}

const Variant& DSIConnection::GetRequiredSetting(
    const orvex_wstring& in_key,
    const DSIConnSettingRequestMap& in_connectionSettings)
{
    DSIConnSettingRequestMap::const_iterator it = in_connectionSettings.find(in_key);
    if (in_connectionSettings.end() == it)
    {
        DSIExceptionUtilities::DSIThrowRequiredSettingNotFoundException(in_key);
    }
    return it->second;
}

bool DSIConnection::VerifyOptionalSetting(
    const orvex_wstring& in_key,
    const DSIConnSettingRequestMap& in_connectionSettings,
    DSIConnSettingResponseMap& io_connResponseMap,
    bool in_allowEmpty)
{
    return VerifySetting(
        in_key, in_connectionSettings, RequiredIndicatorVec(), io_connResponseMap, SETTING_OPTIONAL, in_allowEmpty);
}

bool DSIConnection::VerifyOptionalSetting(
    const orvex_wstring& in_key,
    const DSIConnSettingRequestMap& in_connectionSettings,
    const std::vector<Variant>& in_acceptedValues,
    DSIConnSettingResponseMap& io_connResponseMap,
    bool in_allowEmpty)
{
    return VerifySetting(
        in_key, in_connectionSettings, in_acceptedValues, io_connResponseMap, SETTING_OPTIONAL, in_allowEmpty);
}

bool DSIConnection::VerifyRequiredSetting(
    const orvex_wstring& in_key,
    const DSIConnSettingRequestMap& in_connectionSettings,
    DSIConnSettingResponseMap& io_connResponseMap,
    bool in_allowEmpty)
{
    return VerifySetting(
        in_key, in_connectionSettings, RequiredIndicatorVec(), io_connResponseMap, SETTING_REQUIRED, in_allowEmpty);
}

bool DSIConnection::VerifyRequiredSetting(
    const orvex_wstring& in_key,
    const DSIConnSettingRequestMap& in_connectionSettings,
    const std::vector<Variant>& in_acceptedValues,
    DSIConnSettingResponseMap& io_connResponseMap,
    bool in_allowEmpty)
{
    return VerifySetting(
        in_key, in_connectionSettings, in_acceptedValues, io_connResponseMap, SETTING_REQUIRED, in_allowEmpty);
}

// Environment, logging and objects ----------------------------------------------------------------

ILogger* DSIConnection::GetLog()
{
    return m_environment->GetParentDriver()->GetDriverLog();
}

IEnvironment* DSIConnection::GetParentEnvironment()
{
    ORVEX_ASSERT_THROW(m_environment);
    return m_environment;
}

IMetadataFilterFactory* DSIConnection::GetMetadataFilterFactory()
{
    CriticalSectionLock lock(m_criticalSection);
    if (!m_metadataFilterFactory)
    {
        m_metadataFilterFactory = CreateMetadataFilterFactory();
        if (!m_metadataFilterFactory)
        {
            ORVEX_THROW(DSIException(DIAG_GENERAL_ERROR, orvex_wstring(L"GenErr1"),
                {orvex_wstring(L"Orvex::DSI::DSIConnection::GetMetadataFilterFactory returned NULL")}));
        }
    }
    return m_metadataFilterFactory.Get();
}

AutoPtr<IMetadataFilterFactory> DSIConnection::CreateMetadataFilterFactory()
{
    return AutoPtr<IMetadataFilterFactory>(new DSIDefaultMetadataFilterFactory(this));
}

ISqlToCBulkConverterFactory* DSIConnection::GetSqlToCBulkConverterFactory()
{
    // Two statements may fetch at once: one of them makes the factory.
    CriticalSectionLock lock(m_criticalSection);
    if (!m_sqlToCBulkConverterFactory)
    {
        m_sqlToCBulkConverterFactory.Attach(
            new DSIMultiPartDefaultSqlToCBulkConverterFactory<Impl::DefaultSqlToCBulkBuilderFuncGenerator>(*this));
    }
    return m_sqlToCBulkConverterFactory.Get();
}

SqlConverterFactory* DSIConnection::GetSqlConverterFactory()
{
    return m_sqlConverterFactory.Get();
}

SqlDataFactory* DSIConnection::GetSqlDataFactory()
{
    return m_sqlDataFactory.Get();
}

SqlDataTypeUtilities* DSIConnection::GetSqlDataTypeUtilities()
{
    return m_sqlDataTypeUtilities.Get();
}

SqlTypeMetadataFactory* DSIConnection::GetSqlTypeMetadataFactory()
{
    return m_sqlTypeMetadataFactory.Get();
}

SqlCDataTypeUtilities* DSIConnection::GetSqlCDataTypeUtilities()
{
    return m_sqlCDataTypeUtilities.Get();
}

SqlCTypeMetadataFactory* DSIConnection::GetSqlCTypeMetadataFactory()
{
    CriticalSectionLock lock(m_criticalSection);
    if (!m_isCharEncodingApplied)
    {
        const std::int16_t encoding = GetProperty(DSI_CONN_APP_CHAR_ENCODING)->GetInt16Value();
        m_sqlCTypeMetadataFactory->SetCCharEncoding(static_cast<EncodingType>(encoding));
        m_isCharEncodingApplied = true;
    }
    return m_sqlCTypeMetadataFactory.Get();
}

TypeConversionInfo* DSIConnection::GetTypeConversionInfo()
{
    return m_typeConversionInfo.Get();
}

SqlCDataPool* DSIConnection::GetSqlCDataPool()
{
    return m_sqlCDataPool.Get();
}

// Attribute rules ---------------------------------------------------------------------------------

bool DSIConnection::IsSensitiveAttribute(const orvex_wstring& in_key)
{
    // Tokens, keys and other secrets besides the credentials stay out of the logs too.
    return IConnection::IsCredentialAttribute(in_key) || SensitiveSettings::IsSensitive(in_key);
}

bool DSIConnection::IsCredentialAttribute(const orvex_wstring& in_key) const
{
    return IConnection::IsCredentialAttribute(in_key);
}

bool DSIConnection::IsValidCatalog(const orvex_wstring&)
{
    return true;
}

// Listeners, dialogs, reset, cancel ---------------------------------------------------------------

void DSIConnection::RegisterTransactionStateListener(ITransactionStateListener* in_listener)
{
    m_transactionStateListener = in_listener;
}

void DSIConnection::SetAppDialogInfo(bool in_isDialogAllowed, void* in_parentWindow)
{
    m_isDialogAllowed = in_isDialogAllowed;
    m_parentWindowHandle = in_parentWindow;
}

bool DSIConnection::IsDialogAllowed()
{
    return m_isDialogAllowed;
}

void* DSIConnection::GetParentWindowHandle()
{
    return m_parentWindowHandle;
}

std::map<unsigned int, ConnectionSettingInfo>& DSIConnection::GetConnectionSettingInfo()
{
    return m_connectionSettingInfo;
}

void DSIConnection::Reset()
{
    ENTRANCE_LOG_SWALLOW_EXCEPTIONS(GetLog(), DSI_NAMESPACE, CLASS_NAME, "Reset");
    ORVEX_ASSERT_THROW(!m_isBeingReset);
    m_isBeingReset = true;
    m_isCharEncodingApplied = false;
    m_isLocaleResolved = false;
    try
    {
        SetDefaultPropertyValues();
        DoReset();
    }
    catch (...)
    {
        m_isBeingReset = false;
        throw;
    }
    m_isBeingReset = false;
}

void DSIConnection::ToNativeSQL(const orvex_wstring& in_string, orvex_wstring& out_string)
{
    out_string = in_string;
}

void DSIConnection::OnCancel()
{
}

void DSIConnection::ClearCancel()
{
}

} // namespace DSI
} // namespace Orvex
