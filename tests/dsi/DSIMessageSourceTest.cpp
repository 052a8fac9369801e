// The message source: rendering from the message files per locale, the failure texts, the cache
// and what makes it forget.

#include "MessageTestSupport.h"

#include "DSI/DSIException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace MessageTest;
using Orvex::DSI::DSIException;
using Orvex::DSI::DSIMessageSource;

namespace {

// The failure cases further down spell this ID out as Package ID="100" in their XML, so the two
// have to change together.
const int CUSTOM = 100;

// Wraps the given error elements in a package for CUSTOM; the name given here is what appears as
// the second bracket of a rendered text.
std::string Custom(const std::string& in_errors)
{
    return OnePackage(CUSTOM, "Custom", in_errors);
}

} // namespace

// The project's own files, as the build copies them beside the driver library.
TEST(DSIMessageSourceProjectFiles, RendersVendorComponentCodeAndParameters)
{
    const MessagesPath path(ORVEX_MESSAGES_DIR);
    Source source;
    // A rendered text is built as vendor, component, native code and message. The code is also
    // returned as a number, so both forms are checked against each other here.
    Rendered r = Load(*source, "en-US", "DSIDriverPropNotFound", 2, { "41" });
    EXPECT_EQ("[Orvex][DSI] (20006) The driver property 41 is not set.", r.m_text);
    EXPECT_EQ(20006, r.m_nativeErrorCode);

    r = Load(*source, "en-US", "GenErr1", 1, { "boom" });
    EXPECT_EQ("[Orvex][ODBC] (10002) General error: boom", r.m_text);
    r = Load(*source, "en-US", "StrToNumConvFailed", 3, { "12x" });
    EXPECT_EQ("[Orvex][Support] (30100) Text to number conversion failed: 12x", r.m_text);
    EXPECT_EQ(30100, source->GetNativeErrorCode(W("StrToNumConvFailed"), 3));

    // The driver's own files, once registered as the driver registers them.
    source->RegisterMessages("OrvexCorvantaODBCMessages", 100);
    // Each file is registered under its own component ID, and a lookup has to name that ID, as the
    // one for 100 below does.
    source->RegisterMessages("DSMessages", 110);
    r = Load(*source, "en-US", "VOperationCanceled", 100);
    EXPECT_EQ("[Orvex][Corvanta] (1000001) The query was canceled.", r.m_text);
}

TEST(DSIMessageSourceProjectFiles, FoundBesideTheDriverWithoutTheSetting)
{
    // An empty folder setting makes the source fall back to the place beside the driver, where the
    // link makes the project's files visible for the length of the test.
    const MessagesPath path("");
    const FolderLink driver(std::string(ORVEX_MESSAGES_DIR) + "/");
    Source source;
    EXPECT_EQ("[Orvex][ODBC] (10001) General error.", Load(*source, "en-US", "GenErr", 1).m_text);
}

class DSIMessageSourceFiles : public ::testing::Test
{
protected:
    DSIMessageSourceFiles() : m_path(m_dir.Folder()) {}

    // Must stay declared before m_path, which is built from its folder: members are initialised in
    // order of declaration, whatever the initialiser list says. On destruction the order is
    // reversed, so the folder outlasts the path object.
    TempDir m_dir;
    MessagesPath m_path;
};

TEST_F(DSIMessageSourceFiles, EachLocaleReadsItsOwnFileAndDefaultsToEnUS)
{
    m_dir.Write("en-US/Custom.xml", Custom(ErrorElement("K", 7, "english %1%")));
    m_dir.Write("fr-FR/Custom.xml", Custom(ErrorElement("K", 7, "francais %1%")));
    // A locale may have its own folder or be a suffix of the file name; this one uses the suffix.
    // Its different code, 8 instead of 7, shows which file a later answer came from.
    m_dir.Write("Custom_de-DE.xml", Custom(ErrorElement("K", 8, "deutsch %1%")));
    Source source;
    source->RegisterMessages("Custom", CUSTOM);

    EXPECT_EQ("[Orvex][Custom] (7) english x", Load(*source, "en-US", "K", CUSTOM, { "x" }).m_text);
    EXPECT_EQ("[Orvex][Custom] (7) francais x", Load(*source, "fr-FR", "K", CUSTOM, { "x" }).m_text);
    EXPECT_EQ("[Orvex][Custom] (8) deutsch x", Load(*source, "de-DE", "K", CUSTOM, { "x" }).m_text);
    // The message has a placeholder but no parameter is passed here, and the code is still
    // delivered.
    EXPECT_EQ(8, Load(*source, "de-DE", "K", CUSTOM).m_nativeErrorCode);
    // The native code always comes from en-US.
    EXPECT_EQ(7, source->GetNativeErrorCode(W("K"), CUSTOM));

    // A registered component gets no fallback to the en-US file.
    const std::string reason = "Could not open error message files - Check that \"" + m_dir.Path() +
        "fr-CA/Custom.xml\" or \"" + m_dir.Path() + "Custom_fr-CA.xml\" exists and are accessible.";
    const Rendered missing = Load(*source, "fr-CA", "K", CUSTOM);
    // The reason lists both places that were tried, the folder form first and the suffix form
    // second, so a change to either path pattern shows up here.
    EXPECT_EQ(FailureText("K", CUSTOM, reason), missing.m_text);
    EXPECT_EQ(-1, missing.m_nativeErrorCode);
}

// Locales from outside that are not plain locale names never reach a path.
class DSIMessageSourceRefusedLocale : public DSIMessageSourceFiles, public ::testing::WithParamInterface<std::string>
{
};

TEST_P(DSIMessageSourceRefusedLocale, FallsBackToEnUS)
{
    // What the raw locale would reach as base + locale + "/Custom.xml" or base + "Custom_" + locale.
    m_dir.Write("en-US/Custom.xml", Custom(ErrorElement("K", 1, "safe")));
    // Each file has its own code, so a wrong read shows where it came from. For example, "en-US/x"
    // used unchecked would reach the nested file and give code 3, and "en-US.x" would reach the
    // suffixed file and give code 4.
    m_dir.Write("outside/Custom.xml", Custom(ErrorElement("K", 2, "outside")));
    m_dir.Write("en-US/x/Custom.xml", Custom(ErrorElement("K", 3, "nested")));
    m_dir.Write("Custom_en-US.x.xml", Custom(ErrorElement("K", 4, "suffix")));
    RecordingLogger logger;
    // Has to be in place before the lookup, because the refusal is visible only as a warning; the
    // text itself looks like any en-US answer.
    const ScopedSink sink(logger);
    Source source;
    source->RegisterMessages("Custom", CUSTOM);

    EXPECT_EQ("[Orvex][Custom] (1) safe", Load(*source, GetParam(), "K", CUSTOM).m_text);
    const std::vector<std::string> warnings = logger.Tagged("W");
    ASSERT_EQ(1u, warnings.size());
    EXPECT_NE(std::string::npos, warnings[0].find("not a plain locale name"));
}

// The string with an embedded null is built with its length, 8, because a plain literal would end
// at "en-US" and be accepted. The run of 36 letters is one longer than the longest name that the
// next test accepts.
INSTANTIATE_TEST_SUITE_P(Locales, DSIMessageSourceRefusedLocale,
    ::testing::Values("../outside", "en-US/x", "en-US/..", "..", "en-US.x", "en US", "", "en-US\n",
        std::string("en-US\0/x", 8), std::string(36, 'a')));

TEST_F(DSIMessageSourceFiles, PlainLocaleNamesAreAccepted)
{
    EXPECT_TRUE(Orvex::DSI::DSIXmlMessageReader::IsPlainLocale("en-US"));
    EXPECT_TRUE(Orvex::DSI::DSIXmlMessageReader::IsPlainLocale("zh_Hant_TW"));
    // 35 characters is the upper limit; together with the refused 36 above it pins the boundary
    // from both sides.
    EXPECT_TRUE(Orvex::DSI::DSIXmlMessageReader::IsPlainLocale(std::string(35, 'a')));
}

// One way in which a lookup can fail, with the exact reason expected. A null content and an empty
// one are different cases: the first writes no file, the second writes a file of length zero.
struct FailureCase
{
    const char* m_name;
    const char* m_content;  // the file Custom in en-US; null: no file
    int m_componentId;
    const char* m_reason;   // "@" stands for the scratch folder
};

class DSIMessageSourceFailure : public DSIMessageSourceFiles, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(DSIMessageSourceFailure, GivesTheFixedText)
{
    const FailureCase& c = GetParam();
    if (c.m_content)
    {
        m_dir.Write("en-US/Custom.xml", c.m_content);
    }
    Source source;
    source->RegisterMessages("Custom", CUSTOM);
    // Needed by the case ReservedWithoutReader: although a name is registered for 6, a lookup
    // there ends with the reason that no message was found, not with a failure to open a file.
    source->RegisterMessages("Other", 6);
    std::string reason = c.m_reason;
    // Replaces the marks one at a time, since the NoFile reason has two. The search restarts at
    // the front after each step, so it relies on a folder path without an "@" in it.
    for (std::size_t at = reason.find('@'); std::string::npos != at; at = reason.find('@'))
    {
        reason.replace(at, 1, m_dir.Path());
    }
    const Rendered r = Load(*source, "en-US", "K", c.m_componentId);
    EXPECT_EQ(FailureText("K", c.m_componentId, reason), r.m_text);
    // A failed lookup reports -1 as its code, whatever the reason, so a caller can recognise it
    // without reading the text.
    EXPECT_EQ(-1, r.m_nativeErrorCode);
}

// The cases follow the order in which a lookup can fail: component ID, opening the file, empty
// content, broken XML, no package, and finally a missing key. The name of a case becomes the
// suffix of its test name, so it has to be unique and hold only characters that are valid there.
INSTANTIATE_TEST_SUITE_P(Reasons, DSIMessageSourceFailure, ::testing::Values(
    FailureCase{ "Unregistered", nullptr, 42, "Invalid source component ID: 42" },
    FailureCase{ "ComponentZero", nullptr, 0, "Invalid source component ID: 0" },
    FailureCase{ "ReservedWithoutReader", nullptr, 6, "No message found for the given MessageID/Component combination." },
    FailureCase{ "NoFile", nullptr, CUSTOM,
        "Could not open error message files - Check that \"@en-US/Custom.xml\" or \"@Custom_en-US.xml\" exists and are "
        "accessible." },
    FailureCase{ "Empty", "", CUSTOM, "Error message file was empty." },
    FailureCase{ "Malformed", "<Messages><Package ID=\"100\" DefaultComponent=\"C\">", CUSTOM,
        "XML_Parse() failed while parsing error message file." },
    FailureCase{ "NoPackage", "<Messages></Messages>", CUSTOM, "Error message file contained no package tag." },
    FailureCase{ "KeyAbsent", "<Messages><Package ID=\"100\" DefaultComponent=\"C\"/></Messages>", CUSTOM,
        "Message not found in file \"@en-US/Custom.xml\"" }),
    [](const ::testing::TestParamInfo<FailureCase>& in_info) { return std::string(in_info.param.m_name); });

TEST_F(DSIMessageSourceFiles, FailureTextsListParametersAndAreNotSubstituted)
{
    Source source;
    // The key contains %1% and there is a parameter to fill it, yet the text keeps it as written.
    // Quotes inside a parameter are doubled, so it's is listed as 'it''s'.
    const Rendered r = Load(*source, "en-US", "K%1%", 42, { "it's", "b" });
    EXPECT_EQ("[Orvex][DSI] An error occurred while attempting to retrieve the error message for key 'K%1%' with "
              "message parameters ['it''s', 'b'] and component ID 42: Invalid source component ID: 42",
        r.m_text);
    EXPECT_EQ(-1, r.m_nativeErrorCode);
    EXPECT_EQ(-1, source->GetNativeErrorCode(W("K"), 42));
}

TEST_F(DSIMessageSourceFiles, KeyIsParsedOnceThenServedFromTheCache)
{
    // The parse stops at the sought key: what follows it is read only when asked for.
    const std::string path = m_dir.Write("en-US/Custom.xml",
        "<Messages><Package ID=\"100\" DefaultComponent=\"C\">" + ErrorElement("Early", 1, "early") +
            ErrorElement("Sought", 2, "sought") + "</Package><Broken");
    Source source;
    source->RegisterMessages("Custom", CUSTOM);
    // The unfinished tag after the package would make the parse fail, so success here proves that
    // reading stopped at the sought key.
    EXPECT_EQ("[Orvex][C] (2) sought", Load(*source, "en-US", "Sought", CUSTOM).m_text);

    // The file is no longer needed for what was read: passed keys came into the cache.
    std::filesystem::remove(path);
    // Early was never asked for before the file was removed; it is available because the parse
    // stored it on the way to Sought.
    EXPECT_EQ("[Orvex][C] (1) early", Load(*source, "en-US", "Early", CUSTOM).m_text);

    // A later key resumes the parse in the file already open, which then fails.
    EXPECT_EQ(FailureText("Later", CUSTOM, "XML_Parse() failed while parsing error message file."),
        Load(*source, "en-US", "Later", CUSTOM).m_text);
    // A parse that fails later does not discard the messages already stored.
    EXPECT_EQ("[Orvex][C] (2) sought", Load(*source, "en-US", "Sought", CUSTOM).m_text);

    // The file is never opened again; a miss now names the file it read.
    m_dir.Write("en-US/Custom.xml", Custom(ErrorElement("Later", 3, "later")));
    // The new file does contain Later, so this miss proves that it was not opened. The reason also
    // changes from the parse failure to a plain miss, because the failed parse is not repeated.
    EXPECT_EQ(FailureText("Later", CUSTOM, "Message not found in file \"" + path + "\""),
        Load(*source, "en-US", "Later", CUSTOM).m_text);
}

TEST_F(DSIMessageSourceFiles, FolderSettingVendorAndComponentNamesRenewTexts)
{
    TempDir other;
    m_dir.Write("en-US/Custom.xml", Custom(ErrorElement("K", 1, "first")));
    other.Write("en-US/Custom.xml", Custom(ErrorElement("K", 1, "second")));
    Source source;
    source->RegisterMessages("Custom", CUSTOM);
    EXPECT_EQ("[Orvex][Custom] (1) first", Load(*source, "en-US", "K", CUSTOM).m_text);

    // The text for this key is already cached, so the new folder shows up only if the change of
    // setting drops the cached entry.
    MessagesPath::Set(other.Folder());
    EXPECT_EQ("[Orvex][Custom] (1) second", Load(*source, "en-US", "K", CUSTOM).m_text);

    source->SetVendorName(W("Acme"));
    EXPECT_EQ("[Acme][Custom] (1) second", Load(*source, "en-US", "K", CUSTOM).m_text);
    source->SetComponentName(CUSTOM, W("Named"));
    // Component 2 names the source itself: it heads the failure texts, such as the one for the
    // unregistered ID 42 checked below.
    source->SetComponentName(2, W("Core"));
    EXPECT_EQ("[Acme][Named] (1) second", Load(*source, "en-US", "K", CUSTOM).m_text);
    // Comparing the position with 0 requires the text to begin this way, which leaves the rest of
    // the failure text open.
    EXPECT_EQ(0u, Load(*source, "en-US", "K", 42).m_text.find("[Acme][Core] An error occurred"));
    // Removes the vendor bracket from rendered messages and from failure texts alike.
    source->SetVendorStringPrefixed(false);
    EXPECT_EQ("[Named] (1) second", Load(*source, "en-US", "K", CUSTOM).m_text);
    EXPECT_EQ(0u, Load(*source, "en-US", "K", 42).m_text.find("[Core] An error occurred"));
}

TEST_F(DSIMessageSourceFiles, ComponentRegisteredTwiceIsRefused)
{
    m_dir.Write("en-US/Second.xml", OnePackage(200, "Second", ErrorElement("K", 5, "two hundred")));
    Source source;
    source->RegisterMessages("First", 110);
    try
    {
        // The IDs are taken in order: 200 is accepted, then 110 collides with First and raises the
        // exception. With the order reversed, 200 would not be reached and the last check of this
        // test would fail.
        source->RegisterMessages("Second", std::vector<std::int32_t>{ 200, 110 });
        FAIL() << "no exception";
    }
    catch (const DSIException& e)
    {
        EXPECT_EQ(W("DuplicateComponentErr"), e.GetLocalizableDiagnostic().GetMessageKey());
        EXPECT_EQ(Orvex::Support::DSI_ERROR, e.GetComponentId());
        // The parameters are the disputed ID, the name being registered and the name that already
        // holds the ID, in that order.
        const std::vector<orvex_wstring> expected{ W("110"), W("Second"), W("First") };
        EXPECT_EQ(expected, e.GetMessageParams());
    }
    // The id before the duplicate stays registered.
    EXPECT_EQ("[Orvex][Second] (5) two hundred", Load(*source, "en-US", "K", 200).m_text);
}

// Many threads asking for cold and cached texts while the message folder changes under them.
TEST_F(DSIMessageSourceFiles, ServesThreadsWhileTheFolderSettingChanges)
{
    std::string errors;
    for (int i = 0; i < 200; ++i)
    {
        errors += ErrorElement("K" + std::to_string(i), i, "text " + std::to_string(i));
    }
    m_dir.Write("en-US/Custom.xml", Custom(errors));
    TempDir other;
    // Both folders hold the same texts, so an answer is right whichever folder is set at that
    // moment, and any difference points to a fault in the shared state.
    other.Write("en-US/Custom.xml", Custom(errors));
    Source source;
    source->RegisterMessages("Custom", CUSTOM);

    std::atomic<int> wrong(0);
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
    {
        // The thread number is captured by value because the loop variable changes while the
        // threads run; the rest is shared by reference and outlives them through the joins below.
        readers.emplace_back([&, t]() {
            for (int round = 0; round < 3; ++round)
            {
                // Steps of three from different starts: threads 0 to 2 cover all 200 keys between
                // them, while thread 3 starts at 3 and repeats keys of thread 0, so that cold and
                // cached lookups of the same key overlap.
                for (int i = t; i < 200; i += 3)
                {
                    const std::string expected = "[Orvex][Custom] (" + std::to_string(i) + ") text " + std::to_string(i);
                    if (expected != Load(*source, "en-US", "K" + std::to_string(i), CUSTOM).m_text)
                    {
                        ++wrong;
                    }
                }
            }
        });
    }
    for (int i = 0; i < 50; ++i)
    {
        // Switches on every pass and ends on the first folder, since the last value of i is 49.
        // The readers keep running meanwhile, so entries may be dropped between their lookups.
        MessagesPath::Set((i % 2) ? m_dir.Folder() : other.Folder());
    }
    // All threads must be joined before the counter is read and before the source and the folders
    // they use are destroyed.
    for (std::thread& reader : readers)
    {
        reader.join();
    }
    EXPECT_EQ(0, wrong.load());
}

// Parameter substitution ----------------------------------------------------------------------------

struct SubstitutionCase
{
    const char* m_message;
    std::vector<std::string> m_parameters;
    const char* m_result;
    std::vector<std::string> m_warnings;
};

class DSIMessageSourceSubstitution : public ::testing::TestWithParam<SubstitutionCase>
{
};

TEST_P(DSIMessageSourceSubstitution, PutsParametersInPlace)
{
    const SubstitutionCase& c = GetParam();
    RecordingLogger logger;
    const ScopedSink sink(logger);
    std::vector<orvex_wstring> parameters;
    for (const std::string& parameter : c.m_parameters)
    {
        parameters.push_back(W(parameter));
    }
    // The prefix is part of the message that is passed in, and the warnings quote it to say which
    // message they are about.
    const std::string head = "[V][C] (1) ";
    EXPECT_EQ(head + c.m_result, DSIMessageSource::GetParameterizedMessage(W(head + c.m_message), parameters).GetAsUTF8());
    std::vector<std::string> expected;
    for (const std::string& warning : c.m_warnings)
    {
        // "1 has not been used" becomes "The parameter with index = 1 has not been used in error
        // message [V][C] (1).".
        expected.push_back("The parameter with index = " + warning + " in error message [V][C] (1).");
    }
    // The lists are compared in order, so complaints about placeholders come first and unused
    // parameters follow in ascending order.
    EXPECT_EQ(expected, logger.Tagged("W"));
}

// Placeholders count from 1 and warnings from 0: %3% with two parameters is reported as index 2
// and %-2% as index -3, and both stay in the text. In "%0%1%" the zero is no placeholder, so its
// closing percent sign opens %1% and the result is "%0p". A sign is accepted, so %+1% works like
// %1%. %10% is read as one number and takes the tenth parameter, not the first followed by a zero.
INSTANTIATE_TEST_SUITE_P(Cases, DSIMessageSourceSubstitution, ::testing::Values(
    SubstitutionCase{ "%2% then %1%", { "a", "b" }, "b then a", {} },
    SubstitutionCase{ "%1% %1%", { "p" }, "p p", { "0 has been used multiple times" } },
    SubstitutionCase{ "%3%", { "a", "b" }, "%3%",
        { "2 is out of range", "0 has not been used", "1 has not been used" } },
    SubstitutionCase{ "%1%", { "a", "b" }, "a", { "1 has not been used" } },
    SubstitutionCase{ "%0%1%", { "p" }, "%0p", {} },
    SubstitutionCase{ "%x% %1%", { "p" }, "%x% p", {} },
    SubstitutionCase{ "100% done", { "p" }, "100% done", { "0 has not been used" } },
    SubstitutionCase{ "100%% done", {}, "100%% done", {} },
    SubstitutionCase{ "%+1%-%-2%", { "p" }, "p-%-2%", { "-3 is out of range" } },
    SubstitutionCase{ "%10%", { "0", "1", "2", "3", "4", "5", "6", "7", "8", "ten" }, "ten",
        { "0 has not been used", "1 has not been used", "2 has not been used", "3 has not been used",
            "4 has not been used", "5 has not been used", "6 has not been used", "7 has not been used",
            "8 has not been used" } }));
