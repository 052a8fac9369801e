#include "Source/VantuAPI/Authentication/ExternalAccount/ConfigurationFileValidator.h"

#include "Support/OrvexThrow.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/ExternalAccountExceptions.h"
#include "Source/VantuAPI/Authentication/KeyFileInvalidAccountTypeException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/InvalidJsonException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredJsonFieldsException.h"

#include <stdexcept>
#include <strings.h>
#include <vector>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ExternalAccount {

namespace {
typedef std::vector<std::string> Names;

const char* const NO_SOURCE_TEXT = "A valid credential source must specify either a file or URL source.";
const char* const FILE_FORMAT_TEXT = "Invalid file format type. Must be 'json' or 'text'.";

bool Has(const VJsonValue& in_value, const char* in_name)
{
    return in_value.IsObject() && in_value.HasMember(in_name);
}

bool HasString(const VJsonValue& in_value, const char* in_name)
{
    return Has(in_value, in_name) && in_value[in_name].IsString();
}

std::string StringOf(const VJsonValue& in_value, const char* in_name)
{
    return HasString(in_value, in_name)
        ? std::string(in_value[in_name].GetString(), in_value[in_name].GetStringLength())
        : std::string();
}

// Runs the check; its missing names join the list, every other error propagates.
template <typename Check>
void Collect(Names& io_names, Check in_check)
{
    try
    {
        in_check();
    }
    catch (const MissingRequiredJsonFieldsException& e)
    {
        io_names.insert(io_names.end(), e.GetMissingFields().begin(), e.GetMissingFields().end());
    }
}

void ThrowIfAny(const Names& in_names)
{
    if (!in_names.empty())
    {
        ORVEX_THROW(MissingRequiredJsonFieldsException(in_names));
    }
}

// The common check, then the type compared without regard to case.
Names CheckCommonAndType(const ConfigurationFileValidator& in_common, const VJsonValue& in_value,
                         const char* in_expected)
{
    Names names;
    bool passed = true;
    try
    {
        in_common.ConfigurationFileValidator::operator()(in_value);
    }
    catch (const MissingRequiredJsonFieldsException& e)
    {
        names = e.GetMissingFields();
        passed = false;
    }
    if (passed)
    {
        const std::string type = StringOf(in_value, "type");
        if (0 != strcasecmp(type.c_str(), in_expected))
        {
            ORVEX_THROW(KeyFileInvalidAccountTypeException(type));
        }
    }
    return names;
}
} // namespace

// ---- JSON forms ---------------------------------------------------------------------------

void ConfigurationFileValidator::operator()(const VJsonValue& in_value) const
{
    Names names;
    if (!Has(in_value, "type"))
    {
        names.emplace_back("type");
    }
    else if (!in_value["type"].IsString())
    {
        ORVEX_THROW(InvalidJsonException("Field `type` is not a string.", DIAG_INVALID_AUTH_SPEC));
    }
    else if (0 == in_value["type"].GetStringLength())
    {
        names.emplace_back("type");
    }
    if (!Has(in_value, ConfigurationFile::Keys::AUDIENCE))
    {
        names.emplace_back(ConfigurationFile::Keys::AUDIENCE);
    }
    if (!Has(in_value, ConfigurationFile::Keys::TOKEN_URL))
    {
        names.emplace_back(ConfigurationFile::Keys::TOKEN_URL);
    }
    ThrowIfAny(names);
}

void DefaultConfigurationFileValidator::operator()(const VJsonValue& in_value) const
{
    Names names = CheckCommonAndType(*this, in_value, "external_account");
    const char* const sourceKey = DefaultConfigurationFile::Keys::CREDENTIAL_SOURCE;
    if (!Has(in_value, sourceKey) || !in_value[sourceKey].IsObject())
    {
        names.emplace_back(sourceKey);
    }
    else
    {
        const VJsonValue& source = in_value[sourceKey];
        if (source.HasMember("file"))
        {
            Collect(names, [&] { FileCredentialSourceValidator()(source); });
        }
        else if (source.HasMember("url"))
        {
            Collect(names, [&] { UrlCredentialSourceValidator()(source); });
        }
        else if (source.HasMember(AwsCredentialSource::Keys::ENVIRONMENT_ID))
        {
            Collect(names, [&] { AwsCredentialSourceValidator()(source); });
        }
        else
        {
            ORVEX_THROW(InvalidJsonException(NO_SOURCE_TEXT, DIAG_INVALID_AUTH_SPEC));
        }
    }
    if (!Has(in_value, DefaultConfigurationFile::Keys::SUBJECT_TOKEN_TYPE))
    {
        names.emplace_back(DefaultConfigurationFile::Keys::SUBJECT_TOKEN_TYPE);
    }
    ThrowIfAny(names);
}

void AuthorizedUserConfigurationFileValidator::operator()(const VJsonValue& in_value) const
{
    Names names = CheckCommonAndType(*this, in_value, "external_account_authorized_user");
    for (const char* key : {AuthorizedUserConfigurationFile::Keys::CLIENT_ID,
             AuthorizedUserConfigurationFile::Keys::CLIENT_SECRET, AuthorizedUserConfigurationFile::Keys::REFRESH_TOKEN})
    {
        if (!Has(in_value, key))
        {
            names.emplace_back(key);
        }
    }
    ThrowIfAny(names);
}

void CredentialSourceValidator::operator()(const VJsonValue& in_value) const
{
    if (Has(in_value, "executable"))
    {
        ORVEX_THROW(UnsupportedCredentialSourceException("executable"));
    }
    if (!Has(in_value, "file") && !Has(in_value, "url"))
    {
        throw std::runtime_error(NO_SOURCE_TEXT);
    }
}

void CredentialSourceFormatValidator::operator()(const VJsonValue& in_value) const
{
    if (!HasString(in_value, "type") || (0 == in_value["type"].GetStringLength()))
    {
        ORVEX_THROW(MissingRequiredJsonFieldsException(std::string("type")));
    }
}

void FileCredentialSourceValidator::JsonFormatValidator::operator()(const VJsonValue& in_value) const
{
    Names names;
    Collect(names, [&] { CredentialSourceFormatValidator::operator()(in_value); });
    if (!Has(in_value, FileCredentialSource::JsonFileFormat::Keys::SUBJECT_TOKEN_FIELD_NAME))
    {
        names.emplace_back(FileCredentialSource::JsonFileFormat::Keys::SUBJECT_TOKEN_FIELD_NAME);
    }
    ThrowIfAny(names);
}

void FileCredentialSourceValidator::operator()(const VJsonValue& in_value) const
{
    CredentialSourceValidator::operator()(in_value);
    if (!Has(in_value, "format") || !in_value["format"].IsObject() || !HasString(in_value["format"], "type"))
    {
        return;
    }
    const VJsonValue& format = in_value["format"];
    const std::string type = StringOf(format, "type");
    if ("json" == type)
    {
        JsonFormatValidator()(format);
    }
    else if ("text" == type)
    {
        PlainTextFormatValidator()(format);
    }
    else
    {
        ORVEX_THROW(InvalidJsonException(FILE_FORMAT_TEXT, DIAG_INVALID_AUTH_SPEC));
    }
}

void UrlCredentialSourceValidator::JsonResponseFormatValidator::operator()(const VJsonValue& in_value) const
{
    Names names;
    Collect(names, [&] { CredentialSourceFormatValidator::operator()(in_value); });
    if (!HasString(in_value, UrlCredentialSource::JsonResponseFormat::Keys::SUBJECT_TOKEN_FIELD_NAME))
    {
        names.emplace_back(UrlCredentialSource::JsonResponseFormat::Keys::SUBJECT_TOKEN_FIELD_NAME);
    }
    ThrowIfAny(names);
}

void UrlCredentialSourceValidator::operator()(const VJsonValue& in_value) const
{
    CredentialSourceValidator::operator()(in_value);
    if (Has(in_value, "headers"))
    {
        const VJsonValue& headers = in_value["headers"];
        if (!headers.IsObject())
        {
            ORVEX_THROW(InvalidJsonException("A 'headers' value must be an object of key-string entries.",
                DIAG_INVALID_AUTH_SPEC));
        }
        if (headers.MemberCount() == 0)
        {
            ORVEX_THROW(InvalidJsonException("Must have at least one value in the set of headers.",
                DIAG_INVALID_AUTH_SPEC));
        }
    }
    if (Has(in_value, "format") && in_value["format"].IsObject())
    {
        const VJsonValue& format = in_value["format"];
        if (!HasString(format, "type"))
        {
            ORVEX_THROW(MissingRequiredJsonFieldsException(std::string("type")));
        }
        const std::string type = StringOf(format, "type");
        if ("json" == type)
        {
            JsonResponseFormatValidator()(format);
        }
        else if ("text" == type)
        {
            PlainTextResponseFormatValidator()(format);
        }
    }
}

void AwsCredentialSourceValidator::operator()(const VJsonValue& in_value) const
{
    CredentialSourceValidator::operator()(in_value);
}

// ---- model forms --------------------------------------------------------------------------

void ConfigurationFileValidator::operator()(const ConfigurationFile& in_model) const
{
    Names names;
    if (in_model.type.empty())
    {
        names.emplace_back("type");
    }
    if (in_model.audience.empty())
    {
        names.emplace_back(ConfigurationFile::Keys::AUDIENCE);
    }
    if (in_model.token_url.empty())
    {
        names.emplace_back(ConfigurationFile::Keys::TOKEN_URL);
    }
    ThrowIfAny(names);
}

void DefaultConfigurationFileValidator::operator()(const DefaultConfigurationFile& in_model) const
{
    Names names;
    bool passed = true;
    try
    {
        ConfigurationFileValidator::operator()(static_cast<const ConfigurationFile&>(in_model));
    }
    catch (const MissingRequiredJsonFieldsException& e)
    {
        names = e.GetMissingFields();
        passed = false;
    }
    if (passed && (in_model.type != "external_account"))
    {
        ORVEX_THROW(KeyFileInvalidAccountTypeException(in_model.type));
    }
    const std::shared_ptr<CredentialSource>& source = in_model.credential_source;
    if (!source)
    {
        names.emplace_back(DefaultConfigurationFile::Keys::CREDENTIAL_SOURCE);
    }
    else
    {
        switch (source->GetType())
        {
            case CredentialSourceType::FILE:
                Collect(names, [&] {
                    FileCredentialSourceValidator()(dynamic_cast<const FileCredentialSource&>(*source));
                });
                break;
            case CredentialSourceType::URL:
                Collect(names, [&] {
                    UrlCredentialSourceValidator()(dynamic_cast<const UrlCredentialSource&>(*source));
                });
                break;
            case CredentialSourceType::AWS:
            {
                CredentialSourceValidator()(*source);
                const AwsCredentialSource& aws = dynamic_cast<const AwsCredentialSource&>(*source);
                if (aws.environment_id.empty())
                {
                    names.emplace_back(AwsCredentialSource::Keys::ENVIRONMENT_ID);
                }
                if (aws.regional_cred_verification_url.empty())
                {
                    names.emplace_back(AwsCredentialSource::Keys::REGIONAL_CRED_VERIFICATION_URL);
                }
                break;
            }
            default:
                CredentialSourceValidator()(*source);
                break;
        }
    }
    if (in_model.subject_token_type.empty())
    {
        names.emplace_back(DefaultConfigurationFile::Keys::SUBJECT_TOKEN_TYPE);
    }
    ThrowIfAny(names);
}

void CredentialSourceValidator::operator()(const CredentialSource& in_model) const
{
    if (CredentialSourceType::EXECUTABLE == in_model.GetType())
    {
        ORVEX_THROW(UnsupportedCredentialSourceException("executable"));
    }
}

void CredentialSourceFormatValidator::operator()(const CredentialSourceFormat& in_model) const
{
    if (in_model.type.empty())
    {
        ORVEX_THROW(MissingRequiredJsonFieldsException(std::string("type")));
    }
}

void FileCredentialSourceValidator::operator()(const FileCredentialSource& in_model) const
{
    CredentialSourceValidator::operator()(static_cast<const CredentialSource&>(in_model));
    if (in_model.file.empty())
    {
        ORVEX_THROW(MissingRequiredJsonFieldsException(std::string("file")));
    }
    if (!in_model.format)
    {
        return;
    }
    const CredentialSourceFormat& format = *in_model.format;
    if ("json" == format.type)
    {
        CredentialSourceFormatValidator()(format);
        const auto* json = dynamic_cast<const FileCredentialSource::JsonFileFormat*>(&format);
        if ((nullptr == json) || json->subject_token_field_name.empty())
        {
            ORVEX_THROW(MissingRequiredJsonFieldsException(
                std::string(FileCredentialSource::JsonFileFormat::Keys::SUBJECT_TOKEN_FIELD_NAME)));
        }
    }
    else if ("text" == format.type)
    {
        CredentialSourceFormatValidator()(format);
    }
    else
    {
        ORVEX_THROW(InvalidJsonException(FILE_FORMAT_TEXT, DIAG_INVALID_AUTH_SPEC));
    }
}

void UrlCredentialSourceValidator::operator()(const UrlCredentialSource& in_model) const
{
    CredentialSourceValidator::operator()(static_cast<const CredentialSource&>(in_model));
    if (in_model.url.empty())
    {
        ORVEX_THROW(MissingRequiredJsonFieldsException(std::string("url")));
    }
    if (!in_model.format)
    {
        return;
    }
    const CredentialSourceFormat& format = *in_model.format;
    if ("json" == format.type)
    {
        Names names;
        Collect(names, [&] { CredentialSourceFormatValidator()(format); });
        const auto* json = dynamic_cast<const UrlCredentialSource::JsonResponseFormat*>(&format);
        if ((nullptr == json) || json->subject_token_field_name.empty())
        {
            names.emplace_back(UrlCredentialSource::JsonResponseFormat::Keys::SUBJECT_TOKEN_FIELD_NAME);
        }
        ThrowIfAny(names);
    }
    else if ("text" == format.type)
    {
        CredentialSourceFormatValidator()(format);
    }
}

} // namespace ExternalAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
