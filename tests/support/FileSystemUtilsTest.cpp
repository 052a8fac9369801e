#include "Support/FileSystemUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "FileTestSupport.h"

using namespace Orvex::Support;
using PlatformTest::Capture;
using PlatformTest::Raised;
using PlatformTest::TempDir;
using PlatformTest::W;

namespace {

struct SplitCase
{
    const char* m_input;
    const char* m_first;   // null: expected null
    const char* m_second;  // null: expected null
};

void ExpectText(const char* in_expected, const orvex_wstring& in_actual, const char* in_input)
{
    if (!in_expected)
    {
        EXPECT_TRUE(in_actual.IsNull()) << in_input << ": " << in_actual.GetAsUTF8();
        return;
    }
    EXPECT_FALSE(in_actual.IsNull()) << in_input;
    EXPECT_EQ(in_expected, in_actual.GetAsUTF8()) << in_input;
}

}

TEST(FileSystemUtilsSplit, SplitPathTable)
{
    const SplitCase cases[] = {
        { "/var/log/app.log", "/var/log/", "app.log" },
        { "app.log", nullptr, "app.log" },
        { "dir/", "dir/", "" },
        { "/", "/", "" },
        { "a//b", "a//", "b" },
    };
    for (const SplitCase& c : cases)
    {
        orvex_wstring directory("stale");
        orvex_wstring fileName("stale");
        FileSystemUtils::SplitPath(W(c.m_input), directory, fileName);
        ExpectText(c.m_first, directory, c.m_input);
        ExpectText(c.m_second, fileName, c.m_input);
    }

    // An output may be the input itself.
    orvex_wstring path("x/y");
    orvex_wstring fileName;
    FileSystemUtils::SplitPath(path, path, fileName);
    EXPECT_EQ("x/", path.GetAsUTF8());
    EXPECT_EQ("y", fileName.GetAsUTF8());
    EXPECT_TRUE(FileSystemUtils::IsFileSeparator(L'/'));
    EXPECT_FALSE(FileSystemUtils::IsFileSeparator(L'\\'));
}

TEST(FileSystemUtilsSplit, SplitFilenameExtTable)
{
    // The last "." splits only from index 2 on.
    const SplitCase cases[] = {
        { "log.txt", "log", ".txt" },
        { "archive.tar.gz", "archive.tar", ".gz" },
        { "a.txt", "a.txt", nullptr },
        { ".profile", ".profile", nullptr },
        { ".", ".", nullptr },
        { "..", "..", nullptr },
        { "ab.", "ab", "." },
        { "noext", "noext", nullptr },
    };
    for (const SplitCase& c : cases)
    {
        orvex_wstring name;
        orvex_wstring extension("stale");
        FileSystemUtils::SplitFilenameExt(W(c.m_input), name, extension);
        ExpectText(c.m_first, name, c.m_input);
        ExpectText(c.m_second, extension, c.m_input);
    }

    const Raised raised = Capture([] {
        orvex_wstring name;
        orvex_wstring extension;
        FileSystemUtils::SplitFilenameExt(W("x/y.txt"), name, extension);
    });
    EXPECT_FALSE(raised.m_isErrorException);
    EXPECT_EQ("Orvex::Support::FileSystemUtils::SplitFilenameExt(): in_basename contained a directory separator!",
        raised.m_what);
}

TEST(FileSystemUtilsFiles, RemoveAndRename)
{
    TempDir dir;
    const std::string file = dir / "f.txt";
    PlatformTest::WriteAll(file, "one");
    EXPECT_TRUE(FileSystemUtils::RemoveFile(W(file)));
    EXPECT_FALSE(PlatformTest::Exists(file));
    EXPECT_FALSE(FileSystemUtils::RemoveFile(W(file)));

    // A path through a regular file is not "missing": it is an error.
    PlatformTest::WriteAll(file, "one");
    const Raised removeError = Capture([&] { FileSystemUtils::RemoveFile(W(file + "/child")); });
    EXPECT_EQ("RemoveFileError", removeError.m_key);
    EXPECT_EQ(SUPPORT_ERROR, removeError.m_component);
    EXPECT_EQ((std::vector<std::string>{ file + "/child", std::strerror(ENOTDIR) }), removeError.m_parameters);

    // Rename replaces an existing destination.
    const std::string other = dir / "g.txt";
    PlatformTest::WriteAll(other, "two");
    FileSystemUtils::RenameFile(W(other), W(file));
    EXPECT_EQ("two", PlatformTest::ReadAll(file));
    EXPECT_FALSE(PlatformTest::Exists(other));

    const Raised renameError = Capture([&] { FileSystemUtils::RenameFile(W(other), W(file)); });
    EXPECT_EQ("RenameFileError", renameError.m_key);
    EXPECT_EQ((std::vector<std::string>{ other, file, std::strerror(ENOENT) }), renameError.m_parameters);
}

TEST(FileSystemUtilsFiles, CreateDirectoryOneLevel)
{
    TempDir dir;
    const std::string sub = dir / "sub";
    EXPECT_TRUE(FileSystemUtils::CreateDirectory(W(sub)));
    struct stat status;
    ASSERT_EQ(0, stat(sub.c_str(), &status));
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_FALSE(FileSystemUtils::CreateDirectory(W(sub)));

    // Missing parents are an error naming the errno number.
    const std::string deep = dir / "missing/leaf";
    const Raised raised = Capture([&] { FileSystemUtils::CreateDirectory(W(deep)); });
    EXPECT_EQ("CannotOpenFile", raised.m_key);
    EXPECT_EQ((std::vector<std::string>{ deep, std::to_string(ENOENT) }), raised.m_parameters);

    // The directory part of a file path; existing or absent directory parts are fine.
    FileSystemUtils::CreateFileDirectory(W(dir / "made/file.txt"));
    EXPECT_TRUE(PlatformTest::Exists(dir / "made"));
    FileSystemUtils::CreateFileDirectory(W(dir / "made/file.txt"));
    FileSystemUtils::CreateFileDirectory(W("bare-name.txt"));
    EXPECT_FALSE(PlatformTest::Exists("bare-name.txt"));
}

TEST(FileSystemUtilsFiles, LongWorkingDirectoryIsReturnedWhole)
{
    TempDir dir;
    char original[4096];
    ASSERT_TRUE(getcwd(original, sizeof(original)));
    ASSERT_EQ(0, chdir(dir.Path().c_str()));
    const std::string component(200, 'd');
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_EQ(0, mkdir(component.c_str(), 0700));
        ASSERT_EQ(0, chdir(component.c_str()));
    }
    char expected[8192];
    const bool gotExpected = nullptr != getcwd(expected, sizeof(expected));
    const std::string actual = FileSystemUtils::GetCurrentWorkingDirectory().GetAsUTF8();
    ASSERT_EQ(0, chdir(original));
    ASSERT_TRUE(gotExpected);
    EXPECT_GT(actual.size(), 1023u);
    EXPECT_EQ(std::string(expected), actual);
}

TEST(FileSystemUtilsFiles, GetSubdirectoriesFollowsLinksAndAppends)
{
    TempDir dir;
    const std::string root = dir / "root";
    ASSERT_EQ(0, mkdir(root.c_str(), 0700));
    ASSERT_EQ(0, mkdir((root + "/a").c_str(), 0700));
    ASSERT_EQ(0, mkdir((dir / "elsewhere").c_str(), 0700));
    ASSERT_EQ(0, symlink((dir / "elsewhere").c_str(), (root + "/link").c_str()));
    ASSERT_EQ(0, symlink((root + "/file").c_str(), (root + "/filelink").c_str()));
    PlatformTest::WriteAll(root + "/file", "x");

    std::vector<orvex_wstring> names{ orvex_wstring("kept") };
    EXPECT_TRUE(FileSystemUtils::GetSubdirectories(W(root), names));
    std::vector<std::string> texts;
    for (const orvex_wstring& name : names)
    {
        texts.push_back(name.GetAsUTF8());
    }
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ("kept", texts[0]);
    std::sort(texts.begin() + 1, texts.end());
    EXPECT_EQ((std::vector<std::string>{ "kept", "a", "link" }), texts);

    EXPECT_FALSE(FileSystemUtils::GetSubdirectories(W(root + "/file"), names));
    EXPECT_FALSE(FileSystemUtils::GetSubdirectories(W(dir / "absent"), names));
    EXPECT_EQ(3u, names.size());

    // A link whose target is gone cannot be classified.
    ASSERT_EQ(0, symlink((dir / "gone").c_str(), (root + "/dangling").c_str()));
    const Raised raised = Capture([&] { FileSystemUtils::GetSubdirectories(W(root), names); });
    EXPECT_EQ("GetSubdirectoriesErr", raised.m_key);
    EXPECT_EQ((std::vector<std::string>{ root + "/dangling", std::strerror(ENOENT) }), raised.m_parameters);
}
