// The enumerated setting types, the codec, the back-off, the driver utilities, the REST constants
// and the driver exceptions.
#include "VantuTestSupport.h"

#include "Support/Variant.h"
#include "Source/Utils/VCVDatatype.h"
#include "Source/Utils/VExponentialBackoff.h"
#include "Source/Utils/VInvalidFileException.h"
#include "Source/Utils/VJobCreationModeType.h"
#include "Source/Utils/VJobStatementType.h"
#include "Source/Utils/VNotImplementedException.h"
#include "Source/Utils/VOpenSslCodec.h"
#include "Source/Utils/VSchemaMode.h"
#include "Source/Utils/VantuAPIConstants.h"

#include <sql.h>
#include <sqlext.h>

#include <boost/filesystem/operations.hpp>

#include <fstream>
#include <regex>
#include <set>

#include <unistd.h>

using namespace Orvex::Support;
using namespace Orvex::Vantu;
using namespace VantuTest;

TEST(Enumerations, JobCreationModeAndSchemaMode)
{
    EXPECT_EQ("JOB_CREATION_OPTIONAL", VJobCreationModeType::Parse(Variant(static_cast<short>(2))).ToString());
    const struct
    {
        const char* m_text;
        const char* m_key;
    } bad[] = {{"0", "Job creation mode enum out of range: 0"}, {"3", "Job creation mode enum out of range: 3"},
        {"two", "Variant value out of bounds. Value: "}};
    for (const auto& row : bad)
    {
        try
        {
            VJobCreationModeType::Parse(Variant(std::string(row.m_text)));
            ADD_FAILURE() << row.m_text;
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(row.m_key, KeyOf(e));
        }
    }
    EXPECT_THROW(VJobCreationModeType(static_cast<VJobCreationModeEnum>(3)), std::range_error);
    EXPECT_THROW(VJobCreationModeType(std::string("job_creation_required")), std::range_error);
    EXPECT_THROW(VJobCreationModeType::GetJobTypeString(static_cast<VJobCreationModeEnum>(0)), std::out_of_range);
    EXPECT_EQ(NO_SCHEMA, VSchemaMode::GetModeFromString("schema_only"));
    EXPECT_EQ(SCHEMA_ONLY, VSchemaMode::GetModeFromString("SCHEMA_ONLY"));
    EXPECT_EQ("INVALID", VSchemaMode(static_cast<SchemaModeEnum>(5)).ToString());
}

TEST(Enumerations, StatementTypesAndWarehouseTypes)
{
    EXPECT_EQ(65u, VJobStatementType::s_typeToStringMap.size());
    VJobStatementType type;
    type = std::string("SCRIPT");
    EXPECT_EQ(17, type.GetValue());
    EXPECT_THROW(type = std::string("SELECT_ALL"), std::out_of_range);
    EXPECT_EQ(17, type.GetValue());
    EXPECT_THROW(VJobStatementType(12).ToString(), std::out_of_range);
    EXPECT_EQ("LOAD_DATA", VJobStatementType(65).ToString());
    for (const auto& entry : VJobStatementType::s_typeToStringMap)
    {
        EXPECT_EQ(entry.first, VJobStatementType::s_stringToTypeMap.at(entry.second));
    }

    EXPECT_EQ(23u, VCVDatatype::s_datatypeToStringMap.size());
    EXPECT_EQ(CV_INT64, VCVDatatype("INT64").GetValue());
    EXPECT_EQ("INVALID", VCVDatatype("int64").ToString());
    EXPECT_EQ("INVALID", VCVDatatype(static_cast<CorvantaDatatype>(99)).ToString());
    const struct
    {
        std::int16_t m_sqlType;
        bool m_flag;
        const char* m_name;
    } fromSql[] = {
        {SQL_BIGINT, false, "INTEGER"},
        {SQL_BIGINT, true, "INT64"},
        {SQL_REAL, false, "FLOAT"},
        {SQL_DOUBLE, true, "FLOAT64"},
        {SQL_TYPE_TIMESTAMP, true, "TIMESTAMP"},
        {SQL_TIMESTAMP, false, "TIMESTAMP"},
        {SQL_WLONGVARCHAR, false, "STRING"},
        {SQL_DECIMAL, false, "NUMERIC"},
        {SQL_LONGVARBINARY, false, "BYTES"},
        {SQL_GUID, true, "INVALID"},
        {0, true, "INVALID"},
    };
    for (const auto& row : fromSql)
    {
        EXPECT_EQ(row.m_name, VCVDatatype(row.m_sqlType, row.m_flag).ToString()) << row.m_sqlType;
    }
}

TEST(Codec, Base64HexAndEncryption)
{
    const std::shared_ptr<ICodec> plain = VOpenSslCodec::Factory(0).Build();
    // RFC 4648 test vectors.
    const std::pair<const char*, const char*> vectors[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& row : vectors)
    {
        EXPECT_EQ(row.second, plain->Base64Encode(row.first));
        const AutoArrayPtr<unsigned char> decoded = plain->Base64Decode(row.second);
        EXPECT_EQ(row.first, std::string(reinterpret_cast<const char*>(decoded.Get()), decoded.GetLength()));
    }
    // Unpadded or dirty text reports the bytes the decoder produced.
    EXPECT_EQ(0u, plain->Base64Decode("Zm9v!!!!").GetLength() % 3);
    EXPECT_EQ(80u, plain->Base64Encode(std::string(60, 'x')).size());

    std::shared_ptr<ICodec> prefixed = VOpenSslCodec::Factory(0)
                                           .SetKey(std::string(32, 'K'))
                                           .SetSalt("12345678")
                                           .Build();
    EXPECT_EQ("01AB", prefixed->ConvertBinaryToPrefixedHex(std::string("\x01\xAB", 2)));
    VOpenSslCodec::Factory factory(0);
    factory.SetKey(std::string(32, 'K')).SetSalt("12345678");
    factory.SetEncryptedTextPrefix("ENC:");
    prefixed = factory.Build();
    EXPECT_EQ("ENC:01AB", prefixed->ConvertBinaryToPrefixedHex(std::string("\x01\xAB", 2)));
    std::string text = "enc:01ab";
    EXPECT_EQ(std::string("\x01\xAB", 2), prefixed->ConvertPrefixedHexToBinary(text));
    EXPECT_EQ("01ab", text);
    // Known answers from the cryptography package: AES-256-CBC with PKCS#7 padding, the key and IV
    // derived as EVP_BytesToKey does (SHA-1, five rounds) from the key text and the salt.
    const std::string secret = "a secret value with bytes \x01\x7f";
    const std::string encrypted = prefixed->Encrypt(secret);
    EXPECT_EQ("ENC:D6D6E478BB4A8BF53272FB5F3A17E14CBB56192031CF6832053C4C3A830B0301", encrypted);
    EXPECT_EQ(secret, prefixed->Decrypt(encrypted));
    EXPECT_EQ("ENC:F7A579855BE84BBC86C22F2C6E8C1507", prefixed->Encrypt("x"));
    EXPECT_EQ("x", prefixed->Decrypt("F7A579855BE84BBC86C22F2C6E8C1507"));
    EXPECT_EQ("", prefixed->Encrypt(""));
    EXPECT_EQ("", prefixed->Decrypt(""));

    // Short material is refused, never read beyond; a wrong key fails in OpenSSL.
    const std::shared_ptr<ICodec> shortKey = VOpenSslCodec::Factory(0).SetKey("short").SetSalt("12345678").Build();
    try
    {
        shortKey->Encrypt("x");
        ADD_FAILURE() << "a short key encrypted";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("DSOpenSSLEncryptKeyMissingErr", KeyOf(e));
    }
    const std::shared_ptr<ICodec> other =
        VOpenSslCodec::Factory(0).SetKey(std::string(32, 'Z')).SetSalt("12345678").Build();
    try
    {
        const std::string wrong = other->Decrypt(prefixed->Encrypt("sixteen byte txt").substr(4));
        EXPECT_NE("sixteen byte txt", wrong);
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("DSOpenSSLError", KeyOf(e));
        EXPECT_EQ(2u, e.GetMessageParams().size());
    }
}

namespace {

std::int64_t g_now = 0;

struct FakeClock
{
    FakeClock()
    {
        g_now = 1000000;
        VExponentialBackoff::SetClockForTesting([] { return g_now; });
    }
    ~FakeClock() { VExponentialBackoff::SetClockForTesting(nullptr); }
};

} // namespace

TEST(Backoff, IntervalsBudgetAndReset)
{
    FakeClock clock;
    VExponentialBackoff exact(250, 60000, 0, 2.0, 0.0, nullptr);
    const std::int64_t expected[] = {250, 500, 1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000};
    for (const std::int64_t wait : expected)
    {
        EXPECT_EQ(wait, exact.GetNextBackOff());
    }
    g_now += 100000000;
    EXPECT_EQ(60000, exact.GetNextBackOff()) << "no budget never times out";

    VExponentialBackoff defaults(nullptr);
    for (int i = 0; i < 50; ++i)
    {
        VExponentialBackoff fresh(nullptr);
        const std::int64_t first = fresh.GetNextBackOff();
        EXPECT_GE(first, 212);
        EXPECT_LE(first, 288);
        const std::int64_t second = fresh.GetNextBackOff();
        EXPECT_GE(second, 425);
        EXPECT_LE(second, 575);
    }
    g_now += 300000;
    EXPECT_NE(VExponentialBackoff::STOP, defaults.GetNextBackOff());
    g_now += 1;
    EXPECT_EQ(VExponentialBackoff::STOP, defaults.GetNextBackOff());
    defaults.Reset();
    const std::int64_t again = defaults.GetNextBackOff();
    EXPECT_GE(again, 212);
    EXPECT_LE(again, 288);

    VExponentialBackoff capped(1000, 300, 0, 2.0, 0.0, nullptr);
    EXPECT_EQ(1000, capped.GetNextBackOff());
    EXPECT_EQ(300, capped.GetNextBackOff());
}

TEST(Utilities, TypeMaps)
{
    const struct
    {
        const char* m_name;
        std::int16_t m_odbc3;
        std::int16_t m_odbc2;
    } rows[] = {{"TIMESTAMP", 93, 11}, {"DATETIME", 93, 11}, {"DATE", 91, 9}, {"TIME", 92, 10}, {"int64", 12, 12},
        {"INT64", -5, -5}, {"RECORD", 12, 12}, {"STRUCT", 12, 12}, {"BOOLEAN", -7, -7}, {"BYTES", -3, -3},
        {"BIGNUMERIC", 2, 2}, {"FLOAT", 8, 8}};
    for (const auto& row : rows)
    {
        EXPECT_EQ(row.m_odbc3, VUtilities::GetSQLTypeFromCVType(row.m_name, true)) << row.m_name;
        EXPECT_EQ(row.m_odbc2, VUtilities::GetSQLTypeFromCVType(row.m_name, false)) << row.m_name;
    }
    EXPECT_EQ("FLOAT64", VUtilities::GetCVTypeFromSQLType(SQL_REAL));
    EXPECT_EQ("TIMESTAMP", VUtilities::GetCVTypeFromSQLType(SQL_TIMESTAMP));
    try
    {
        VUtilities::GetCVTypeFromSQLType(SQL_GUID);
        ADD_FAILURE() << "GUID mapped";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("VUnknownType", KeyOf(e));
        EXPECT_EQ("SQL_GUID", FirstParam(e));
    }
}

TEST(Utilities, EscapingAndUnescaping)
{
    std::string text = std::string("a\tb\"c\\d\x1f") + "\xC3\xA9" + std::string(1, '\0') + "\x0b";
    VUtilities::EscapeString(text);
    EXPECT_EQ(std::string("a\\tb\\\"c\\\\d\\u001f\xC3\xA9") + std::string(1, '\0') + "\\u000b", text);
    EXPECT_EQ(33u, VUtilities::GetEscapeMap().size());

    std::string out;
    VUtilities::UnescapeData(out, "ab\\/cd", 6);
    EXPECT_EQ(std::string("ab/cd\0", 6), out);
    // A longer output is cut to n bytes; bytes the walk does not reach keep their content.
    out = "previous content";
    VUtilities::UnescapeData(out, "ab\\/cd", 6);
    EXPECT_EQ("ab/cdo", out);
    out.clear();
    VUtilities::UnescapeData(out, "x\\n\\t\\u0041yzzzzzz", 12);
    EXPECT_EQ(std::string("x\n\tAyzzzzzz") + std::string(1, '\0'), out);
    // Near the end of the output a \u escape ends the walk.
    out.clear();
    VUtilities::UnescapeData(out, "ab\\u0041cd", 5);
    EXPECT_EQ(std::string("abA\0\0", 5), out);
    VUtilities::UnescapeData(out, "abc", 0);
    EXPECT_EQ("", out);
    VUtilities::UnescapeData(out, "z\\", 3);
    EXPECT_EQ(std::string("z\0\0", 3), out);
}

TEST(Utilities, JobIdsPathsAndKeys)
{
    std::set<std::string> ids;
    for (int i = 0; i < 20; ++i)
    {
        std::string id;
        VUtilities::GenerateJobID(id);
        EXPECT_TRUE(std::regex_match(id, std::regex("cvOdbcJob_[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}"))) << id;
        ids.insert(id);
    }
    EXPECT_EQ(20u, ids.size());

    const char* tmp = std::getenv("ORVEX_TEST_TMP");
    const std::string folder = tmp ? tmp : "/tmp";
    std::system(("mkdir -p '" + folder + "'").c_str());
    const std::string name = "vantu-path-" + std::to_string(::getpid()) + ".json";
    const std::string file = (boost::filesystem::canonical(folder) / name).string();
    std::ofstream(file) << "{}";
    const std::string dir = file.substr(0, file.rfind('/'));
    const struct
    {
        std::string m_path;
        const char* m_reason;
    } paths[] = {
        {"relative/file.json", "Invalid filepath prefix. Must begin with a '/' on Posix"},
        {dir + "//" + name, "Filepath is not canonical."},
        {dir + "/./" + name, "Filepath is not canonical."},
        {file, nullptr},
    };
    for (const auto& row : paths)
    {
        try
        {
            VUtilities::ValidateFilePath(row.m_path);
            EXPECT_EQ(nullptr, row.m_reason) << row.m_path;
        }
        catch (const VInvalidFileException& e)
        {
            ASSERT_NE(nullptr, row.m_reason) << row.m_path;
            EXPECT_EQ("VInvalidFile", KeyOf(e));
            ASSERT_EQ(2u, e.GetMessageParams().size());
            EXPECT_EQ(row.m_path, e.GetMessageParams()[0].GetAsUTF8());
            EXPECT_EQ(row.m_reason, e.GetMessageParams()[1].GetAsUTF8());
        }
    }
    EXPECT_THROW(VUtilities::ValidateFilePath(dir + "/missing.json"), boost::filesystem::filesystem_error);
    std::remove(file.c_str());

    const std::pair<const wchar_t*, int> mechanisms[] = {{L"3", 3}, {L"abc", 0}, {L"", 0}, {L"7", 0}, {L"5", 0}};
    for (const auto& row : mechanisms)
    {
        EXPECT_EQ(row.second, VUtilities::ConvertAuthTypeStrToAuthType(orvex_wstring(row.first)).GetValue());
    }
    std::vector<std::string> keys;
    VUtilities::MarkSensitiveConnKeys(keys);
    VUtilities::MarkSensitiveConnKeys(keys);
    EXPECT_EQ(14u, keys.size());
    EXPECT_TRUE(VUtilities::IsSensitiveAttribute(orvex_wstring(L"proxypwd"), keys));
    EXPECT_FALSE(VUtilities::IsSensitiveAttribute(orvex_wstring(L"ProxyPwd"), {}));

    orvex_wstring marked(L"keep [drop] and [tail");
    VUtilities::FindAndRemove(marked, orvex_wstring(L"["), orvex_wstring(L"]"));
    EXPECT_EQ("keep  and [tail", marked.GetAsUTF8());
    VUtilities::FindAndRemove(marked, orvex_wstring(L"["), orvex_wstring(L"]"));
    EXPECT_EQ("keep  and ", marked.GetAsUTF8());
    EXPECT_EQ("a b+c/", VUtilities::UrlDecode("a%20b+c%2F"));
    const char* digits = "2024-07";
    std::size_t consumed = 0;
    std::uint16_t value = 0;
    VUtilities::DatetimeDataHelper(digits, consumed, value);
    EXPECT_EQ(2024, value);
    EXPECT_EQ(5u, consumed);
    // Within a text cut after its first run: the next run would start past its end.
    consumed = 0;
    VUtilities::DatetimeDataHelper(std::string_view("2024-07", 4), consumed, value);
    EXPECT_EQ(2024, value);
    EXPECT_THROW(VUtilities::DatetimeDataHelper(std::string_view("2024-07", 4), consumed, value), std::exception);
    EXPECT_FALSE(VUtilities::GetPosixOsVersion().empty());
}

TEST(Vocabulary, RestConstantsAndExceptions)
{
    using namespace Orvex::VantuAPIConstants;
    EXPECT_EQ("numDmlAffectedRows", CV_JOB_ROWS);
    EXPECT_EQ("session_id", CV_REQUESTKEY_QUERYPROPERTY_SESSION_ID);
    EXPECT_EQ("type:any", CV_REQUESTVAL_FILTER_TYPE_ANY);
    EXPECT_EQ("destinationEncryptionConfiguration", CV_REQUESTKEY_ENCRYPTIONCONFIG);
    EXPECT_EQ("ISO8601_STRING", CV_REQUESTKEY_PICOSECONDSFORMAT);
    EXPECT_STREQ("ANY_TYPE", CV_ROUTINES_ARGUMENT_KIND_UNSPECIFIED);
    EXPECT_STREQ("CorvantaAPIClient", VANTU_API_CLASS_NAME);
    EXPECT_EQ('?', CV_QUESTION_MARK);

    const VInvalidFileException emptyFile{std::string(), std::string()};
    EXPECT_EQ(2u, emptyFile.GetMessageParams().size());
    EXPECT_EQ(100, emptyFile.GetComponentId());
    EXPECT_EQ(DIAG_GENERAL_ERROR, emptyFile.GetStateKey());
    const VNotImplementedException two("C", "F");
    const VNotImplementedException three("C", "F", "detail");
    EXPECT_EQ(2u, two.GetMessageParams().size());
    EXPECT_EQ(3u, three.GetMessageParams().size());
    EXPECT_EQ("VNotImplemented", KeyOf(two));
    EXPECT_EQ("VNotImplemented", KeyOf(three));
    EXPECT_EQ(-1, three.GetRowNumber());
}
