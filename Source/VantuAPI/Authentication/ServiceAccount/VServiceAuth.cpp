/*
 * Authenticates a service account by signing a JSON Web Token with the private key of its key
 * file. The FromJson overloads reduce a path, text or JSON value to a KeyFile inside a Builder,
 * and the VServiceAuth constructor settles the token URL and universe domain and creates the
 * matching JWT builder. RefreshCredential then makes a new token, which is either exchanged at the
 * token endpoint or stored directly as the bearer credential. The domain derived in the
 * constructor governs both the kind of JWT builder and the kind of refresh, so the two stay in
 * step.
 */
#include "Source/VantuAPI/Authentication/ServiceAccount/VServiceAuth.h"

#include "Source/Core/ConnectionPropertyDefaults.h"
#include "Source/Core/VantuErrorComponents.h"
#include "Source/Core/VantuSettings.h"
#include "DriverSupport/DataConversion/DSRapidJSONUtils.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"
#include "Source/Utils/VOpenSslCodec.h"
#include "Source/VantuAPI/Authentication/IncompleteJsonError.h"
#include "Source/VantuAPI/Authentication/ServiceAccount/KeyFileValidator.h"
#include "Source/VantuAPI/Authentication/VAuthTokenRequest.h"
#include "Source/VantuAPI/Authentication/VAuthTokenResponse.h"
#include "Source/VantuAPI/Authentication/VCredentialFile.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VApiClient.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredJsonFieldsException.h"
#include "Source/VantuAPI/ServiceUris.h"
#include "Source/VantuAPI/UriFactory.h"

#include <curl/curl.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <chrono>
#include <cstring>

using namespace Orvex::Support;
using namespace Orvex::Vantu::CorvantaApi::V3;
using Orvex::VantuApi::ServiceUris;

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ServiceAccount {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VServiceAuth";
const char* const JWT_LOG_CLASS = "AbstractJwtBuilder";
const char* const JWT_HEADER = "{\"alg\":\"RS256\",\"typ\":\"JWT\"}";
const char* const JWT_BEARER_GRANT = "urn:ietf:params:oauth:grant-type:jwt-bearer";
const std::int64_t JWT_LIFETIME_SECONDS = 3600;
// Sixty seconds less than JWT_LIFETIME_SECONDS, so the lifetime given for the stored credential
// ends before the token's own exp.
const std::uint64_t RAW_JWT_CREDENTIAL_LIFETIME = 3540;

bool IsDefaultUniverse(const std::string& in_domain)
{
    return in_domain == ConnectionPropertyDefaults::UriDefaults::DEFAULT_UNIVERSE_DOMAIN;
}

// The pass-phrase callback of the PEM reader: the user data, without its NUL, cut to the buffer.
int password_cb(char* io_buffer, int in_size, int, void* in_userData)
{
    if ((nullptr == io_buffer) || (nullptr == in_userData) || (in_size <= 0))
    {
        return 0;
    }
    const char* const text = static_cast<const char*>(in_userData);
    // With a buffer of 4 bytes, a ten-character text is cut to its first 4. No NUL is written,
    // since OpenSSL goes by the returned length.
    const int length = static_cast<int>(std::min<std::size_t>(std::strlen(text), static_cast<std::size_t>(in_size)));
    std::memcpy(io_buffer, text, static_cast<std::size_t>(length));
    return length;
}

} // namespace

// ---- JWT builders ----------------------------------------------------------------------------

VServiceAuth::AbstractJwtBuilder::SignJwtFailException::SignJwtFailException() :
    ErrorException(DIAG_INVALID_AUTH_SPEC, V_ERROR, orvex_wstring("SignJwtFail"))
{
}

VServiceAuth::JwtBuilderFromJson::PrivateKeyParseFailException::PrivateKeyParseFailException() :
    ErrorException(DIAG_INVALID_AUTH_SPEC, V_ERROR, orvex_wstring("PrivateKeyParseFail"))
{
}

// Starts from an empty claim set, so nothing from an earlier parse survives.
VServiceAuth::AbstractJwtBuilder::Claimset& VServiceAuth::AbstractJwtBuilder::Claimset::ParseJson(
    const VJsonValue& in_value)
{
    *this = Claimset();
    AuthJsonModel::ReadString(in_value, "aud", aud);
    AuthJsonModel::ReadString(in_value, "iss", iss);
    AuthJsonModel::ReadString(in_value, "scope", scope);
    AuthJsonModel::ReadString(in_value, "sub", sub);
    // FindMember may be called on a JSON object only.
    if (in_value.IsObject())
    {
        for (const char* name : {"exp", "iat"})
        {
            const VJsonValue::ConstMemberIterator member = in_value.FindMember(name);
            // A time that is absent or not a 64-bit integer, such as 1.5 or "100", leaves the
            // optional unset.
            if ((member != in_value.MemberEnd()) && member->value.IsInt64())
            {
                (0 == std::strcmp(name, "exp") ? exp : iat) = member->value.GetInt64();
            }
        }
    }
    return *this;
}

VJsonValue VServiceAuth::AbstractJwtBuilder::Claimset::ToJson() const
{
    // CrtAllocator keeps no state and works through malloc and free, so the members added with it
    // remain valid after this local is gone.
    rapidjson::CrtAllocator allocator;
    VJsonValue object(rapidjson::kObjectType);
    AuthJsonModel::WriteString(object, "aud", aud);
    // An unset time is left out instead of being written as zero; a time that is set to zero is
    // still written.
    if (exp)
    {
        object.AddMember("exp", VJsonValue(static_cast<int64_t>(*exp)), allocator);
    }
    if (iat)
    {
        object.AddMember("iat", VJsonValue(static_cast<int64_t>(*iat)), allocator);
    }
    AuthJsonModel::WriteString(object, "iss", iss);
    AuthJsonModel::WriteString(object, "scope", scope);
    AuthJsonModel::WriteString(object, "sub", sub);
    return object;
}

VServiceAuth::AbstractJwtBuilder::AbstractJwtBuilder(ILogger* in_logger, const std::set<std::string>& in_scopes) :
    m_logger(in_logger), m_scopes(in_scopes), m_codec(VOpenSslCodec::Factory(0).Build())
{
}

VServiceAuth::AbstractJwtBuilder::~AbstractJwtBuilder() {}

// Turns the codec's Base64 into the URL form that a JWT requires. The bytes FB FF, for example, go
// from "+/8=" to "-_8".
std::string VServiceAuth::AbstractJwtBuilder::Encode(const std::string& in_bytes) const
{
    std::string text = m_codec->Base64Encode(in_bytes);
    text.erase(std::remove(text.begin(), text.end(), '='), text.end());
    // Any line breaks the codec puts into long output must go, since a JWT part may not contain
    // them.
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    return text;
}

void VServiceAuth::AbstractJwtBuilder::BuildJwtHeader(std::string& out_header) const
{
    out_header = Encode(JWT_HEADER);
}

void VServiceAuth::AbstractJwtBuilder::EncodeClaimset(const std::string& in_audience, std::string& out_claims) const
{
    Claimset claims;
    claims.aud = in_audience;
    // One clock reading serves both times, so they lie exactly 3600 seconds apart. A reading of
    // 1700000000.9 seconds gives iat 1700000000 and exp 1700003600, the fraction being cut off by
    // the integer division.
    const std::int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    claims.iat = nanos / 1000000000;
    claims.exp = (nanos + JWT_LIFETIME_SECONDS * 1000000000LL) / 1000000000;
    // Issuer and subject are the same account. GetEmail is virtual and, in JwtBuilderFromJson,
    // returns the key file's email after any default has been filled in.
    claims.iss = GetEmail();
    claims.sub = GetEmail();
    claims.scope = VAbstractAuth::ScopeSetToString(GetScopes());
    out_claims = Encode(DriverSupport::DSRapidJSONUtils::StringifyValue(claims.ToJson()));
}

// The audience comes from the fixed OAUTH2 default, not from m_tokenUri, so a different token URI
// in the key file does not change this claim.
void VServiceAuth::AbstractJwtBuilder::BuildJwtClaimset(std::string& out_claims) const
{
    DriverSupport::Uri audience = DriverSupport::Uri::ParseUri(ConnectionPropertyDefaults::UriDefaults::OAUTH2);
    if (!VAbstractAuth::UrlHasEndpoint(audience.GetPath(), VAbstractAuth::Constants::TOKEN_SERVICE_ENDPOINT))
    {
        audience.SetPath(VAbstractAuth::Constants::TOKEN_SERVICE_ENDPOINT);
    }
    EncodeClaimset(audience.ToString(false), out_claims);
}

void VServiceAuth::YcdJwtBuilderFromJson::BuildJwtClaimset(std::string& out_claims) const
{
    // Works on a copy, so that setting the path leaves m_tokenUri as the constructor parsed it.
    DriverSupport::Uri audience = m_tokenUri;
    if (audience.GetPath().empty() ||
        !VAbstractAuth::UrlHasEndpoint(audience.GetPath(), VAbstractAuth::Constants::TOKEN_SERVICE_ENDPOINT))
    {
        audience.SetPath(VAbstractAuth::Constants::TOKEN_SERVICE_ENDPOINT);
    }
    EncodeClaimset(audience.ToString(false), out_claims);
}

// The signature covers the encoded header and claims joined by a dot, so the caller must put
// exactly these two strings into the token. Ownership of the key passes from ObtainPrivateKey
// through this method to SignEncodeSignature, which frees it. If obtaining the key throws, no key
// has been handed over.
void VServiceAuth::AbstractJwtBuilder::BuildJwtSignature(
    const std::string& in_header, const std::string& in_claims, std::string& out_signature) const
{
    const std::string input = in_header + "." + in_claims;
    EVP_PKEY* key = nullptr;
    ObtainPrivateKey(key);
    SignEncodeSignature(input, key, out_signature);
}

std::string VServiceAuth::AbstractJwtBuilder::GetCompleteJwt() const
{
    std::string header;
    std::string claims;
    std::string signature;
    // Header and claims must be complete before the signature is computed over them. The claims
    // take the current time, so each call produces a token with its own hour of validity.
    BuildJwtHeader(header);
    BuildJwtClaimset(claims);
    BuildJwtSignature(header, claims, signature);
    return header + "." + claims + "." + signature;
}

void VServiceAuth::AbstractJwtBuilder::SignEncodeSignature(
    const std::string& in_input, EVP_PKEY* in_key, std::string& out_signature) const
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, JWT_LOG_CLASS, "SignEncodeSignature");
    // Takes ownership before anything else can fail, so the key is freed on the throwing path as
    // well. The caller must not use or free in_key afterwards.
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(in_key, EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Covers a null key and a failed context allocation; both end in the same exception as a
    // failed signature.
    bool ok = key && context;
    std::string signature;
    if (ok)
    {
        // Reserves the largest signature the key can produce, 256 bytes for a 2048-bit RSA key.
        // EVP_DigestSignFinal reads length as the room available and writes back the size used, to
        // which the string is then cut.
        signature.resize(static_cast<std::size_t>(std::max(EVP_PKEY_get_size(key.get()), 0)));
        std::size_t length = signature.size();
        // The chain stops at the first step that does not return 1, so later steps never run on a
        // context that was not set up.
        ok = (1 == EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get())) &&
            (1 == EVP_DigestSignUpdate(context.get(), in_input.data(), in_input.size())) &&
            (1 == EVP_DigestSignFinal(context.get(), reinterpret_cast<unsigned char*>(&signature[0]), &length));
        signature.resize(length);
    }
    if (!ok)
    {
        char text[256] = {0};
        // The error is read before the queue is emptied. OpenSSL keeps this queue per thread, and
        // an entry left behind could be taken for the failure of a later call.
        ERR_error_string_n(ERR_peek_error(), text, sizeof(text));
        ERR_clear_error();
        TRACE_LOG(m_logger, LOG_NAMESPACE, JWT_LOG_CLASS, "SignEncodeSignature", "Raw error message: %s", text);
        ORVEX_THROW(SignJwtFailException());
    }
    // Reached only on success, so out_signature is untouched when signing fails.
    out_signature = Encode(signature);
}

VServiceAuth::JwtBuilderFromJson::JwtBuilderFromJson(ILogger* in_logger, const std::set<std::string>& in_scopes,
    KeyFile in_keyFile, const std::string& in_defaultEmail, const std::string& in_defaultAudience) :
    AbstractJwtBuilder(in_logger, in_scopes), m_keyFile(std::move(in_keyFile))
{
    // An empty token_uri falls back to the default audience. YcdJwtBuilderFromJson later builds
    // its audience claim from this URI.
    m_tokenUri = VantuApi::UriFactory::ParseUri(m_keyFile.token_uri.empty() ? in_defaultAudience : m_keyFile.token_uri);
    try
    {
        // Checks the model again although JSON input was checked earlier, because a key file can
        // also arrive through the setters and because empty strings pass the JSON check.
        KeyFileValidator()(m_keyFile);
    }
    catch (const KeyFileValidator::MissingEmailException&)
    {
        // This exception means that the email is the only gap, so a default email completes the
        // key file. With no default, the original exception goes on to the caller.
        if (in_defaultEmail.empty())
        {
            throw;
        }
        m_keyFile.client_email = in_defaultEmail;
        // Runs the full check once more, so the constructor finishes only with a key file that
        // passes.
        KeyFileValidator()(m_keyFile);
    }
}

void VServiceAuth::JwtBuilderFromJson::ObtainPrivateKey(EVP_PKEY*& out_key) const
{
    // The BIO reads the string's memory in place, without a copy, so private_key must not change
    // or go away while the buffer exists. The size is passed explicitly, so reading does not
    // depend on a terminating NUL.
    std::unique_ptr<BIO, int (*)(BIO*)> buffer(
        BIO_new_mem_buf(m_keyFile.private_key.data(), static_cast<int>(m_keyFile.private_key.size())), BIO_free);
    EVP_PKEY* key = nullptr;
    if (buffer)
    {
        key = PEM_read_bio_PrivateKey(buffer.get(), nullptr, password_cb, const_cast<char*>(m_keyFile.private_key.c_str()));
    }
    if (nullptr == key)
    {
        // Empties the OpenSSL queue so that the parse errors do not show up in the message of a
        // later signing failure. out_key has not been written at this point.
        ERR_clear_error();
        ORVEX_THROW(PrivateKeyParseFailException());
    }
    out_key = key;
}

// ---- builder ---------------------------------------------------------------------------------

VServiceAuth::Builder::Builder(ILogger* in_logger, const VantuSettings& in_settings) :
    AbstractBuilder(in_logger, in_settings), m_scopes(VAbstractAuth::Constants::DEFAULT_SCOPE_SET)
{
    m_authType = SERVICE_ACCOUNT_JWT;
}

std::shared_ptr<IAuth> VServiceAuth::Builder::BuildAuth() const
{
    // The constructor takes the builder by const reference and copies the key file, so one builder
    // can make several independent authenticators.
    return std::make_shared<VServiceAuth>(*this);
}

VServiceAuth::Builder& VServiceAuth::Builder::SetUniverseDomain(std::string in_universeDomain)
{
    // Matters when token_uri contains the OAUTH2 default: the VServiceAuth constructor then puts
    // this domain into the token URL. The authenticator's own copy of the key file later receives
    // the domain of the final base URL.
    m_keyFile.universe_domain = std::move(in_universeDomain);
    return *this;
}

// Defines one chainable setter; the value is taken by copy and moved into the field. No check is
// made here, since the key file is validated when the JWT builder is constructed.
#define VANTU_KEYFILE_SETTER(setter, field)                                                        \
    VServiceAuth::Builder& VServiceAuth::Builder::setter(std::string in_value)                    \
    {                                                                                             \
        field = std::move(in_value);                                                              \
        return *this;                                                                             \
    }
VANTU_KEYFILE_SETTER(SetDefaultAudience, m_defaultAudience)
VANTU_KEYFILE_SETTER(SetDefaultEmail, m_defaultEmail)
VANTU_KEYFILE_SETTER(SetAuthUri, m_keyFile.auth_uri)
VANTU_KEYFILE_SETTER(SetAuthProviderX509CertUrl, m_keyFile.auth_provider_x509_cert_url)
VANTU_KEYFILE_SETTER(SetClientEmail, m_keyFile.client_email)
VANTU_KEYFILE_SETTER(SetClientId, m_keyFile.client_id)
VANTU_KEYFILE_SETTER(SetPrivateKey, m_keyFile.private_key)
VANTU_KEYFILE_SETTER(SetPrivateKeyId, m_keyFile.private_key_id)
VANTU_KEYFILE_SETTER(SetProjectId, m_keyFile.project_id)
VANTU_KEYFILE_SETTER(SetTokenUri, m_keyFile.token_uri)
VANTU_KEYFILE_SETTER(SetClientX509CertUrl, m_keyFile.client_x509_cert_url)
#undef VANTU_KEYFILE_SETTER

VServiceAuth::Builder& VServiceAuth::Builder::SetKeyFile(KeyFile in_keyFile)
{
    // Replaces the whole key file, so values given earlier through its field setters are lost. The
    // default audience and default email are stored separately and survive.
    m_keyFile = std::move(in_keyFile);
    return *this;
}

VServiceAuth::Builder& VServiceAuth::Builder::AddScope(std::string in_scope)
{
    // Adds to the default scopes instead of replacing them; a scope already in the set changes
    // nothing.
    m_scopes.insert(std::move(in_scope));
    return *this;
}

// The other overloads end here. It expects a filled model and does not validate it; that is left
// to the JWT builder's constructor.
std::shared_ptr<VServiceAuth::Builder> VServiceAuth::Builder::FromJson(
    ILogger* in_logger, const VantuSettings& in_settings, const KeyFile& in_keyFile)
{
    std::shared_ptr<Builder> builder = std::make_shared<Builder>(in_logger, in_settings);
    const ServiceUris& uris = *in_settings.m_serviceUris;
    // The fallback audience is the OAuth2 URI in the default universe domain and the IAM URI in
    // any other.
    builder->SetDefaultAudience(IsDefaultUniverse(uris.GetUniverseDomain()) ? uris.GetOAuth2Uri().ToString(false)
                                                                            : uris.GetIamUri().ToString(false));
    builder->SetBaseUrl(VantuApi::UriFactory::ParseUri(in_keyFile.token_uri).ToString(false));
    // Without an email in the key file this default is empty too, so the caller must use
    // SetDefaultEmail before building or the construction fails with MissingEmailException.
    builder->SetDefaultEmail(in_keyFile.client_email);
    builder->SetKeyFile(in_keyFile);
    return builder;
}

// Validates before parsing and repairs one kind of gap, an absent token_uri. A lone missing email
// is passed on unchanged, so the caller can tell it from the other failures.
std::shared_ptr<VServiceAuth::Builder> VServiceAuth::Builder::FromJson(
    ILogger* in_logger, const VantuSettings& in_settings, const VJsonValue& in_value)
{
    KeyFile keyFile;
    try
    {
        KeyFileValidator()(in_value);
        keyFile.ParseJson(in_value);
    }
    catch (const KeyFileValidator::MissingEmailException&)
    {
        throw;
    }
    catch (const MissingRequiredJsonFieldsException& e)
    {
        const std::vector<std::string>& missing = e.GetMissingFields();
        const auto has = [&missing](const char* in_name) {
            return missing.end() != std::find(missing.begin(), missing.end(), in_name);
        };
        // Being here with the email in the list means that something else is missing as well. The
        // error carries the list and the JSON read so far.
        if (has(KeyFile::Keys::CLIENT_EMAIL))
        {
            ORVEX_THROW(IncompleteJsonError(missing, in_value));
        }
        // Nothing to repair: a missing type, for example, arrives as a list holding just that name
        // and is rethrown.
        if (!has(KeyFile::Keys::TOKEN_URI))
        {
            throw;
        }
        // The input is const, so the default token URI goes into a deep copy. A private_key_id
        // missing along with token_uri is not reported here; the field stays empty and the JWT
        // builder's check rejects it.
        VJsonDocument copy;
        copy.CopyFrom(in_value, copy.GetAllocator());
        const std::string tokenUri = in_settings.m_serviceUris->GetOAuth2Uri().ToString(false);
        // Name and value are copied into the document's allocator, so they do not depend on the
        // local tokenUri. AddMember does not look for duplicates, but the validator has just found
        // this member absent.
        copy.AddMember(VJsonValue(KeyFile::Keys::TOKEN_URI, copy.GetAllocator()),
            VJsonValue(tokenUri.c_str(), static_cast<rapidjson::SizeType>(tokenUri.size()), copy.GetAllocator()),
            copy.GetAllocator());
        keyFile.ParseJson(copy);
    }
    return FromJson(in_logger, in_settings, keyFile);
}

std::shared_ptr<VServiceAuth::Builder> VServiceAuth::Builder::FromJson(
    ILogger* in_logger, const VantuSettings& in_settings, const std::string& in_text)
{
    VJsonDocument document;
    VCredentialFile::ParseText(in_text, document);
    // The cast selects the JSON value overload. The document owns the parsed data and lives until
    // that call has copied the texts into a KeyFile.
    return FromJson(in_logger, in_settings, static_cast<const VJsonValue&>(document));
}

std::shared_ptr<VServiceAuth::Builder> VServiceAuth::Builder::FromJson(
    ILogger* in_logger, const VantuSettings& in_settings, const boost::filesystem::path& in_path)
{
    VJsonDocument document;
    VCredentialFile::ReadFile(in_path, "Unsupported credentials filetype. Must be a JSON file.",
        "Could not open key file.", document);
    return FromJson(in_logger, in_settings, static_cast<const VJsonValue&>(document));
}

// ---- authenticator ---------------------------------------------------------------------------

VServiceAuth::VServiceAuth(const Builder& in_builder) : VAbstractAuth(in_builder)
{
    const ServiceUris& uris = *m_settings.m_serviceUris;
    const KeyFile& source = in_builder.GetKeyFile();
    DriverSupport::Uri tokenUri =
        VantuApi::UriFactory::ParseUri(source.token_uri.empty() ? in_builder.GetDefaultAudience() : source.token_uri);
    // Applies when the token URI contains the OAUTH2 default and the key file names a universe
    // domain. If the URI's domain part is "a.com" and the key file says "b.com", only that part
    // changes; the two parts before it are kept.
    if ((std::string::npos != source.token_uri.find(ConnectionPropertyDefaults::UriDefaults::OAUTH2)) &&
        !source.universe_domain.empty())
    {
        const auto parts = ServiceUris::GetServiceAndDomainFromAuthority(tokenUri.GetAuthority());
        if (std::get<2>(parts) != source.universe_domain)
        {
            tokenUri.SetAuthority(DriverSupport::Uri::Authority(std::get<0>(parts) + std::get<1>(parts) +
                source.universe_domain));
        }
    }
    // Must follow the domain replacement, so that the URI checked is the one that may become the
    // base URL.
    ServiceUris::ValidateEndpoint(tokenUri, uris.GetOAuth2Uri());
    // Outside the default universe domain the settings' OAuth2 URI wins, and the key file's token
    // URI no longer matters beyond the check above.
    m_baseUrl = IsDefaultUniverse(uris.GetUniverseDomain()) ? tokenUri.ToString(false)
                                                           : uris.GetOAuth2Uri().ToString(false);
    INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "VServiceAuth", "Using URL '%s' for service account authentication.",
        m_baseUrl.c_str());
    const DriverSupport::Uri base = VantuApi::UriFactory::ParseUri(m_baseUrl);
    m_universeDomain = std::get<2>(ServiceUris::GetServiceAndDomainFromAuthority(base.GetAuthority()));
    // The builder's key file is const, so the settled URL and domain go into a copy, which is then
    // moved into the JWT builder. This also gives the model check a token_uri when the source had
    // none.
    KeyFile keyFile(source);
    keyFile.token_uri = m_baseUrl;
    keyFile.universe_domain = m_universeDomain;
    if (IsDefaultUniverse(m_universeDomain))
    {
        m_jwtBuilder.reset(new JwtBuilderFromJson(m_logger, in_builder.GetScopes(), std::move(keyFile),
            in_builder.GetDefaultEmail(), in_builder.GetDefaultAudience()));
    }
    else
    {
        m_jwtBuilder.reset(new YcdJwtBuilderFromJson(m_logger, in_builder.GetScopes(), std::move(keyFile),
            in_builder.GetDefaultEmail(), in_builder.GetDefaultAudience()));
    }
}

VServiceAuth::~VServiceAuth() {}

void VServiceAuth::RefreshCredential()
{
    // The same test chose the JWT builder in the constructor, so the audience claim fits the way
    // the token is used.
    if (IsDefaultUniverse(m_universeDomain))
    {
        RefreshOAuth2();
    }
    else
    {
        RefreshRawJwt();
    }
}

void VServiceAuth::RefreshOAuth2()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RefreshOAuth2");
    VAuthTokenRequest request(m_logger, DriverSupport::HTTPRequestType::HTTP_POST,
        DriverSupport::HTTPContentType::HTTP_CONTENT_FORM_URLENCODED, m_baseUrl,
        VAbstractAuth::Constants::TOKEN_SERVICE_ENDPOINT);
    // The token travels as a value in a form body, so characters with a meaning there must be
    // escaped.
    const std::string assertion = VAbstractAuth::PercentEncode(m_jwtBuilder->GetCompleteJwt());
    request.SetBody("assertion=" + assertion + "&grant_type=" + JWT_BEARER_GRANT + "&" +
        VAbstractAuth::Constants::PRETTY_PRINT_KEY + "=" + VAbstractAuth::Constants::PRETTY_PRINT_FALSE_DEFAULT);
    const std::string url = request.GetCompleteURL();
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RefreshOAuth2", "Sending request to %s.", url.c_str());
    VAuthTokenResponse response(m_logger, url);
    // The exchange itself is done by the base class; the request already has its body, and the
    // response object was given the same URL.
    ExchangeForCredential(request, response);
}

// Needs no token request: the signed JWT itself becomes the credential.
void VServiceAuth::RefreshRawJwt()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RefreshRawJwt");
    // The object is created once and updated by later refreshes, so other holders of the shared
    // pointer see the new token. Until SetCredential runs it has type NONE and an empty text, and
    // it stays so if signing throws on the first refresh.
    if (!m_credentials)
    {
        m_credentials = std::make_shared<VHttpCredentials>(HTTP_CREDENTIALS_NONE, std::string(), 3600);
    }
    m_credentials->SetCredential(HTTP_CREDENTIALS_BEARER, m_jwtBuilder->GetCompleteJwt(), RAW_JWT_CREDENTIAL_LIFETIME);
}

} // namespace ServiceAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
