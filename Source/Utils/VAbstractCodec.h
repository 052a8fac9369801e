// The text forms of the codec over OpenSSL's Base64 filter and the hexadecimal helpers.
#pragma once

#include "Source/Utils/ICodec.h"

#include <cstdint>

namespace Orvex {
namespace Vantu {

// The encryption type of a codec; stored, not consulted.
typedef std::int32_t DSEncryptionType;

class VAbstractCodec : public ICodec
{
public:
    class AbstractFactory : public ICodec::IFactory
    {
    public:
        explicit AbstractFactory(DSEncryptionType in_type) : m_encryptionType(in_type) {}

        AbstractFactory& SetEncryptedTextPrefix(std::string in_prefix)
        {
            m_encryptedTextPrefix = std::move(in_prefix);
            return *this;
        }

        const std::string& GetEncryptedTextPrefix() const { return m_encryptedTextPrefix; }
        DSEncryptionType GetEncryptionType() const { return m_encryptionType; }

    protected:
        std::string m_encryptedTextPrefix;
        DSEncryptionType m_encryptionType;
    };

    VAbstractCodec(DSEncryptionType in_type, std::string in_prefix);

    Support::AutoArrayPtr<unsigned char> Base64Decode(const std::string& in_text) const override;
    std::string Base64Encode(const std::string& in_bytes) const override;
    std::string ConvertBinaryToPrefixedHex(const std::string& in_bytes) const override;
    std::string ConvertPrefixedHexToBinary(std::string& io_text) const override;

protected:
    DSEncryptionType m_encryptionType;
    std::string m_encryptedTextPrefix;
};

} // namespace Vantu
} // namespace Orvex
