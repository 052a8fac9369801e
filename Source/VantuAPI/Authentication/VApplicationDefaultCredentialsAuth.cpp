#include "Source/VantuAPI/Authentication/VApplicationDefaultCredentialsAuth.h"

#include "Source/Core/ConnectionPropertyDefaults.h"
#include "Source/Core/VantuSettings.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"
#include "Source/Utils/VNotImplementedException.h"
#include "Source/Utils/VUtilities.h"
#include "Source/VantuAPI/Authentication/CloudEngineAuth.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/VExternalAuth.h"
#include "Source/VantuAPI/Authentication/ImpersonatedCredentialsAuth.h"
#include "Source/VantuAPI/Authentication/ServiceAccount/VServiceAuth.h"
#include "Source/VantuAPI/Authentication/UserAccount/VUserAuth.h"
#include "Source/VantuAPI/Authentication/VAuthExceptions.h"
#include "Source/VantuAPI/Authentication/VCredentialFile.h"
#include "Source/VantuAPI/Authentication/VOAuthExceptions.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"
#include "Source/VantuAPI/ServiceUris.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/filesystem/operations.hpp>


using namespace Orvex::Support;
using Orvex::VantuOAuthExceptions::VOAuthKeyOpenFailException;

namespace Orvex {
namespace Vantu {
namespace Authentication {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "Builder";
const char* const CLASS_NAME = "VApplicationDefaultCredentialsAuth";

[[noreturn]] void ThrowKeyOpen(const char* in_text)
{
    ORVEX_THROW(VOAuthKeyOpenFailException(orvex_wstring(in_text)));
}

typedef std::shared_ptr<IAuth::IBuilder> (*Starter)(ILogger*, const VantuSettings&, const VJsonValue&);

struct FileType
{
    const char* type;
    VAuthTypeEnum mechanism;
    Starter starter;
    const char* logLine;
};

std::shared_ptr<IAuth::IBuilder> StartService(ILogger* in_logger, const VantuSettings& in_settings, const VJsonValue& in_doc)
{
    return ServiceAccount::VServiceAuth::Builder::FromJson(in_logger, in_settings, in_doc);
}

std::shared_ptr<IAuth::IBuilder> StartUser(ILogger* in_logger, const VantuSettings& in_settings, const VJsonValue& in_doc)
{
    return UserAccount::VUserAuth::Builder::FromJson(in_logger, in_settings, in_doc);
}

std::shared_ptr<IAuth::IBuilder> StartExternal(ILogger* in_logger, const VantuSettings& in_settings, const VJsonValue& in_doc)
{
    return ExternalAccount::VExternalAuth::Builder::FromJson(in_logger, in_settings, in_doc);
}

std::shared_ptr<IAuth::IBuilder> StartImpersonated(
    ILogger* in_logger, const VantuSettings& in_settings, const VJsonValue& in_doc)
{
    return ImpersonatedCredentialsAuth::Builder::FromJson(in_logger, in_settings, in_doc);
}

const FileType FILE_TYPES[] = {
    {"service_account", SERVICE_ACCOUNT_JWT, &StartService, "Credential file is a service account keyfile."},
    {"authorized_user", USER_ACCOUNT, &StartUser, "Credential file is an authorized user account keyfile."},
    {"external_account", EXTERNAL_ACCOUNT, &StartExternal, "Credential file is an external account configuration file."},
    {"external_account_authorized_user", EXTERNAL_ACCOUNT, &StartExternal,
     "Credential file is an external account configuration file."},
    {"impersonated_service_account", IMPERSONATED_SERVICE_ACCOUNT, &StartImpersonated,
     "Credential file is an impersonated service account keyfile."},
};
} // namespace

// ---- the unused authenticator ------------------------------------------------------------------

CorvantaApi::V3::VHttpCredentials& VApplicationDefaultCredentialsAuth::GetAuthCredentials(bool)
{
    ORVEX_THROW(VNotImplementedException(CLASS_NAME, "GetAuthCredentials"));
}

const VAuthType& VApplicationDefaultCredentialsAuth::GetAuthType() const
{
    ORVEX_THROW(VNotImplementedException(CLASS_NAME, "GetAuthType"));
}

const std::string& VApplicationDefaultCredentialsAuth::GetBaseUrl() const
{
    ORVEX_THROW(VNotImplementedException(CLASS_NAME, "GetBaseUrl"));
}

std::string_view VApplicationDefaultCredentialsAuth::GetUniverseDomain() const
{
    ORVEX_THROW(VNotImplementedException(CLASS_NAME, "GetUniverseDomain"));
}

void VApplicationDefaultCredentialsAuth::SetAutoRefresh(bool)
{
    ORVEX_THROW(VNotImplementedException(CLASS_NAME, "SetAutoRefresh"));
}

// ---- the builder ---------------------------------------------------------------------------------

boost::filesystem::path VApplicationDefaultCredentialsAuth::Builder::GetCredentialsFileFromEnvironment()
{
    const std::unique_ptr<std::string> value = VUtilities::GetEnvVariable("YONDAR_APPLICATION_CREDENTIALS");
    if (!value || value->empty())
    {
        ThrowKeyOpen("No credential present in the environment variable.");
    }
    return boost::filesystem::path(*value);
}

boost::filesystem::path VApplicationDefaultCredentialsAuth::Builder::GetCredentialsFileFromFileSystem()
{
    const std::unique_ptr<std::string> home = VUtilities::GetEnvVariable("HOME");
    if (!home)
    {
        ThrowKeyOpen("No configuration data root.");
    }
    const boost::filesystem::path path =
        boost::filesystem::path(*home) / ".config" / "ycloud" / "application_default_credentials.json";
    boost::system::error_code error;
    if (!boost::filesystem::exists(path, error))
    {
        ThrowKeyOpen("No credential present in the expected credentials file path.");
    }
    return path;
}

boost::filesystem::path VApplicationDefaultCredentialsAuth::Builder::GetCredentialsFile()
{
    try
    {
        return GetCredentialsFileFromEnvironment();
    }
    catch (const VOAuthKeyOpenFailException&)
    {
    }
    try
    {
        return GetCredentialsFileFromFileSystem();
    }
    catch (...)
    {
        ThrowKeyOpen("No value present in the YONDAR_APPLICATION_CREDENTIALS environment variable or the expected "
                     "Yondar credentials directory.");
    }
}

void VApplicationDefaultCredentialsAuth::Builder::DiscoverFromFile(const VantuSettings& in_settings)
{
    const boost::filesystem::path path = GetCredentialsFile();
    boost::system::error_code error;
    // An absolute path to nothing is a missing file (the path check needs an existing file).
    const bool exists = boost::filesystem::exists(path, error);
    if (!exists && !path.string().empty() && ('/' == path.string().front()))
    {
        ThrowKeyOpen("File does not exist.");
    }
    VUtilities::ValidateFilePath(path);
    if (!exists)
    {
        ThrowKeyOpen("File does not exist.");
    }
    if (!boost::algorithm::iequals(path.extension().string(), ".json"))
    {
        ThrowKeyOpen("Unsupported credentials filetype. Must be a JSON file.");
    }
    std::string text;
    if (!VCredentialFile::ReadRegularFile(path.string(), text))
    {
        ThrowKeyOpen("Could not open Application Default Credentials file.");
    }
    VJsonDocument document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject())
    {
        ThrowKeyOpen("Could not parse JSON.");
    }
    const VJsonValue::ConstMemberIterator type = document.FindMember("type");
    if (type == document.MemberEnd())
    {
        ThrowKeyOpen("Credentials file must specify the credentials type.");
    }
    const std::string typeText = type->value.IsString()
        ? std::string(type->value.GetString(), type->value.GetStringLength())
        : std::string();
    const FileType* found = nullptr;
    for (const FileType& entry : FILE_TYPES)
    {
        if (typeText == entry.type)
        {
            found = &entry;
            break;
        }
    }
    if (nullptr == found)
    {
        ThrowKeyOpen("Unsupported credentials type. Must be `authorized_user`, `service_account`, or `external_account`.");
    }
    m_type = found->mechanism;
    TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Builder", "%s", found->logLine);
    const std::string defaultDomain = ConnectionPropertyDefaults::UriDefaults::DEFAULT_UNIVERSE_DOMAIN;
    if ((USER_ACCOUNT == found->mechanism) && (in_settings.m_serviceUris->GetUniverseDomain() != defaultDomain))
    {
        ORVEX_THROW(VAuthFailException("User Account authentication is not supported for domains outside of `" +
            defaultDomain + "`. Please configure your Application Default Credentials to use either Service Account "
            "(OAuthMechanism=0) or External Account (OAuthMechanism=4) authentication."));
    }
    m_innerBuilder = found->starter(m_logger, in_settings, document);
}

VApplicationDefaultCredentialsAuth::Builder::Builder(ILogger* in_logger, const VantuSettings& in_settings) :
    m_logger(in_logger), m_type(APPLICATION_DEFAULT_CREDENTIALS)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Builder");
    try
    {
        DiscoverFromFile(in_settings);
        return;
    }
    catch (const VOAuthKeyOpenFailException& e)
    {
        const std::string text = e.ToString().GetAsUTF8();
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Builder", "No credentials file: %s", text.c_str());
    }
    std::shared_ptr<CloudEngineAuth::Builder> metadata = std::make_shared<CloudEngineAuth::Builder>(in_logger, in_settings);
    try
    {
        metadata->ValidateYceEnvironment();
    }
    catch (...)
    {
        ERROR_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Builder", "%s",
            "Error encountered while requesting credentials from the metadata server.");
        throw;
    }
    metadata->SetBaseUrl(in_settings.m_serviceUris->GetOAuth2Uri().ToString(false));
    m_innerBuilder = metadata;
}

std::shared_ptr<IAuth> VApplicationDefaultCredentialsAuth::Builder::BuildAuth() const
{
    return m_innerBuilder->BuildAuth();
}

VApplicationDefaultCredentialsAuth::Builder& VApplicationDefaultCredentialsAuth::Builder::SetAutoRefresh(bool in_autoRefresh)
{
    m_innerBuilder->SetAutoRefresh(in_autoRefresh);
    return *this;
}

VApplicationDefaultCredentialsAuth::Builder& VApplicationDefaultCredentialsAuth::Builder::SetBaseUrl(std::string in_baseUrl)
{
    m_innerBuilder->SetBaseUrl(std::move(in_baseUrl));
    return *this;
}

VApplicationDefaultCredentialsAuth::Builder& VApplicationDefaultCredentialsAuth::Builder::SetUniverseDomain(
    std::string in_universeDomain)
{
    m_innerBuilder->SetUniverseDomain(std::move(in_universeDomain));
    return *this;
}

VApplicationDefaultCredentialsAuth::Builder& VApplicationDefaultCredentialsAuth::Builder::AddScope(std::string in_scope)
{
    ServiceAccount::VServiceAuth::Builder* const service =
        dynamic_cast<ServiceAccount::VServiceAuth::Builder*>(m_innerBuilder.get());
    if ((SERVICE_ACCOUNT_JWT == m_type) && (nullptr != service))
    {
        service->AddScope(std::move(in_scope));
        return *this;
    }
    ExternalAccount::VExternalAuth::Builder* const external =
        dynamic_cast<ExternalAccount::VExternalAuth::Builder*>(m_innerBuilder.get());
    if ((EXTERNAL_ACCOUNT == m_type) && (nullptr != external))
    {
        external->AddScope(std::move(in_scope));
        return *this;
    }
    WARNING_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "AddScope", "%s",
        "Scopes can only be set when the underlying auth type is Service or External Account. `AddScope` is a no-op "
        "for all other auth types.");
    return *this;
}

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
