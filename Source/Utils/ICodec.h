// Text transport forms: Base64, hexadecimal with an optional marker prefix, and reversible
// encryption of secret setting values.
#pragma once

#include "Support/AutoArrayPtr.h"

#include <memory>
#include <string>

namespace Orvex {
namespace Vantu {

class ICodec
{
public:
    class IFactory
    {
    public:
        virtual ~IFactory() = default;
        virtual std::shared_ptr<ICodec> Build() const = 0;
    };

    virtual ~ICodec() = default;

    // The decoded bytes; the array's length is the count of bytes the decoder produced.
    virtual Support::AutoArrayPtr<unsigned char> Base64Decode(const std::string& in_text) const = 0;

    // Standard Base64 with padding, on one line.
    virtual std::string Base64Encode(const std::string& in_bytes) const = 0;

    virtual std::string Decrypt(const std::string& in_text) const = 0;
    virtual std::string Encrypt(const std::string& in_plainText) const = 0;

    // Upper-case hexadecimal digits, after the prefix when there is one.
    virtual std::string ConvertBinaryToPrefixedHex(const std::string& in_bytes) const = 0;

    // Removes the prefix (any ASCII case) from io_text when it begins with it, then decodes.
    virtual std::string ConvertPrefixedHexToBinary(std::string& io_text) const = 0;
};

} // namespace Vantu
} // namespace Orvex
