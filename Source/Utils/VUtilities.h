// Static helpers of the warehouse driver: type maps, JSON escaping, job ids, path checks, the
// user agent, the product information, URL decoding and the sensitive keys.
#pragma once

#include "DSI/DSIConnSettingMaps.h"
#include "Support/orvex_wstring.h"
#include "Source/VantuAPI/Authentication/VAuthType.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvex {
namespace Vantu {

class VConnection;

// The prefix of every job id.
extern const char* const VANTU_JOBID_PREFIX;

class VUtilities
{
public:
    // The ODBC SQL type of a warehouse type name (exact); 12 for names without an entry. With the
    // flag off the date and time codes are those of ODBC 2.
    static std::int16_t GetSQLTypeFromCVType(const std::string& in_type, bool in_odbc3);

    // The warehouse type name of an ODBC SQL type; "VUnknownType" for codes without an entry.
    static std::string GetCVTypeFromSQLType(std::int16_t in_sqlType);

    static void EscapeString(std::string& io_text);

    // Whether the bytes are well-formed UTF-8: no overlong form, surrogate, code point beyond
    // U+10FFFF, stray continuation byte or cut-off sequence.
    static bool IsValidUtf8(const char* in_text, std::size_t in_length);

    // Exactly in_length bytes of the unescaped text.
    static void UnescapeData(std::string& out_data, const std::string& in_text, std::size_t in_length);

    // "cvOdbcJob_" and a version-4 UUID in 32 lower-case hexadecimal digits.
    static void GenerateJobID(std::string& out_jobId);

    // Raises VInvalidFileException unless the path begins with "/", is absolute and canonical.
    static void ValidateFilePath(const boost::filesystem::path& in_path);

    // "<sysname> <release>", or "" when unknown.
    static std::string GetPosixOsVersion();

    // The HTTP user agent, built once.
    static std::string GetUserAgentString();

    // Hands the product information to the driver support.
    static void SetProductInfo();

    static std::string UrlDecode(const std::string& in_text);

    // Fills an empty vector with the names of the sensitive connection keys.
    static void MarkSensitiveConnKeys(std::vector<std::string>& io_keys);

    static bool IsSensitiveAttribute(const Support::orvex_wstring& in_key, const std::vector<std::string>& in_keys);

    // The plain key's value; with a codec and an empty plain value the decrypted encrypted key.
    static Support::orvex_wstring GetEncryptedKeys(
        VConnection& in_connection,
        const DSI::DSIConnSettingRequestMap& in_settings,
        const Support::orvex_wstring& in_encryptedKey,
        const Support::orvex_wstring& in_plainKey);

    static void DatetimeDataIndexHelper(const char* in_text, std::size_t& io_index);

    static void DatetimeDataHelper(const char*& io_position, std::size_t& io_consumed, std::uint16_t& out_value);
    // The same within a text that need not end in a 0 byte: the run starts at io_consumed and ends
    // at the text's end at the latest; one that would start past the end is empty, and refused.
    static void DatetimeDataHelper(std::string_view in_text, std::size_t& io_consumed, std::uint16_t& out_value);

    // The mechanism of the text, or 0 when it does not parse or is outside 0 to 4.
    static Authentication::VAuthType ConvertAuthTypeStrToAuthType(const Support::orvex_wstring& in_text);

    static void FindAndRemove(
        Support::orvex_wstring& io_text,
        const Support::orvex_wstring& in_start,
        const Support::orvex_wstring& in_end);

    // An owned copy of the variable's value, or null when it is not set.
    static std::unique_ptr<std::string> GetEnvVariable(const std::string& in_name);

    static const std::map<char, std::string>& GetEscapeMap();
};

} // namespace Vantu
} // namespace Orvex
