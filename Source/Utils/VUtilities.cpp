/*
 * Converts between warehouse and ODBC types, escapes and unescapes text, validates UTF-8 and file
 * paths, and prepares job ids, connection keys and the identity the driver reports. The functions
 * are static and hold no object state; what lasts between calls sits in function-local statics:
 * the type maps, the escape table and the user agent, each filled on first use and only read
 * afterwards. Some helpers feed others: the escape table drives EscapeString, the operating system
 * version goes into the user agent, and the digit counter serves the pointer form of the date
 * field reader.
 */
#include "VUtilities.h"

#include "Source/Core/VConnection.h"
#include "Source/Core/VantuErrorComponents.h"
#include "DSI/DSIConnection.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/StringHelpers.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Source/Utils/VInvalidFileException.h"

#include <curl/curl.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/random.h>
#include <sys/utsname.h>

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <regex>
#include <system_error>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

// The extern declaration in the header gives this constant external linkage; without it a const
// pointer at namespace scope would be private to this source file.
const char* const VANTU_JOBID_PREFIX = "cvOdbcJob_";

namespace {

// Several ODBC codes share one name, so a round trip through both type maps need not return the
// starting name: DATETIME becomes SQL_TYPE_TIMESTAMP, which comes back as TIMESTAMP, and
// BIGNUMERIC comes back as NUMERIC. The date and time codes of ODBC 2 and ODBC 3 are both listed,
// so callers need not convert them first.
const std::map<std::int16_t, std::string>& SqlToCorvantaMap()
{
    static const std::map<std::int16_t, std::string> s_map = {
        {SQL_BIT, "BOOL"},
        {SQL_BINARY, "BYTES"},
        {SQL_VARBINARY, "BYTES"},
        {SQL_LONGVARBINARY, "BYTES"},
        {SQL_CHAR, "STRING"},
        {SQL_WCHAR, "STRING"},
        {SQL_VARCHAR, "STRING"},
        {SQL_WVARCHAR, "STRING"},
        {SQL_LONGVARCHAR, "STRING"},
        {SQL_WLONGVARCHAR, "STRING"},
        {SQL_TINYINT, "INT64"},
        {SQL_SMALLINT, "INT64"},
        {SQL_INTEGER, "INT64"},
        {SQL_BIGINT, "INT64"},
        {SQL_REAL, "FLOAT64"},
        {SQL_FLOAT, "FLOAT64"},
        {SQL_DOUBLE, "FLOAT64"},
        {SQL_DECIMAL, "NUMERIC"},
        {SQL_NUMERIC, "NUMERIC"},
        {SQL_DATE, "DATE"},
        {SQL_TYPE_DATE, "DATE"},
        {SQL_TIME, "TIME"},
        {SQL_TYPE_TIME, "TIME"},
        {SQL_TIMESTAMP, "TIMESTAMP"},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP"},
    };
    return s_map;
}

// The lock is a function-local static, constructed at first use, so it is ready even for a caller
// that runs during static initialisation. It is separate from the product information lock, so
// neither task waits for the other.
CriticalSection& CvToSqlCriticalSection()
{
    static CriticalSection s_lock;
    return s_lock;
}

CriticalSection& ProductInfoCriticalSection()
{
    static CriticalSection s_lock;
    return s_lock;
}

// Keys are matched exactly, so "int64" finds no entry. Types with no direct ODBC counterpart here,
// such as JSON, ARRAY and STRUCT, are listed as SQL_VARCHAR, the same answer an unknown name gets.
std::map<std::string, std::int16_t> BuildCvToSqlMap()
{
    return {
        {"BOOL", SQL_BIT},
        {"BOOLEAN", SQL_BIT},
        {"BYTES", SQL_VARBINARY},
        {"STRING", SQL_VARCHAR},
        {"GEOGRAPHY", SQL_VARCHAR},
        {"INTERVAL", SQL_VARCHAR},
        {"JSON", SQL_VARCHAR},
        {"RANGE", SQL_VARCHAR},
        {"TIMESTAMP_PICOS", SQL_VARCHAR},
        {"ARRAY", SQL_VARCHAR},
        {"STRUCT", SQL_VARCHAR},
        {"INTEGER", SQL_BIGINT},
        {"INT64", SQL_BIGINT},
        {"FLOAT", SQL_DOUBLE},
        {"FLOAT64", SQL_DOUBLE},
        {"NUMERIC", SQL_NUMERIC},
        {"BIGNUMERIC", SQL_NUMERIC},
        {"DATE", SQL_TYPE_DATE},
        {"TIME", SQL_TYPE_TIME},
        {"DATETIME", SQL_TYPE_TIMESTAMP},
        {"TIMESTAMP", SQL_TYPE_TIMESTAMP},
    };
}

std::map<char, std::string> BuildEscapeMap()
{
    std::map<char, std::string> map;
    for (int byte = 0x01; byte <= 0x1F; ++byte)
    {
        // A backslash, the u, four digits and the terminating 0 byte take seven of the eight
        // bytes.
        char text[8];
        std::snprintf(text, sizeof(text), "\\u%04x", byte);
        map[static_cast<char>(byte)] = text;
    }
    map['\t'] = "\\t";
    map['\n'] = "\\n";
    map['\f'] = "\\f";
    map['\r'] = "\\r";
    map['"'] = "\\\"";
    map['\\'] = "\\\\";
    return map;
}

int HexValue(char in_char)
{
    if (in_char >= '0' && in_char <= '9')
    {
        return in_char - '0';
    }
    if (in_char >= 'a' && in_char <= 'f')
    {
        return in_char - 'a' + 10;
    }
    if (in_char >= 'A' && in_char <= 'F')
    {
        return in_char - 'A' + 10;
    }
    // Zero is a valid digit, so callers must test for a negative result.
    return -1;
}

std::string Trimmed(const std::string& in_text)
{
    const char* const blanks = " \t\n\v\f\r";
    const std::string::size_type first = in_text.find_first_not_of(blanks);
    // A text of blanks alone has no first character to keep; without this exit npos would go into
    // the length arithmetic below.
    if (first == std::string::npos)
    {
        return std::string();
    }
    const std::string::size_type last = in_text.find_last_not_of(blanks);
    return in_text.substr(first, last - first + 1);
}

} // namespace

const std::map<char, std::string>& VUtilities::GetEscapeMap()
{
    static const std::map<char, std::string> s_escapeMap = BuildEscapeMap();
    return s_escapeMap;
}

std::int16_t VUtilities::GetSQLTypeFromCVType(const std::string& in_type, bool in_odbc3)
{
    static std::map<std::string, std::int16_t> s_map;
    static bool s_built = false;
    {
        CriticalSectionLock lock(CvToSqlCriticalSection());
        if (!s_built)
        {
            s_map = BuildCvToSqlMap();
            s_built = true;
        }
    }
    // The lookup needs no lock: the map is not written again once s_built is set, and this thread
    // has just passed through the lock that guarded its filling.
    const auto found = s_map.find(in_type);
    const std::int16_t type = (found == s_map.end()) ? static_cast<std::int16_t>(SQL_VARCHAR) : found->second;
    // The map holds ODBC 3 codes, so only the three date and time codes need changing for ODBC 2:
    // "DATE" gives SQL_TYPE_DATE and then SQL_DATE. Other codes pass through as they are.
    if (!in_odbc3)
    {
        switch (type)
        {
        case SQL_TYPE_DATE:
            return SQL_DATE;
        case SQL_TYPE_TIME:
            return SQL_TIME;
        case SQL_TYPE_TIMESTAMP:
            return SQL_TIMESTAMP;
        default:
            break;
        }
    }
    return type;
}

std::string VUtilities::GetCVTypeFromSQLType(std::int16_t in_sqlType)
{
    const auto found = SqlToCorvantaMap().find(in_sqlType);
    if (found == SqlToCorvantaMap().end())
    {
        SqlDataTypeUtilities utilities;
        ORVEX_THROW(ErrorException(
            DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VUnknownType"),
            std::vector<orvex_wstring>{utilities.GetStringForSqlType(in_sqlType)}));
    }
    return found->second;
}

// Builds the result aside and swaps it in at the end, so inserted backslashes are not escaped
// again: a"b becomes a\"b. Bytes from 0x80 up have no entry in the table, so multi-byte UTF-8
// sequences come through untouched.
void VUtilities::EscapeString(std::string& io_text)
{
    const std::map<char, std::string>& escapes = GetEscapeMap();
    std::string out;
    out.reserve(io_text.size());
    for (const char c : io_text)
    {
        const auto found = escapes.find(c);
        if (found == escapes.end())
        {
            out += c;
        }
        else
        {
            out += found->second;
        }
    }
    io_text.swap(out);
}

// Walks the text one sequence at a time, choosing the length and the allowed second byte from the
// lead byte. Empty input is valid.
bool VUtilities::IsValidUtf8(const char* in_text, std::size_t in_length)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(in_text);
    std::size_t i = 0;
    while (i < in_length)
    {
        const unsigned char lead = bytes[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        // The continuation bytes after the lead, and the range of the first of them, which rules
        // out overlong forms, surrogates and code points beyond U+10FFFF.
        std::size_t count = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII
        // characters; they fall through to the refusal, as do stray continuation bytes and leads
        // above 0xF4.
        if ((lead >= 0xC2) && (lead <= 0xDF))
        {
            count = 1;
        }
        else if ((lead >= 0xE0) && (lead <= 0xEF))
        {
            count = 2;
            // E0 80 80 would be an overlong form, so E0 needs at least A0 next; ED A0 80 would be
            // the surrogate U+D800, so ED allows at most 9F.
            low = (0xE0 == lead) ? 0xA0 : 0x80;
            high = (0xED == lead) ? 0x9F : 0xBF;
        }
        else if ((lead >= 0xF0) && (lead <= 0xF4))
        {
            count = 3;
            // F4 8F BF BF is U+10FFFF, the last code point, so F4 stops at 8F; F0 below 90 would
            // encode a value that fits in three bytes.
            low = (0xF0 == lead) ? 0x90 : 0x80;
            high = (0xF4 == lead) ? 0x8F : 0xBF;
        }
        else
        {
            return false;
        }
        // The loop condition keeps i below in_length, so the subtraction cannot wrap. The check
        // must come before the continuation bytes are read, or a cut-off sequence would be read
        // past the end.
        if (in_length - i - 1 < count)
        {
            return false;
        }
        if ((bytes[i + 1] < low) || (bytes[i + 1] > high))
        {
            return false;
        }
        for (std::size_t k = 2; k <= count; ++k)
        {
            if ((bytes[i + k] & 0xC0) != 0x80)
            {
                return false;
            }
        }
        i += count + 1;
    }
    return true;
}

void VUtilities::UnescapeData(std::string& out_data, const std::string& in_text, std::size_t in_length)
{
    // The size is fixed here because the loop writes by index and does not grow the string.
    // Decoding stops once in_length bytes are written, so a longer text is cut.
    out_data.resize(in_length, '\0');
    if (0 == in_length || in_text.empty())
    {
        return;
    }
    std::size_t out = 0;
    std::size_t i = 0;
    const std::size_t n = in_text.size();
    while (i < n && out < in_length)
    {
        const char c = in_text[i];
        if (c != '\\')
        {
            out_data[out++] = c;
            ++i;
            continue;
        }
        if (i + 1 >= n)
        {
            // A backslash at the very end.
            out_data[out++] = '\0';
            break;
        }
        const char e = in_text[i + 1];
        switch (e)
        {
        case 'b':
            out_data[out++] = '\x08';
            i += 2;
            break;
        case 'f':
            out_data[out++] = '\x0C';
            i += 2;
            break;
        case 'n':
            out_data[out++] = '\x0A';
            i += 2;
            break;
        case 'r':
            out_data[out++] = '\x0D';
            i += 2;
            break;
        case 't':
            out_data[out++] = '\x09';
            i += 2;
            break;
        case 'u':
        {
            const std::size_t digitsStart = i + 2;
            const bool truncated = (digitsStart + 4 > n) || (in_length - out - 1 <= 4);
            unsigned value = 0;
            // Reads up to four hexadecimal digits without passing the end of the text. Another
            // character ends the number early and the digits read so far count.
            for (std::size_t k = digitsStart; k < digitsStart + 4 && k < n; ++k)
            {
                const int digit = HexValue(in_text[k]);
                if (digit < 0)
                {
                    break;
                }
                value = value * 16 + static_cast<unsigned>(digit);
            }
            out_data[out++] = static_cast<char>(value & 0xFF);
            if (truncated)
            {
                i = n;
            }
            else
            {
                i = digitsStart + 4;
            }
            break;
        }
        // A character without a special meaning stands for itself, which covers the escaped quote,
        // backslash and slash.
        default:
            out_data[out++] = e;
            i += 2;
            break;
        }
    }
}

void VUtilities::GenerateJobID(std::string& out_jobId)
{
    unsigned char bytes[16];
    std::size_t filled = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // continues from what has been filled. Another error throws before out_jobId is touched.
    while (filled < sizeof(bytes))
    {
        const ssize_t got = getrandom(bytes + filled, sizeof(bytes) - filled, 0);
        if (got < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            throw std::system_error(errno, std::system_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
    // Sets the version and variant bits of the UUID: a byte 6 of 0xAB becomes 0x4B, and a byte 8
    // of 0xFF becomes 0xBF. The other 122 bits stay random.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static const char* const digits = "0123456789abcdef";
    out_jobId = VANTU_JOBID_PREFIX;
    for (const unsigned char b : bytes)
    {
        out_jobId += digits[b >> 4];
        out_jobId += digits[b & 0x0F];
    }
}

// The checks run from cheap to costly: the first two look at the text of the path alone, the last
// one asks the file system.
void VUtilities::ValidateFilePath(const boost::filesystem::path& in_path)
{
    static const std::regex s_prefix("^/.*");
    const std::string text = in_path.string();
    if (!std::regex_search(text, s_prefix))
    {
        ORVEX_THROW(VInvalidFileException(in_path, "Invalid filepath prefix. Must begin with a '/' on Posix"));
    }
    if (!in_path.has_root_directory())
    {
        ORVEX_THROW(VInvalidFileException(in_path, "Filepath is not absolute."));
    }
    // The path is absolute: the working folder, which may be gone, plays no part.
    if (boost::filesystem::canonical(in_path, in_path.root_path()).string() != in_path.string())
    {
        ORVEX_THROW(VInvalidFileException(in_path, "Filepath is not canonical."));
    }
}

std::string VUtilities::GetPosixOsVersion()
{
    try
    {
        struct utsname name;
        if (uname(&name) != 0 || name.sysname[0] == '\0')
        {
            return std::string();
        }
        // Trimming removes the joining space when the release is empty.
        return Trimmed(std::string(name.sysname) + " " + name.release);
    }
    catch (...)
    {
        return std::string();
    }
}

std::string VUtilities::GetUserAgentString()
{
    static std::once_flag s_once;
    static std::string s_userAgent;
    // Concurrent first callers wait until one of them has built the string. If building throws,
    // the flag stays unset and the next call tries again; after a success, later changes to the
    // product information are not picked up.
    std::call_once(s_once, [] {
        orvex_wstring inner;
        inner.SetFromUTF8(GetPosixOsVersion());
        s_userAgent = DriverSupport::DSProductHelper::GetUserAgentString(inner, orvex_wstring()).GetAsUTF8();
    });
    return s_userAgent;
}

void VUtilities::SetProductInfo()
{
    // Keeps concurrent calls from interleaving while they hand over the product information.
    CriticalSectionLock lock(ProductInfoCriticalSection());
    const orvex_wstring displayName(L"Yondar Corvanta ODBC Driver");
    DriverSupport::DSProductHelper::SetProductInfo(
        orvex_wstring(L"YondarCorvantaODBC.did"), displayName, orvex_wstring(L"3.4.4.1008"),
        displayName.GetAsUTF8(), L"YONDARCORVANTAODBCINI", L".yondarcorvantaodbc.ini", orvex_wstring(L"Orvex"));
}

// Returns the text unchanged when curl cannot decode it. A plus sign stays a plus sign, since curl
// decodes only percent sequences.
std::string VUtilities::UrlDecode(const std::string& in_text)
{
    int length = 0;
    char* decoded = curl_easy_unescape(nullptr, in_text.c_str(), static_cast<int>(in_text.size()), &length);
    if (nullptr == decoded)
    {
        return in_text;
    }
    // The length reported by curl is used instead of the terminating 0 byte, so a decoded %00 does
    // not cut the result short. The buffer belongs to curl and must go back through curl_free.
    std::string out(decoded, static_cast<std::size_t>(length));
    curl_free(decoded);
    return out;
}

void VUtilities::MarkSensitiveConnKeys(std::vector<std::string>& io_keys)
{
    // Repeated calls therefore add no duplicates, but a vector that already holds a name of the
    // caller's own does not get the defaults either.
    if (!io_keys.empty())
    {
        return;
    }
    io_keys = {"ProxyPwd", "ClientId", "BYOID_SubjectToken", "ClientSecret", "KeyFile", "KeyFilePath",
        "RefreshToken", "Auth_AccessToken", "Auth_Client_ID", "Auth_Client_Secret", "Auth_RefreshToken",
        "AuthorizationUrl", "Auth_BaseRedirectUri", "Auth_CompletedRedirectUri"};
}

// Looks only at the list it is given: with an empty list no key counts as sensitive, so
// MarkSensitiveConnKeys has to fill it first.
bool VUtilities::IsSensitiveAttribute(const orvex_wstring& in_key, const std::vector<std::string>& in_keys)
{
    const std::string key = in_key.GetAsUTF8();
    for (const std::string& name : in_keys)
    {
        if (IsEqualCI(key, name))
        {
            return true;
        }
    }
    return false;
}

orvex_wstring VUtilities::GetEncryptedKeys(
    VConnection& in_connection,
    const DSI::DSIConnSettingRequestMap& in_settings,
    const orvex_wstring& in_encryptedKey,
    const orvex_wstring& in_plainKey)
{
    orvex_wstring value;
    const Variant* plain = nullptr;
    if (DSI::DSIConnection::GetOptionalSetting(in_plainKey, in_settings, &plain) && plain)
    {
        value = plain->GetWStringValue();
    }
    const std::shared_ptr<ICodec>& codec = in_connection.GetCodec();
    // A non-empty plain value wins, and the encrypted setting is then not even looked up. Without
    // a codec an empty plain value is returned as it is.
    if (codec && value.GetLength() == 0)
    {
        const Variant& encrypted = DSI::DSIConnection::GetRequiredSetting(in_encryptedKey, in_settings);
        value.SetFromUTF8(codec->Decrypt(encrypted.GetStringValue()));
    }
    return value;
}

// Has no length to stop at, so the text must hold a non-digit, such as its terminating 0 byte, at
// or after the index.
void VUtilities::DatetimeDataIndexHelper(const char* in_text, std::size_t& io_index)
{
    while (in_text[io_index] >= '0' && in_text[io_index] <= '9')
    {
        ++io_index;
    }
}

// Reads one number and steps over it and the single character after it, whatever that is: from
// "2024-05" it takes 2024, leaves the pointer at "05" and adds 5 to the count. After the last
// field the pointer stands beyond the terminating 0 byte and must not be read through again.
void VUtilities::DatetimeDataHelper(const char*& io_position, std::size_t& io_consumed, std::uint16_t& out_value)
{
    std::size_t digits = 0;
    DatetimeDataIndexHelper(io_position, digits);
    out_value = NumberConverter::ConvertStringToUInt16(io_position, static_cast<std::uint32_t>(digits), true);
    // The steps come after the conversion, so if that throws, pointer and count still mark the
    // start of the field.
    io_position += digits + 1;
    io_consumed += digits + 1;
}

// Here io_consumed is the position in the whole text, not just a running count. In "12:30" the
// first call gives 12 and moves it from 0 to 3; the second gives 30 and moves it to 6, one past
// the end of the five characters.
void VUtilities::DatetimeDataHelper(std::string_view in_text, std::size_t& io_consumed, std::uint16_t& out_value)
{
    // Clamping keeps the start inside the text when the previous field was the last and left the
    // position past the end.
    const std::size_t start = std::min(io_consumed, in_text.size());
    std::size_t digits = 0;
    while ((start + digits < in_text.size()) && (in_text[start + digits] >= '0') && (in_text[start + digits] <= '9'))
    {
        ++digits;
    }
    out_value = NumberConverter::ConvertStringToUInt16(in_text.data() + start, static_cast<std::uint32_t>(digits), true);
    io_consumed = start + digits + 1;
}

Authentication::VAuthType VUtilities::ConvertAuthTypeStrToAuthType(const orvex_wstring& in_text)
{
    try
    {
        const int number = NumberConverter::ConvertWStringToInt32(in_text, true);
        // The mechanism is built inside the try, so an ErrorException raised for the number itself
        // leads to the same fallback as a text that is not a number.
        return Authentication::VAuthType(static_cast<Authentication::VAuthTypeEnum>(number));
    }
    catch (const ErrorException&)
    {
        return Authentication::VAuthType(Authentication::SERVICE_ACCOUNT_JWT);
    }
}

// Removes the first stretch from in_start through in_end, both included; a text without in_start
// stays as it is. With "KEY=" and ";" the text "a;KEY=x;b" has its start at 2 and its end at 7, so
// six characters go and "a;b" remains.
void VUtilities::FindAndRemove(orvex_wstring& io_text, const orvex_wstring& in_start, const orvex_wstring& in_end)
{
    const int start = io_text.Find(in_start, 0);
    if (start < 0)
    {
        return;
    }
    // Searching from one character further on keeps an in_end equal to in_start from matching the
    // start itself.
    const int end = io_text.Find(in_end, start + 1);
    if (end < 0)
    {
        // With no end marker the stretch runs to the end of the text.
        io_text.Remove(start, io_text.GetLength() - start);
    }
    else
    {
        io_text.Remove(start, end + in_end.GetLength() - start);
    }
}

// A null result means unset, while a variable set to nothing gives an empty string. The copy
// matters because a later change to the environment may overwrite the storage getenv points to.
std::unique_ptr<std::string> VUtilities::GetEnvVariable(const std::string& in_name)
{
    const char* const value = std::getenv(in_name.c_str());
    return value ? std::unique_ptr<std::string>(new std::string(value)) : std::unique_ptr<std::string>();
}

} // namespace Vantu
} // namespace Orvex
