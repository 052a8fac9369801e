#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "Support/CallStack.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/SqlTranslation.h"

using namespace Orvex::Support;

namespace {

const std::string s_libDir = ORVEX_SUPPORT_TEST_LIB_DIR;

bool IsResident(const std::string& in_path)
{
    void* handle = dlopen(in_path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
    {
        dlclose(handle);
    }
    return nullptr != handle;
}

// State and message key of the error that loading in_path raises.
std::pair<DiagState, std::string> LoadError(const std::string& in_path)
{
    try
    {
        SqlTranslation::MakeNewSqlTranslationFromPath(orvex_wstring(in_path));
    }
    catch (const ErrorException& e)
    {
        return { e.GetStateKey(), e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8() };
    }
    return { DIAG_GENERAL_ERROR, "<nothing raised>" };
}

} // namespace

TEST(SqlTranslationTest, LoadsBothFunctionsAndUnloadsWithTheObject)
{
    const std::string path = s_libDir + "/liborvextranslate.so";
    {
        AutoPtr<SqlTranslation> translation = SqlTranslation::MakeNewSqlTranslationFromPath(orvex_wstring(path));
        ASSERT_TRUE(translation);
        SDWORD length = 0;
        char in[] = "abc";
        char out[8];
        EXPECT_TRUE(translation->GetDriverToDataSource()(0, 1, in, 3, out, sizeof(out), &length, nullptr, 0, nullptr));
        EXPECT_EQ(3, length);
        EXPECT_NE(nullptr, reinterpret_cast<void*>(translation->GetDataSourceToDriver()));
        EXPECT_TRUE(IsResident(path));
    }
    EXPECT_FALSE(IsResident(path));
}

TEST(SqlTranslationTest, ALibraryThatCannotServeIsIM009WithTheUnderlyingCause)
{
    const std::string half = s_libDir + "/liborvextranslatehalf.so";
    EXPECT_EQ(std::make_pair(DIAG_CANT_LOAD_TRANS_DLL, std::string("LibFunctLoadErr")), LoadError(half));
    EXPECT_FALSE(IsResident(half));
    EXPECT_EQ(std::make_pair(DIAG_CANT_LOAD_TRANS_DLL, std::string("LibLoadErr")), LoadError(s_libDir + "/libnotthere.so"));
}

TEST(CallStackTest, NoCallStackOnThisPlatform)
{
    std::vector<std::string> stack;
    CallStack::Generate(stack);
    EXPECT_TRUE(stack.empty());
    stack.push_back("x");
    EXPECT_THROW(CallStack::Generate(stack), std::runtime_error);
}
