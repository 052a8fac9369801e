// The message-file reader: where files are looked for, the grammar, the texts it delivers and the
// block-wise reading.

#include "MessageTestSupport.h"

#include "DSI/DSIXmlMessageReader.h"

#include <gtest/gtest.h>

using namespace MessageTest;
using Orvex::DSI::DSIXmlMessageReader;

namespace {

// The component id under which the tests register and load, and the package id that Wrap() writes.
// Files spelled out by hand repeat it as ID="100", so a new value has to be changed there too.
const int CUSTOM = 100;

std::string Wrap(const std::string& in_errors)
{
    return OnePackage(CUSTOM, "C", in_errors);
}

// The same without the XML declaration, to put something before it.
std::string Bare(const std::string& in_errors)
{
    const std::string file = Wrap(in_errors);
    // Drops everything up to the first line break, so the declaration must have the first line to
    // itself. With no line break at all, npos + 1 wraps to 0 and the whole file comes back.
    return file.substr(file.find('\n') + 1);
}

// Gives each test its own folder and path setting. A test first calls LoadFrom(), which creates
// the source, and may then ask the same source for more keys through Again().
class MessageFileFixture : public ::testing::Test
{
protected:
    MessageFileFixture() : m_path(m_dir.Folder()) {}

    // Writes the en-US file of the component and loads the key from it with a new source.
    Rendered LoadFrom(const std::string& in_content, const std::string& in_key)
    {
        m_dir.Write("en-US/Custom.xml", in_content);
        // A new source for every load, so that no text kept from an earlier file can answer for
        // this one.
        m_source.reset(new Source());
        (*m_source)->RegisterMessages("Custom", CUSTOM);
        // The first star unwraps the unique_ptr, the second is the operator of Source itself.
        return Load(**m_source, "en-US", in_key, CUSTOM);
    }

    // Asks the source left by LoadFrom(), so messages it already holds can answer. Before the
    // first LoadFrom() m_source is null and must not be dereferenced.
    Rendered Again(const std::string& in_key, int in_componentId = CUSTOM)
    {
        return Load(**m_source, "en-US", in_key, in_componentId);
    }

    // Must stay declared before m_path, whose initializer calls m_dir.Folder(): members are built
    // in declaration order.
    TempDir m_dir;
    MessagesPath m_path;
    std::unique_ptr<Source> m_source;
};

} // namespace

struct PathCase
{
    const char* m_setting;
    const char* m_first;
    const char* m_second;
};

class DSIXmlMessageReaderPaths : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(DSIXmlMessageReaderPaths, FollowTheSettingAndTheDriverFolder)
{
    // Named locals, not temporaries: both have to live until the reader has given its paths.
    const FolderLink driver("/opt/drv/lib/");
    const MessagesPath path(GetParam().m_setting);
    const DSIXmlMessageReader reader(W("ODBCMessages"), "en-US", true, nullptr);
    const std::vector<orvex_wstring> paths = reader.GetCandidatePaths(false);
    // Fatal on failure, because the checks below index both elements.
    ASSERT_EQ(2u, paths.size());
    EXPECT_EQ(GetParam().m_first, paths[0].GetAsUTF8());
    EXPECT_EQ(GetParam().m_second, paths[1].GetAsUTF8());
}

// An empty setting means the driver folder, an absolute one replaces it, and a relative one is
// appended to it: "msgs" gives /opt/drv/lib/msgs/. In each case the locale folder comes before the
// file with the locale suffix.
INSTANTIATE_TEST_SUITE_P(Settings, DSIXmlMessageReaderPaths, ::testing::Values(
    PathCase{ "", "/opt/drv/lib/en-US/ODBCMessages.xml", "/opt/drv/lib/ODBCMessages_en-US.xml" },
    PathCase{ "/msgs", "/msgs/en-US/ODBCMessages.xml", "/msgs/ODBCMessages_en-US.xml" },
    PathCase{ "msgs", "/opt/drv/lib/msgs/en-US/ODBCMessages.xml", "/opt/drv/lib/msgs/ODBCMessages_en-US.xml" }));

TEST(DSIXmlMessageReaderQuoting, DoublesQuotesInsideQuotedPaths)
{
    // The folder name holds one quote character. In the quoted form it is doubled, and the whole
    // path gets a quote at each end: /d"q/ becomes "/d""q/en-US/M.xml".
    const FolderLink driver("/d\"q/");
    const MessagesPath path("");
    const DSIXmlMessageReader reader(W("M"), "en-US", true, nullptr);
    const std::vector<orvex_wstring> paths = reader.GetCandidatePaths(true);
    EXPECT_EQ("\"/d\"\"q/en-US/M.xml\"", paths[0].GetAsUTF8());
    EXPECT_EQ("\"/d\"\"q/M_en-US.xml\"", paths[1].GetAsUTF8());
}

struct TextCase
{
    const char* m_name;
    std::string m_content;
    const char* m_key;
    std::string m_expected;
};

// Adds only the parameter interface, because MessageFileFixture already derives from Test;
// TestWithParam would bring in a second Test base.
class DSIXmlMessageReaderTexts : public MessageFileFixture, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(DSIXmlMessageReaderTexts, DeliverTheElementText)
{
    EXPECT_EQ(GetParam().m_expected, LoadFrom(GetParam().m_content, GetParam().m_key).m_text);
}

// ASCII text as UTF-16LE behind a byte-order mark.
std::string Utf16LE(const std::string& in_ascii)
{
    std::string bytes("\xFF\xFE");
    for (const char c : in_ascii)
    {
        bytes += c;
        // The zero high byte, which is right for ASCII only: 'K' becomes 4B 00. It has to be
        // appended as a character, since the literal "\0" would count as an empty string and add
        // nothing.
        bytes += '\0';
    }
    return bytes;
}

// Shared by all rejected files, so these cases show that parsing failed for K, but not which rule
// was broken.
const std::string PARSE_FAILED = FailureText("K", CUSTOM, "XML_Parse() failed while parsing error message file.");

// Bare() is used where something precedes the content, as an XML declaration may stand only at the
// very start of a document. 2147483648 is one more than a signed 32-bit number holds, and 70000 is
// more than 16 bits hold. The external entity is no fault: its reference just yields no text,
// which leaves "[]". The names become parts of test names, so they must be unique and purely
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Files, DSIXmlMessageReaderTexts, ::testing::Values(
    TextCase{ "LineBreaksAndIndentationKept",
        Wrap("<Error Key=\"K\" NativeErrorCode=\"1\">\n  one\n\ttwo \n</Error>"), "K", "[Orvex][C] (1) \n  one\n\ttwo \n" },
    TextCase{ "ReferencesAndCData",
        Wrap("<Error Key=\"K\" NativeErrorCode=\"1\">a &amp; &lt;b&gt; &#233;<![CDATA[ <raw/>]]></Error>"), "K",
        "[Orvex][C] (1) a & <b> \xC3\xA9 <raw/>" },
    TextCase{ "EmptyText", Wrap("<Error Key=\"K\" NativeErrorCode=\"1\"/>"), "K", "[Orvex][C] (1) " },
    TextCase{ "ComponentAttribute", Wrap("<Error Key=\"K\" NativeErrorCode=\"-2\" Component=\"Own\">t</Error>"), "K",
        "[Orvex][Own] (-2) t" },
    TextCase{ "SignedNumbersAndParams", Wrap("<Error Key=\"K\" NativeErrorCode=\"+3\" Params=\"2\">t</Error>"), "K",
        "[Orvex][C] (3) t" },
    TextCase{ "FirstOfTwoWins", Wrap(ErrorElement("K", 1, "first") + ErrorElement("K", 2, "second")), "K",
        "[Orvex][C] (1) first" },
    TextCase{ "Latin1File",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Messages><Package ID=\"100\" DefaultComponent=\"C\">"
        "<Error Key=\"K\" NativeErrorCode=\"1\">caf\xE9</Error></Package></Messages>",
        "K", "[Orvex][C] (1) caf\xC3\xA9" },
    TextCase{ "Utf16FileWithMark", Utf16LE(Bare(ErrorElement("K", 1, "t"))), "K", "[Orvex][C] (1) t" },
    // A key found before a fault further on is delivered; the fault shows when reached.
    TextCase{ "WrapperEndsAfterTheKey",
        "<Root>" + Bare(ErrorElement("K", 1, "t")) + "</Root>", "K", "[Orvex][C] (1) t" },
    TextCase{ "WrapperEndFails", "<Root>" + Bare(ErrorElement("A", 1, "t")) + "</Root>", "K", PARSE_FAILED },
    TextCase{ "ElementInsideError", Wrap("<Error Key=\"K\" NativeErrorCode=\"1\">a<b/>c</Error>"), "K", PARSE_FAILED },
    TextCase{ "ForeignElementInPackage", Wrap("<Note>n</Note>" + ErrorElement("K", 1, "t")), "K", PARSE_FAILED },
    TextCase{ "MissingNativeCode", Wrap("<Error Key=\"K\">t</Error>"), "K", PARSE_FAILED },
    TextCase{ "MissingKey", Wrap("<Error NativeErrorCode=\"1\">t</Error>"), "K", PARSE_FAILED },
    TextCase{ "MissingPackageId", "<Messages><Package DefaultComponent=\"C\">" + ErrorElement("K", 1, "t") +
        "</Package></Messages>", "K", PARSE_FAILED },
    TextCase{ "NativeCodeNotANumber", Wrap("<Error Key=\"K\" NativeErrorCode=\"12a\">t</Error>"), "K", PARSE_FAILED },
    TextCase{ "NativeCodeOutOfRange", Wrap("<Error Key=\"K\" NativeErrorCode=\"2147483648\">t</Error>"), "K",
        PARSE_FAILED },
    TextCase{ "ParamsOutOfRange", Wrap("<Error Key=\"K\" NativeErrorCode=\"1\" Params=\"70000\">t</Error>"), "K",
        PARSE_FAILED },
    TextCase{ "ExternalEntityNotLoaded",
        "<?xml version=\"1.0\"?><!DOCTYPE Messages [<!ENTITY ext SYSTEM \"/etc/hostname\">]>" +
            Bare("<Error Key=\"K\" NativeErrorCode=\"1\">[&ext;]</Error>"),
        "K", "[Orvex][C] (1) []" }),
    [](const ::testing::TestParamInfo<TextCase>& in_info) { return std::string(in_info.param.m_name); });

TEST_F(MessageFileFixture, MessagesBeforeAFaultStayCached)
{
    // B has no NativeErrorCode, so parsing stops between A and C. C is reported as a parse failure
    // although its own element is valid, while A can still be delivered.
    const std::string content = Wrap(ErrorElement("A", 1, "a") + "<Error Key=\"B\">b</Error>" + ErrorElement("C", 3, "c"));
    EXPECT_EQ(FailureText("C", CUSTOM, "XML_Parse() failed while parsing error message file."), LoadFrom(content, "C").m_text);
    EXPECT_EQ("[Orvex][C] (1) a", Again("A").m_text);
}

TEST_F(MessageFileFixture, EveryPackageIsStoredUnderItsOwnId)
{
    const std::string content = "<Messages>"
                                "<Package ID=\"100\" DefaultComponent=\"Warehouse\">" + ErrorElement("K", 1, "w") + "</Package>"
                                "<Package ID=\"110\" DefaultComponent=\"Support\">" + ErrorElement("K", 2, "s") + "</Package>"
                                "</Messages>";
    // The miss reads the whole file.
    EXPECT_EQ(FailureText("Z", CUSTOM, "Message not found in file \"" + m_dir.Path() + "en-US/Custom.xml\""),
        LoadFrom(content, "Z").m_text);
    // 110 has no file of its own: its text came with the other package.
    (*m_source)->RegisterMessages("Absent", 110);
    // Both packages use the key K, so the code and the component name show that the id was part of
    // the lookup.
    EXPECT_EQ("[Orvex][Support] (2) s", Again("K", 110).m_text);
    EXPECT_EQ("[Orvex][Warehouse] (1) w", Again("K").m_text);
}

TEST_F(MessageFileFixture, LocaleFolderWinsOverTheNameSuffix)
{
    // LoadFrom() adds the folder file before anything is read, so both candidates exist, and the
    // code and text tell which one was used.
    m_dir.Write("Custom_en-US.xml", Wrap(ErrorElement("K", 2, "suffix")));
    EXPECT_EQ("[Orvex][C] (1) folder", LoadFrom(Wrap(ErrorElement("K", 1, "folder")), "K").m_text);
}

// Files that end exactly on a block boundary, and files of many blocks.
class DSIXmlMessageReaderBlocks : public MessageFileFixture, public ::testing::WithParamInterface<std::size_t>
{
};

TEST_P(DSIXmlMessageReaderBlocks, ReadToTheLastKey)
{
    const std::size_t size = GetParam();
    std::string errors;
    int count = 0;
    // The 200 bytes held back leave room for the last element, the package around the errors and
    // the filler comment.
    while (errors.size() + 200 < size)
    {
        errors += ErrorElement("K" + std::to_string(count), count, "text " + std::to_string(count));
        ++count;
    }
    std::string content = Wrap(errors);
    ASSERT_LT(content.size(), size);
    // Fills up to the exact size; 7 is the length of the comment's two delimiters. Content of 8000
    // bytes for a size of 8192 gets 185 x's: 4 + 185 + 3 = 192. The subtraction is unsigned, so
    // fewer than 7 free bytes would wrap to a huge count.
    content += "<!--" + std::string(size - content.size() - 7, 'x') + "-->";
    ASSERT_EQ(size, content.size());

    // Keys, codes and texts all carry the same index, so a mix-up between elements would show.
    const std::string last = std::to_string(count - 1);
    EXPECT_EQ("[Orvex][C] (" + last + ") text " + last, LoadFrom(content, "K" + last).m_text);
    EXPECT_EQ("[Orvex][C] (0) text 0", Again("K0").m_text);
    EXPECT_EQ(FailureText("Z", CUSTOM, "Message not found in file \"" + m_dir.Path() + "en-US/Custom.xml\""),
        Again("Z").m_text);
}

// One byte below a boundary, on it, one past it, and on the next one; 100000 is no multiple of
// 8192 and ends in a partial block of 1696 bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, DSIXmlMessageReaderBlocks, ::testing::Values(8191u, 8192u, 8193u, 16384u, 100000u));

TEST_F(MessageFileFixture, SingleKeyLookupCachesNothing)
{
    m_dir.Write("en-US/Custom.xml", Wrap(ErrorElement("A", 1, "a") + ErrorElement("B", 2, "b")));
    DSIXmlMessageReader reader(W("Custom"), "en-US", true, nullptr);
    orvex_wstring text;
    std::int32_t code = 0;
    EXPECT_TRUE(reader.GetErrorMessage("en-US", W("B"), CUSTOM, text, code));
    // This text lacks the "[Orvex]" prefix that messages loaded through a source carry.
    EXPECT_EQ("[C] (2) b", text.GetAsUTF8());
    EXPECT_EQ(2, code);
    // The order of the two lookups matters: A stands before B, so the read for B has already
    // passed it, and the same reader no longer finds it.
    EXPECT_TRUE(reader.GetErrorMessage("en-US", W("A"), CUSTOM, text, code));
    // A missing key still returns true; only the text and the code -1 tell it from a hit.
    EXPECT_EQ("[DSI]: Error message not found: A", text.GetAsUTF8());
    EXPECT_EQ(-1, code);

    DSIXmlMessageReader absent(W("Absent"), "en-US", true, nullptr);
    // False means that neither candidate file exists, and the text then names both in the order
    // they are tried.
    EXPECT_FALSE(absent.GetErrorMessage("en-US", W("A"), CUSTOM, text, code));
    EXPECT_EQ("[DSI] The error message A could not be found in the en-US locale. Check that \"" + m_dir.Path() +
            "en-US/Absent.xml\" or \"" + m_dir.Path() + "Absent_en-US.xml\" exist.",
        text.GetAsUTF8());
    EXPECT_EQ(-1, code);
}
