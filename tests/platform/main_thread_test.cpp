/*
 * Checks how calls get from worker threads to the main thread, with the test's own thread in the
 * main role. A worker blocks in Synchronize or leaves work with Queue, and the test thread runs it
 * by pumping the dispatcher. A worker blocked in Synchronize can be joined only once its call has
 * run or the dispatcher has stopped.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/main_thread.h"
#include "platform/queued_dispatcher.h"
#include "platform/unhandled.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// Collects what the edges report.
class ReportCollector {
 public:
  ReportCollector() {
    SetExceptionReporter([this](const std::string& where, const std::string& message) {
      Reports.push_back(where + ": " + message);
    });
  }
  // The installed lambda holds this, so an empty reporter must replace it before Reports is
  // destroyed.
  ~ReportCollector() { SetExceptionReporter({}); }
  std::vector<std::string> Reports;
};

TEST(MainThreadDispatcher, SynchronizedCallRunsOnTheMainThreadAndWaits) {
  TQueuedDispatcher dispatcher;
  TScopedDispatcher installed(dispatcher);
  const auto mainId = std::this_thread::get_id();
  std::thread::id ranOn;
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    Synchronize([&] { ranOn = std::this_thread::get_id(); });
    returned = true;
  });
  // Pump before joining: the worker sets returned only after its call has run here, so joining
  // first would block both threads for good.
  EXPECT_TRUE(dispatcher.ProcessUntil([&] { return returned.load(); }, 5s));
  worker.join();
  EXPECT_EQ(ranOn, mainId);
}

TEST(MainThreadDispatcher, ExceptionsOfSynchronizedCallsReachTheWorker) {
  TQueuedDispatcher dispatcher;
  std::string caught;
  std::thread worker([&] {
    try {
      dispatcher.Synchronize([] { throw std::runtime_error("bad"); });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
  });
  EXPECT_TRUE(dispatcher.ProcessUntil([&] { return !caught.empty(); }, 5s));
  worker.join();
  EXPECT_EQ(caught, "bad");
}

TEST(MainThreadDispatcher, QueuedCallsRunInOrderWhenPumpedAndReportErrors) {
  ReportCollector collector;
  TQueuedDispatcher dispatcher;
  std::vector<int> order;
  std::thread worker([&] {
    dispatcher.Queue([&] { order.push_back(1); });
    dispatcher.Queue([] { throw std::runtime_error("lost"); });
    dispatcher.Queue([&] { order.push_back(2); });
  });
  worker.join();
  EXPECT_TRUE(order.empty());  // nothing runs until the main thread pumps
  // The throwing call counts as run and does not stop the queue, so three are taken and 2 still
  // follows 1.
  EXPECT_EQ(dispatcher.ProcessPending(), 3);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(collector.Reports, (std::vector<std::string>{"queued call: lost"}));
}

TEST(MainThreadDispatcher, CallsFromTheMainThreadRunAtOnce) {
  TQueuedDispatcher dispatcher;
  int runs = 0;
  dispatcher.Synchronize([&] { ++runs; });
  // On the main thread even Queue runs the call before it returns, which leaves nothing for the
  // pump.
  dispatcher.Queue([&] { ++runs; });
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(dispatcher.ProcessPending(), 0);
}

TEST(MainThreadDispatcher, ShutdownReleasesWaitingWorkers) {
  auto dispatcher = std::make_unique<TQueuedDispatcher>();
  std::atomic<bool> waiting{false};
  std::string caught;
  std::thread worker([&, d = dispatcher.get()] {
    try {
      waiting = true;
      d->Synchronize([] {});
    } catch (const EDispatcherError& e) {
      caught = e.what();
    }
  });
  // This waits until the call is queued without running it, so the reset finds the worker's call
  // still pending.
  ASSERT_TRUE(dispatcher->WaitForCalls(5s));
  dispatcher.reset();
  worker.join();
  EXPECT_EQ(caught, "The main-thread dispatcher has stopped");
}

TEST(MainThreadDispatcher, WithoutDispatcherSynchronizeIsAClearError) {
  ASSERT_EQ(MainThreadDispatcher(), nullptr);
  EXPECT_THROW(Synchronize([] {}), EDispatcherError);
}

}  // namespace
}  // namespace platform
