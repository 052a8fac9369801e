// One value or one error handed between threads, the broken-promise error, notifications and
// cancellation. Threads are synchronised by the futures themselves, never by sleeping.

#include "NetTestSupport.h"

#include "DriverSupport/Concurrency/DSFuture.h"
#include "DriverSupport/Concurrency/DSPromise.h"

#include "Support/AutoPtr.h"

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using Orvex::DriverSupport::DSFuture;
using Orvex::DriverSupport::DSPromise;
using Orvex::Support::AutoPtr;
using Orvex::Support::ConditionVariable;
using Orvex::Support::ErrorException;

const char* const TAKEN_TWICE =
    "Orvex::DriverSupport::DSFutureState::DoGet(): Attempted to retrieve value more than once.";

ErrorException MakeError(const char* in_key)
{
    return ErrorException(Orvex::Support::DIAG_INVALID_AUTH_SPEC, 100, Orvex::Support::orvex_wstring(in_key),
        std::vector<Orvex::Support::orvex_wstring>{Orvex::Support::orvex_wstring("p1")}, 3, 4);
}

struct CountingNotification
{
    std::shared_ptr<std::atomic<int>> m_calls = std::make_shared<std::atomic<int>>(0);
    void operator()() const { ++*m_calls; }
};

TEST(PromiseFuture, GetWaitsForTheValueSetOnAnotherThread)
{
    ConditionVariable condition;
    DSPromise<std::string> promise(condition);
    DSFuture<std::string> future = promise.GetFuture();
    DSFuture<std::string> second = promise.GetFuture();
    EXPECT_FALSE(future.IsReady());
    // The producer waits for a go-ahead from this thread, so Get is entered first more often than not.
    ConditionVariable goCondition;
    DSPromise<bool> go(goCondition);
    DSFuture<bool> goFuture = go.GetFuture();
    std::thread producer([&] {
        goFuture.Get();
        promise.Set("value");
    });
    go.Set(true);
    AutoPtr<std::string> value = future.Get();
    producer.join();
    ASSERT_TRUE(value.Get());
    EXPECT_EQ("value", *value);
    EXPECT_TRUE(future.IsReady());
    try
    {
        second.Get();
        ADD_FAILURE() << "the value was handed out twice";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(TAKEN_TWICE, e.what());
    }
    EXPECT_TRUE(second.IsReady());
}

TEST(PromiseFuture, ErrorsAreReadEveryTimeAsTheBaseError)
{
    ConditionVariable condition;
    DSPromise<int> promise(condition);
    DSFuture<int> future = promise.GetFuture();
    promise.SetError(MakeError("VAuthFail"));
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        try
        {
            future.Get();
            ADD_FAILURE() << "no error";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("VAuthFail", DsNetTest::Key(e));
            EXPECT_EQ(std::vector<std::string>{"p1"}, DsNetTest::Params(e));
            EXPECT_EQ(100, e.GetComponentId());
            EXPECT_EQ(Orvex::Support::DIAG_INVALID_AUTH_SPEC, e.GetStateKey());
            EXPECT_EQ(3, e.GetRowNumber());
            EXPECT_EQ(4, e.GetColumnNumber());
        }
    }
}

TEST(PromiseFuture, SecondSetIsRefusedAndTheFirstOutcomeStays)
{
    ConditionVariable condition;
    CountingNotification notification;
    DSPromise<int, CountingNotification> promise(condition, notification);
    DSFuture<int> future = promise.GetFuture();
    promise.Set(1);
    for (int kind = 0; kind < 2; ++kind)
    {
        try
        {
            if (0 == kind)
            {
                promise.Set(2);
            }
            else
            {
                promise.SetError(MakeError("X"));
            }
            ADD_FAILURE() << "set twice";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("DSFutureAlreadySet", DsNetTest::Key(e));
            EXPECT_EQ(110, e.GetComponentId());
        }
    }
    EXPECT_EQ(1, *notification.m_calls);
    EXPECT_EQ(1, *future.Get());
}

TEST(PromiseFuture, BrokenPromiseWakesTheReaderAndNotifiesOnce)
{
    ConditionVariable condition;
    CountingNotification notification;
    std::unique_ptr<DSPromise<std::string, CountingNotification>> promise(
        new DSPromise<std::string, CountingNotification>(condition, notification));
    DSFuture<std::string> future = promise->GetFuture();
    std::thread destroyer([&] { promise.reset(); });
    try
    {
        future.Get();
        ADD_FAILURE() << "a broken promise gave a value";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("DSFutureNotSetAtPromiseDestruction", DsNetTest::Key(e));
        EXPECT_EQ(110, e.GetComponentId());
    }
    destroyer.join();
    EXPECT_EQ(1, *notification.m_calls);
}

TEST(PromiseFuture, ValueOutlivesThePromiseAndOwningValuesMove)
{
    ConditionVariable condition;
    std::unique_ptr<DSFuture<AutoPtr<std::string>>> future;
    {
        DSPromise<AutoPtr<std::string>> promise(condition);
        future.reset(new DSFuture<AutoPtr<std::string>>(promise.GetFuture()));
        AutoPtr<std::string> produced(new std::string("page"));
        promise.Set(produced);
        EXPECT_FALSE(produced.Get()) << "the promise takes the pointee over";
    }
    AutoPtr<AutoPtr<std::string>> value = future->Get();
    ASSERT_TRUE(value.Get() && value->Get());
    EXPECT_EQ("page", **value);
}

TEST(PromiseFuture, NotificationMayReadTheStateItJustSet)
{
    ConditionVariable condition;
    struct Reader
    {
        std::shared_ptr<std::unique_ptr<DSFuture<int>>> m_future;
        std::shared_ptr<int> m_seen;
        void operator()() const { *m_seen = *(*m_future)->Get(); }
    };
    Reader reader{std::make_shared<std::unique_ptr<DSFuture<int>>>(), std::make_shared<int>(0)};
    DSPromise<int, Reader> promise(condition, reader);
    reader.m_future->reset(new DSFuture<int>(promise.GetFuture()));
    promise.Set(42);
    EXPECT_EQ(42, *reader.m_seen);
}

TEST(PromiseFuture, InvalidFuture)
{
    ConditionVariable condition;
    DSPromise<int> promise(condition);
    DSFuture<int> future = promise.GetFuture();
    DSFuture<int> moved(std::move(future));
    EXPECT_FALSE(future.IsValid());
    try
    {
        future.Get();
        ADD_FAILURE() << "an invalid future gave a value";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ("Orvex::Support::Future::Get(): Attempted to retrieve value from invalid Future.", e.what());
    }
    future.WaitUntilReady();
    EXPECT_FALSE(future.IsReady());
    future.Cancel();
    promise.Set(7);
    moved.WaitUntilReady();
    EXPECT_TRUE(moved.IsReady());
    EXPECT_EQ(7, *moved.Get());
}

class CountingNotifiable : public Orvex::Support::INotifiable
{
public:
    void Notify() override
    {
        ++m_calls;
        if (m_throw)
        {
            throw std::runtime_error("notify failed");
        }
    }
    std::atomic<int> m_calls{0};
    bool m_throw = false;
};

TEST(PromiseFuture, CancelNotifiesOnceAndLateRegistrationAtOnce)
{
    ConditionVariable condition;
    DSPromise<int> promise(condition);
    DSFuture<int> future = promise.GetFuture();
    CountingNotifiable task;
    promise.SetCancelNotification(&task);
    future.Cancel();
    future.Cancel();
    EXPECT_EQ(1, task.m_calls);
    EXPECT_FALSE(future.IsReady()) << "cancelling sets no outcome";

    DSPromise<int> late(condition);
    DSFuture<int> lateFuture = late.GetFuture();
    lateFuture.Cancel();
    CountingNotifiable lateTask;
    late.SetCancelNotification(&lateTask);
    EXPECT_EQ(1, lateTask.m_calls);

    // A throwing notification is swallowed by Cancel and passed on by a late registration.
    DSPromise<int> failing(condition);
    CountingNotifiable thrower;
    thrower.m_throw = true;
    failing.SetCancelNotification(&thrower);
    EXPECT_NO_THROW(failing.GetFuture().Cancel());
    EXPECT_EQ(1, thrower.m_calls);
    DSPromise<int> failingLate(condition);
    failingLate.GetFuture().Cancel();
    EXPECT_THROW(failingLate.SetCancelNotification(&thrower), std::runtime_error);
    EXPECT_EQ(2, thrower.m_calls);
    promise.Set(1);
    late.Set(1);
    failing.Set(1);
    failingLate.Set(1);
}

// A producer that honours cancellation by setting its promise: the waiting reader completes.
TEST(PromiseFuture, CancelledTaskStillCompletesItsFuture)
{
    ConditionVariable condition;
    DSPromise<int> promise(condition);
    struct Task : Orvex::Support::INotifiable
    {
        DSPromise<int>* m_promise;
        void Notify() override { m_promise->SetError(MakeError("VTaskCancelled")); }
    } task;
    task.m_promise = &promise;
    promise.SetCancelNotification(&task);
    DSFuture<int> future = promise.GetFuture();
    std::thread canceller([future]() mutable { future.Cancel(); });
    EXPECT_THROW(future.Get(), ErrorException);
    canceller.join();
}

TEST(PromiseFuture, ManyProducersOneSharedCondition)
{
    ConditionVariable condition;
    const int count = 16;
    std::vector<std::unique_ptr<DSPromise<int>>> promises;
    std::vector<DSFuture<int>> futures;
    for (int i = 0; i < count; ++i)
    {
        promises.emplace_back(new DSPromise<int>(condition));
        futures.push_back(promises.back()->GetFuture());
    }
    std::vector<std::thread> producers;
    for (int i = 0; i < count; ++i)
    {
        producers.emplace_back([&, i] { promises[count - 1 - i]->Set(count - 1 - i); });
    }
    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ(i, *futures[i].Get());
    }
    for (auto& producer : producers)
    {
        producer.join();
    }
}

} // namespace
