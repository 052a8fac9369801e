#include "DriverSupport/Product/DriverID.h"

#include "Support/BinaryFile.h"
#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"

#include <expat.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

namespace Orvex {
namespace DriverSupport {

using Support::orvex_wstring;

namespace {

const char* const NS = "Orvex::DriverSupport";
const char* const CLS = "DriverID";

Support::CriticalSection& DidLock()
{
    static Support::CriticalSection* s_lock = new Support::CriticalSection();
    return *s_lock;
}

std::unique_ptr<DriverID>& Instance()
{
    static std::unique_ptr<DriverID> s_instance;
    return s_instance;
}

bool s_isValidDIDFileFound = false;

const orvex_wstring& NotFound()
{
    static const orvex_wstring* s_notFound = new orvex_wstring();
    return *s_notFound;
}

// The identity file is obfuscated, not secret: these pieces are part of every copy of the
// library, so no secret may be stored in the file.
void DeriveKey(unsigned char* out_key, unsigned char* out_iv)
{
    const char* const saltPieces[] = {"Ov", "x1", "dS", "7q"};
    const char* const phrasePieces[] = {"orvex-", "driver-", "identity-", "file-", "obfusc8"};
    unsigned char salt[8];
    std::size_t at = 0;
    for (const char* piece : saltPieces)
    {
        std::memcpy(salt + at, piece, 2);
        at += 2;
    }
    std::string phrase;
    for (const char* piece : phrasePieces)
    {
        phrase += piece;
    }
    phrase.resize(32, '.');
    EVP_BytesToKey(
        EVP_aes_256_cbc(), EVP_sha1(), salt, reinterpret_cast<const unsigned char*>(phrase.data()), 32, 5, out_key,
        out_iv);
}

bool RunCipher(const std::string& in_input, std::string& out_output, bool in_encrypt)
{
    unsigned char key[32];
    unsigned char iv[16];
    DeriveKey(key, iv);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (nullptr == context)
    {
        throw Support::ErrorException(
            Support::DIAG_GENERAL_ERROR, 110, orvex_wstring("DSOpenSSLOutofMemory"),
            std::vector<orvex_wstring>{orvex_wstring("EVP_CIPHER_CTX")});
    }
    bool ok = 1 == EVP_CipherInit_ex(context, EVP_aes_256_cbc(), nullptr, key, iv, in_encrypt ? 1 : 0);
    std::string output;
    // The input goes through in pieces of 16 bytes.
    for (std::size_t offset = 0; ok && offset < in_input.size(); offset += 16)
    {
        const std::size_t length = std::min<std::size_t>(16, in_input.size() - offset);
        unsigned char buffer[48];
        int written = 0;
        ok = 1 == EVP_CipherUpdate(
                      context, buffer, &written, reinterpret_cast<const unsigned char*>(in_input.data()) + offset,
                      static_cast<int>(length));
        output.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(written));
    }
    if (ok)
    {
        unsigned char buffer[48];
        int written = 0;
        ok = 1 == EVP_CipherFinal_ex(context, buffer, &written);
        output.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(written));
    }
    EVP_CIPHER_CTX_free(context);
    out_output.swap(output);
    return ok;
}

struct ParseContext
{
    DriverID::Entries* m_entries;
    std::string m_name;
    std::string m_text;
};

void XMLCALL OnStart(void* in_data, const XML_Char* in_name, const XML_Char**)
{
    try
    {
        static_cast<ParseContext*>(in_data)->m_name = in_name;
    }
    catch (...)
    {
    }
}

void XMLCALL OnText(void* in_data, const XML_Char* in_text, int in_length)
{
    if (in_length > 0 && '\n' == in_text[0])
    {
        return;
    }
    try
    {
        static_cast<ParseContext*>(in_data)->m_text.append(in_text, static_cast<std::size_t>(in_length));
    }
    catch (...)
    {
    }
}

// Narrow text in the application's encoding; UTF-8 while that encoding is not known yet.
orvex_wstring FromNarrow(const std::string& in_text)
{
    try
    {
        return orvex_wstring(in_text);
    }
    catch (...)
    {
        orvex_wstring text;
        text.SetFromUTF8(in_text);
        return text;
    }
}

// No exception may pass through the parser's C frames.
void XMLCALL OnEnd(void* in_data, const XML_Char*)
{
    ParseContext* context = static_cast<ParseContext*>(in_data);
    try
    {
        if (!context->m_name.empty())
        {
            orvex_wstring text = FromNarrow(context->m_text);
            text.Trim();
            (*context->m_entries)[FromNarrow(context->m_name)] = text;
        }
    }
    catch (...)
    {
    }
    context->m_name.clear();
    context->m_text.clear();
}

} // namespace

DriverID::DriverID(const orvex_wstring& in_path)
{
    Support::ILogger* log = Support::ILogger::GetGlobalLogger();
    try
    {
        // A path without a file name (no identity file name was given) names no file.
        if (in_path.IsNull() || in_path.IsEmpty() || in_path.EndsWith(orvex_wstring("/")))
        {
            return;
        }
        Support::BinaryFile file(in_path, Support::OPENMODE_READONLY, nullptr, false, false);
        if (!file.IsOpen())
        {
            return;
        }
        std::string cipherText;
        while (true)
        {
            unsigned char buffer[16];
            const std::int64_t read = file.Read(Support::IFile::ByteSpan(buffer, sizeof(buffer)));
            if (read <= 0)
            {
                break;
            }
            cipherText.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(read));
        }
        file.Close();
        s_isValidDIDFileFound = true;
        if (!Decrypt(cipherText, m_decryptedContent))
        {
            // A file of another key or a damaged one: none of its content is used.
            m_decryptedContent.clear();
            m_warning = "The product-identity file " + in_path.GetAsUTF8() + " cannot be deciphered; it is ignored.";
            WARNING_LOG(log, NS, CLS, "DriverID", "%s", m_warning.c_str());
            return;
        }
    }
    catch (const Support::ErrorException&)
    {
        m_decryptedContent.clear();
        return;
    }
    if (!m_decryptedContent.empty())
    {
        const std::string error = ParseContent(m_decryptedContent, m_entries);
        if (!error.empty())
        {
            m_warning = "The product-identity file " + in_path.GetAsUTF8() + " is not well-formed XML (" + error +
                        "); only the entries before the error are used.";
            WARNING_LOG(log, NS, CLS, "DriverID", "%s", m_warning.c_str());
        }
    }
}

std::string DriverID::ParseContent(const std::string& in_content, Entries& io_entries)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (nullptr == parser)
    {
        return "no parser";
    }
    ParseContext context{&io_entries, std::string(), std::string()};
    XML_SetUserData(parser, &context);
    XML_SetElementHandler(parser, &OnStart, &OnEnd);
    XML_SetCharacterDataHandler(parser, &OnText);
    std::string error;
    if (XML_STATUS_OK != XML_Parse(parser, in_content.data(), static_cast<int>(in_content.size()), 1))
    {
        const XML_LChar* text = XML_ErrorString(XML_GetErrorCode(parser));
        error = text ? text : "unknown error";
    }
    XML_ParserFree(parser);
    return error;
}

bool DriverID::Encrypt(const std::string& in_plainText, std::string& out_cipherText)
{
    return RunCipher(in_plainText, out_cipherText, true);
}

bool DriverID::Decrypt(const std::string& in_cipherText, std::string& out_plainText)
{
    return RunCipher(in_cipherText, out_plainText, false);
}

DriverID& DriverID::GetInstance(const orvex_wstring& in_path)
{
    Support::CriticalSectionLock lock(DidLock());
    if (!Instance())
    {
        Instance().reset(new DriverID(in_path));
    }
    return *Instance();
}

const orvex_wstring& DriverID::GetDriverIDValue(
    const orvex_wstring& in_path,
    const orvex_wstring& in_key,
    DriverID* in_instance)
{
    DriverID& instance = in_instance ? *in_instance : GetInstance(in_path);
    Entries::const_iterator found = instance.m_entries.find(in_key);
    return found == instance.m_entries.end() ? NotFound() : found->second;
}

bool DriverID::HasDIDFile(const orvex_wstring& in_path)
{
    GetInstance(in_path);
    return s_isValidDIDFileFound;
}

const std::string& DriverID::GetFileWarning(const orvex_wstring& in_path)
{
    return GetInstance(in_path).m_warning;
}

} // namespace DriverSupport
} // namespace Orvex
