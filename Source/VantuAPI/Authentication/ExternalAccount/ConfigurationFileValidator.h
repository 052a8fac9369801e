// Rules of external-account configurations, on the parsed JSON value and on the models.
#pragma once

#include "Source/VantuAPI/Authentication/AuthJsonModel.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/ConfigurationFile.h"

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ExternalAccount {

class ConfigurationFileValidator : public AuthJsonValidator
{
public:
    void operator()(const VJsonValue& in_value) const override;
    void operator()(const ConfigurationFile& in_model) const;
};

class DefaultConfigurationFileValidator : public ConfigurationFileValidator
{
public:
    void operator()(const VJsonValue& in_value) const override;
    void operator()(const DefaultConfigurationFile& in_model) const;
};

class AuthorizedUserConfigurationFileValidator : public ConfigurationFileValidator
{
public:
    void operator()(const VJsonValue& in_value) const override;
};

class CredentialSourceValidator
{
public:
    virtual ~CredentialSourceValidator() = default;
    virtual void operator()(const VJsonValue& in_value) const;
    void operator()(const CredentialSource& in_model) const;
};

class CredentialSourceFormatValidator
{
public:
    virtual ~CredentialSourceFormatValidator() = default;
    virtual void operator()(const VJsonValue& in_value) const;
    void operator()(const CredentialSourceFormat& in_model) const;
};

class FileCredentialSourceValidator : public CredentialSourceValidator
{
public:
    class JsonFormatValidator : public CredentialSourceFormatValidator
    {
    public:
        void operator()(const VJsonValue& in_value) const override;
    };
    class PlainTextFormatValidator : public CredentialSourceFormatValidator
    {
    };

    void operator()(const VJsonValue& in_value) const override;
    void operator()(const FileCredentialSource& in_model) const;
};

class UrlCredentialSourceValidator : public CredentialSourceValidator
{
public:
    class JsonResponseFormatValidator : public CredentialSourceFormatValidator
    {
    public:
        void operator()(const VJsonValue& in_value) const override;
    };
    class PlainTextResponseFormatValidator : public CredentialSourceFormatValidator
    {
    };

    void operator()(const VJsonValue& in_value) const override;
    void operator()(const UrlCredentialSource& in_model) const;
};

class AwsCredentialSourceValidator : public CredentialSourceValidator
{
public:
    void operator()(const VJsonValue& in_value) const override;
};

} // namespace ExternalAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
