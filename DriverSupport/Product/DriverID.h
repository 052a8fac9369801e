#pragma once

#include "Support/orvex_wstring.h"

#include <map>
#include <memory>
#include <string>

namespace Orvex {
namespace DriverSupport {

// The product-identity file: enciphered XML whose inner elements become entries name -> text.
class DriverID
{
public:
    typedef std::map<Support::orvex_wstring, Support::orvex_wstring> Entries;

    // Decrypts and parses the file; a missing or broken file gives no entries.
    explicit DriverID(const Support::orvex_wstring& in_path);
    // Parses an already decrypted document; the parser's error text, empty when it parsed.
    static std::string ParseContent(const std::string& in_content, Entries& io_entries);

    // The entry in the instance (null: the process-wide one, made from in_path on first use);
    // a null string when absent.
    static const Support::orvex_wstring& GetDriverIDValue(
        const Support::orvex_wstring& in_path,
        const Support::orvex_wstring& in_key,
        DriverID* in_instance);

    // Whether the process-wide instance found and decrypted its file.
    static bool HasDIDFile(const Support::orvex_wstring& in_path);
    // Why the process-wide instance refused its file, or part of it; empty when nothing was refused.
    static const std::string& GetFileWarning(const Support::orvex_wstring& in_path);

    const Entries& GetEntries() const { return m_entries; }
    const std::string& GetWarning() const { return m_warning; }

    // The cipher of the file (AES-256-CBC, key and IV from the built-in salt and pass phrase):
    // used by the reader and by tools that write identity files.
    static bool Encrypt(const std::string& in_plainText, std::string& out_cipherText);
    static bool Decrypt(const std::string& in_cipherText, std::string& out_plainText);

private:
    static DriverID& GetInstance(const Support::orvex_wstring& in_path);

    std::string m_decryptedContent;
    Entries m_entries;
    std::string m_warning;
};

} // namespace DriverSupport
} // namespace Orvex
