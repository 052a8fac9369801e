// The counted start-up and shutdown of the data-store layer, through the test data store.
#include "DSICoreTestSupport.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/SharedSingletonManager.h"
#include "Support/DirectoryUtil.h"
#include "Support/ILogger.h"
#include "Support/ITask.h"
#include "Support/OrvexSecurity.h"
#include "Support/SingletonWrapperT.h"
#include "Support/ThreadPool.h"
#include "Support/TypedDataWrapper/SqlCDataPool.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "orvextools/plat.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using namespace DSICoreTest;
namespace TDS = OrvexTest::TestDataStore;

namespace {

// Every process-wide object the start-up installs, as one list of presence flags.
std::vector<bool> InstalledSingletons()
{
    return {
        SingletonWrapperT<ThreadPool>::HasInstance(),
        SingletonWrapperT<OrvexSecurity>::HasInstance(),
        SingletonWrapperT<SqlConverterFactory>::HasInstance(),
        SingletonWrapperT<SqlDataFactory>::HasInstance(),
        SingletonWrapperT<SqlDataTypeUtilities>::HasInstance(),
        SingletonWrapperT<SqlTypeMetadataFactory>::HasInstance(),
        SingletonWrapperT<SqlCDataTypeUtilities>::HasInstance(),
        SingletonWrapperT<SqlCTypeMetadataFactory>::HasInstance(),
        SingletonWrapperT<SqlCDataPool>::HasInstance(),
    };
}

// The nine entries match the list in InstalledSingletons. Vectors of different length never
// compare equal, so an object added there needs the count raised in both constants.
const std::vector<bool> ALL_INSTALLED(9, true);
const std::vector<bool> NONE_INSTALLED(9, false);

// The index of the first line from in_from on that holds the text; the line count when none does.
std::size_t FindLine(const std::vector<std::string>& in_lines, const std::string& in_text, std::size_t in_from = 0)
{
    // A start at or past the end skips the loop and gives the line count, the same answer as for a
    // text that is not found.
    for (std::size_t i = in_from; i < in_lines.size(); ++i)
    {
        if (std::string::npos != in_lines[i].find(in_text))
        {
            return i;
        }
    }
    return in_lines.size();
}

bool AnyLineHas(const std::vector<std::string>& in_lines, const std::string& in_text)
{
    return FindLine(in_lines, in_text) < in_lines.size();
}

typedef DataStoreFixture SharedSingletonManagerTest;

} // namespace

TEST_F(SharedSingletonManagerTest, TwoEnvironmentsMakeAndDestroyTheDriverOnce)
{
    // The first call builds everything and the second only raises the count, which is why the
    // driver pointer is kept in between and the factory must have been called once.
    SharedSingletonManager::Initialize(false);
    IDriver* const driver = DSIDriverSingleton::GetDSIDriver();
    ASSERT_NE(nullptr, driver);
    SharedSingletonManager::Initialize(false);

    EXPECT_EQ(driver, DSIDriverSingleton::GetDSIDriver());
    EXPECT_EQ(1, TDS::GetState().m_factoryCalls);
    EXPECT_EQ(1, TDS::GetState().m_driversCreated);
    EXPECT_EQ(TDS::GetState().m_lastInstanceId, driver->GetInstanceID());
    EXPECT_EQ(ALL_INSTALLED, InstalledSingletons());
    EXPECT_TRUE(Platform::GetPlatform()->IsDriverType(Platform::ODBC));
    // The driver's log is a sink of the global logger while it is registered.
    EXPECT_EQ(driver->GetDriverLog()->GetLogLevel(), ILogger::GetGlobalLogger()->GetLogLevel());

    SharedSingletonManager::Uninitialize();
    // The count goes from 2 to 1 here, so the same driver and all nine objects must still be in
    // place.
    EXPECT_EQ(driver, DSIDriverSingleton::GetDSIDriver());
    EXPECT_EQ(0, TDS::GetState().m_driversDestroyed);
    EXPECT_EQ(ALL_INSTALLED, InstalledSingletons());

    SharedSingletonManager::Uninitialize();
    EXPECT_EQ(nullptr, DSIDriverSingleton::GetDSIDriver());
    EXPECT_EQ(1, TDS::GetState().m_driversDestroyed);
    EXPECT_EQ(NONE_INSTALLED, InstalledSingletons());
    // The global logger can still be asked for after shutdown; with the driver's log gone, it
    // reports LOG_OFF.
    EXPECT_EQ(LOG_OFF, ILogger::GetGlobalLogger()->GetLogLevel());
}

TEST_F(SharedSingletonManagerTest, FailedStartUpRollsBackAndTheNextOneWorks)
{
    // One driver property with a value that start-up must refuse, and the end of the assertion
    // text it must give.
    struct Case
    {
        DSIDriverPropertyKey m_key;
        std::int32_t m_value;
        const char* m_message;
    };
    const Case cases[] = {
        { DSI_DRIVER_MAXIMUM_PUSH_PARAM_DATA_CHUNK_SIZE, -1,
            "DSI_DRIVER_MAXIMUM_PUSH_PARAM_DATA_CHUNK_SIZE was -1, must be non-negative." },
        { DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_CHUNK_SIZE, -2,
            "DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_CHUNK_SIZE was -2, must be non-negative." },
        { DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_FOR_LENGTH, -65536,
            "DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_FOR_LENGTH was -65536, must be non-negative." },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_message);
        // Clears the counters for each case, so the failed start counts as driver 1 and the good
        // one as driver 2.
        TDS::Reset();
        TDS::GetState().m_logLevel = LOG_INFO;
        // The lambda takes its own copy of the number, so the function stored in the shared state
        // does not refer back to the loop.
        const std::int32_t value = c.m_value;
        TDS::GetState().m_driverProperties[c.m_key] = [value] { return AttributeData::MakeNewInt32AttributeData(value); };

        const std::string message = CatchAssertion([] { SharedSingletonManager::Initialize(false); });
        EXPECT_TRUE(EndsWith(message, c.m_message)) << message;
        EXPECT_EQ(1, TDS::GetState().m_driversCreated);
        // The property is read from a driver that already exists, so the rollback has to destroy
        // that driver as well as remove the nine objects.
        EXPECT_EQ(1, TDS::GetState().m_driversDestroyed);
        EXPECT_EQ(nullptr, DSIDriverSingleton::GetDSIDriver());
        EXPECT_EQ(nullptr, Platform::GetPlatform());
        EXPECT_EQ(NONE_INSTALLED, InstalledSingletons());
        EXPECT_EQ(LOG_OFF, ILogger::GetGlobalLogger()->GetLogLevel());

        // Only the bad property is removed and the counters are kept. The three sizes then have
        // their normal value of 65532, which shows that nothing of the refused value was retained.
        TDS::GetState().m_driverProperties.clear();
        {
            StartedDataStore started;
            EXPECT_EQ(2, TDS::GetState().m_driversCreated);
            EXPECT_EQ(65532, DSIDriverSingleton::GetMaxPushParamDataChunkSize());
            EXPECT_EQ(65532, DSIDriverSingleton::GetMaxRetrieveDataChunkSize());
            EXPECT_EQ(65532, DSIDriverSingleton::GetMaxExtraRetrieveDataChunkSize());
        }
        EXPECT_EQ(2, TDS::GetState().m_driversDestroyed);
    }
}

TEST_F(SharedSingletonManagerTest, FactoryWithoutDriverLeavesTheProcessDown)
{
    TDS::GetState().m_factoryReturnsNull = true;
    // The assertion text ends with the name of the pointer that was null, which tells this failure
    // from others during start-up.
    EXPECT_TRUE(EndsWith(CatchAssertion([] { SharedSingletonManager::Initialize(false); }), ": dsiDriver"));
    EXPECT_EQ(nullptr, Platform::GetPlatform());
    EXPECT_EQ(NONE_INSTALLED, InstalledSingletons());

    TDS::GetState().m_factoryReturnsNull = false;
    StartedDataStore started;
    // The count of 2 includes the call that returned null: a failed start must not keep the next
    // one from asking the factory again.
    EXPECT_EQ(2, TDS::GetState().m_factoryCalls);
    EXPECT_NE(nullptr, DSIDriverSingleton::GetDSIDriver());
}

TEST_F(SharedSingletonManagerTest, ServerCannotJoinAnOdbcProcess)
{
    StartedDataStore started;
    // The running process is already registered as ODBC, so asking for the server type has to fail
    // before the count is raised.
    const std::string message = CatchAssertion([] { SharedSingletonManager::Initialize(true); });
    EXPECT_TRUE(EndsWith(message, "Platform DriverType::SERVER can't be combined with other driver types.")) << message;
    // The count is unchanged: the one Uninitialize of the scope brings the process down.
}

TEST_F(SharedSingletonManagerTest, UninitializeWithoutInitializeEndsTheProcess)
{
    // EXPECT_DEATH runs the statement in a child process, so the abort does not take the test
    // program down with it.
    EXPECT_DEATH(SharedSingletonManager::Uninitialize(), "Assertion Failed: g_initCount");
}

TEST_F(SharedSingletonManagerTest, VersionLinesAreWrittenAtInfoWhateverTheLevel)
{
    const std::string sdk = "INFO  Orvex::DSI::SharedSingletonManager::LogVersionsAndLocation: SDK Version: 10.03.08.1009";
    const std::string dsii = "INFO  Orvex::DSI::SharedSingletonManager::LogVersionsAndLocation: DSII Version: 10.03.1009";
    const std::string location = "Executing binary located at ";
    // WARNING would normally hide INFO lines and TRACE would show them; both must give the same
    // three lines. OFF is the exception and gives none.
    for (LogLevel level : { LOG_WARNING, LOG_TRACE, LOG_OFF })
    {
        SCOPED_TRACE(level);
        TDS::Reset();
        TDS::GetState().m_logLevel = level;
        StartedDataStore started;
        const std::vector<std::string> lines = TDS::GetState().LogLines();
        if (LOG_OFF == level)
        {
            EXPECT_TRUE(lines.empty());
        }
        else
        {
            const std::size_t first = FindLine(lines, sdk);
            // Guards the three reads below. If the text is missing, first equals the line count
            // and the assertion fails, so no index runs past the end.
            ASSERT_LT(first + 2, lines.size());
            // FindLine accepts a line that merely contains the text; this comparison makes sure
            // that nothing stands before or after it.
            EXPECT_EQ(sdk, lines[first]);
            EXPECT_EQ(dsii, lines[first + 1]);
            EXPECT_TRUE(EndsWith(lines[first + 2], location + DirectoryUtil::GetBinaryPath().GetAsUTF8()))
                << lines[first + 2];
        }
        // Writing the version lines must not leave the driver's log at another level than the one
        // it was configured with.
        EXPECT_EQ(level, started.Driver().GetDriverLog()->GetLogLevel());
    }
}

TEST_F(SharedSingletonManagerTest, EncodingsComeFromTheDriverProperties)
{
    // The override has to be in place before StartedDataStore is made, because start-up copies the
    // encodings from the driver into the static members of orvex_wstring.
    TDS::GetState().m_driverProperties[DSI_DRIVER_DATA_WCHAR_ENCODING] = [] {
        return AttributeData::MakeNewInt16AttributeData(ENC_UTF16_LE);
    };
    StartedDataStore started;
    EXPECT_EQ(ENC_UTF16_LE, orvex_wstring::GetDataBaseWCharEncoding());
    EXPECT_EQ(started.Driver().GetProperty(DSI_DRIVER_DATA_CHAR_ENCODING)->GetInt16Value(),
        orvex_wstring::s_databaseCharEncoding);
    // This encoding is compared with the setting reader, not with a driver property, unlike the
    // two above.
    EXPECT_EQ(OrvexSettingReader::GetDriverManagerEncoding(), orvex_wstring::s_driverManagerEncoding);
}

namespace {

// The handler is installed as a plain function pointer, so what it records sits in globals. The
// lock guards the list, which pool threads fill while the test reads it.
std::mutex g_eventLock;
std::condition_variable g_eventSignal;
std::vector<std::int32_t> g_events;

void RecordEvent(std::int32_t in_event, void*)
{
    std::lock_guard<std::mutex> lock(g_eventLock);
    g_events.push_back(in_event);
    g_eventSignal.notify_all();
}

// A task without work; posting it is only a way to get a pool thread running.
class NoTask : public ITask
{
public:
    void Run() override {}
};

} // namespace

TEST_F(SharedSingletonManagerTest, PoolThreadsReportToTheDriversEventHandler)
{
    // The list outlives a single run of the test, so old events are dropped before the pool
    // starts. One left over would satisfy the wait at once.
    g_events.clear();
    TDS::GetState().m_eventHandler = &RecordEvent;
    // Declared outside the scope of the data store, so it still exists while the pool, which gets
    // it by reference, is being shut down.
    NoTask task;
    {
        StartedDataStore started;
        SingletonWrapperT<ThreadPool>::GetInstance().PostTask(task);
        // Declared after the data store and so released before it. Shutdown makes the threads
        // report their end through RecordEvent, which needs this lock; holding it until then would
        // block them.
        std::unique_lock<std::mutex> lock(g_eventLock);
        // The predicate covers an event that arrives before the wait begins, and the limit of 30
        // seconds turns a missing event into a failure instead of a hang.
        ASSERT_TRUE(g_eventSignal.wait_for(lock, std::chrono::seconds(30), [] { return !g_events.empty(); }));
        EXPECT_EQ(THREAD_EVENT_BEGIN, g_events.front());
    }
    // The data store is down at this point, so the last event in the list must be the end of a
    // thread.
    std::lock_guard<std::mutex> lock(g_eventLock);
    EXPECT_EQ(THREAD_EVENT_END, g_events.back());
}

TEST_F(SharedSingletonManagerTest, ChilbertFolderIsMadeOnceAndTheDriverTold)
{
    const std::string folder = m_configuration.Dir() / "swap";
    // Written before start-up, so that the driver finds the folder setting when it is created.
    m_configuration.Write({ { "SWAPFILEPATH", folder } });
    StartedDataStore started;
    // The setting has no slash at its end, but the path handed out does, both to the caller and to
    // the driver.
    const std::string expected = folder + "/";

    EXPECT_EQ(expected, DSIDriverSingleton::GetChilbertFilePath().GetAsUTF8());
    struct stat info;
    ASSERT_EQ(0, stat(folder.c_str(), &info));
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The second call must give the same path without telling the driver again, so the list
    // checked next still holds one entry.
    EXPECT_EQ(expected, DSIDriverSingleton::GetChilbertFilePath().GetAsUTF8());
    ASSERT_EQ(1u, TDS::GetState().m_chilbertFolders.size());
    EXPECT_EQ(expected, TDS::GetState().m_chilbertFolders[0].GetAsUTF8());
}

TEST_F(SharedSingletonManagerTest, EncryptedChilbertFolderIsRefusedWithAWarning)
{
    const std::string folder = m_configuration.Dir() / "swap";
    m_configuration.Write({ { "SWAPFILEPATH", folder }, { "EncryptSwapFile", "1" } });
    TDS::GetState().m_logLevel = LOG_WARNING;
    StartedDataStore started;
    // Confirms that the setting reached the driver, so the refusal below is due to encryption and
    // not to some other failure.
    EXPECT_EQ(1u, started.Driver().GetProperty(DSI_DRIVER_ENCRYPT_SWAP_FILE)->GetUInt32Value());

    // Refusal shows as a null string, not as an assertion, so callers have to check for it. The
    // driver is not told of a folder either.
    EXPECT_TRUE(DSIDriverSingleton::GetChilbertFilePath().IsNull());
    EXPECT_TRUE(AnyLineHas(TDS::GetState().LogLines(),
        "WARN  Orvex::DSI::DSIDriverSingleton::GetChilbertFilePath: Cannot create encrypted folder for Chilbert on "
        "Non-Windows platform currently"));
    EXPECT_TRUE(TDS::GetState().m_chilbertFolders.empty());
}

TEST_F(SharedSingletonManagerTest, ChilbertFolderNeedsARegisteredDriver)
{
    // No data store is started in this test, so the call has to stop at the check for the driver
    // pointer.
    EXPECT_TRUE(EndsWith(CatchAssertion([] { DSIDriverSingleton::GetChilbertFilePath(); }), ": s_dsiDriver"));
}

TEST(DSIDriverSingletonCache, L2CacheSizeFallsBackWhenTheSystemDoesNotTell)
{
    // The two arguments are the sysconf result and the errno that goes with it. Both 0 and -1
    // become -1, for size not known, and the largest 32-bit value still passes unchanged.
    EXPECT_EQ(524288, Orvex::L2CacheSizeFromSysconf(524288, 0));
    EXPECT_EQ(-1, Orvex::L2CacheSizeFromSysconf(0, 0));
    EXPECT_EQ(-1, Orvex::L2CacheSizeFromSysconf(-1, EINVAL));
    EXPECT_EQ(INT32_MAX, Orvex::L2CacheSizeFromSysconf(static_cast<long>(INT32_MAX), 0));
    // Second step of the fallback: a sysconf result of -1 with EINVAL gives -1 above, and that
    // becomes 262144 here. Only -1 is shown to be replaced, as a plain 0 comes back as 0.
    EXPECT_EQ(262144, DSIDriverSingleton::ResolveL2CacheSize(-1));
    EXPECT_EQ(0, DSIDriverSingleton::ResolveL2CacheSize(0));

    // The real size depends on the machine, so the test asks only for a positive number that is
    // the same on the next call.
    const std::int32_t first = DSIDriverSingleton::GetL2CacheSize();
    EXPECT_GT(first, 0);
    EXPECT_EQ(first, DSIDriverSingleton::GetL2CacheSize());
}
