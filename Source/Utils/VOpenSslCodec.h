// The codec with AES-256-CBC encryption; key and initialisation vector are derived from 32 bytes
// of key text and 8 bytes of salt text.
#pragma once

#include "Source/Utils/VAbstractCodec.h"

namespace Orvex {
namespace Vantu {

class VOpenSslCodec : public VAbstractCodec
{
public:
    class Factory : public VAbstractCodec::AbstractFactory
    {
    public:
        explicit Factory(DSEncryptionType in_type) : AbstractFactory(in_type) {}

        Factory& SetKey(std::string in_key)
        {
            m_key = std::move(in_key);
            return *this;
        }

        Factory& SetSalt(std::string in_salt)
        {
            m_salt = std::move(in_salt);
            return *this;
        }

        std::shared_ptr<ICodec> Build() const override;

    private:
        std::string m_key;
        std::string m_salt;
    };

    VOpenSslCodec(DSEncryptionType in_type, std::string in_prefix, std::string in_key, std::string in_salt);

    // Empty text gives empty text. Without 32 bytes of key and 8 bytes of salt a non-empty text
    // raises "DSOpenSSLEncryptKeyMissingErr" or "DSOpenSSLEncryptSaltMissingErr".
    std::string Encrypt(const std::string& in_plainText) const override;

    // Empty text gives empty text; like Encrypt otherwise ("...Decrypt...MissingErr").
    std::string Decrypt(const std::string& in_text) const override;

private:
    std::string m_key;
    std::string m_salt;
};

namespace Internal {

// Raises "DSOpenSSLError" (return code, OpenSSL's first queued error) unless the code is 1.
void SecureOpenSslCall(int in_returnCode);

} // namespace Internal

} // namespace Vantu
} // namespace Orvex
