// Work handed to the main thread: order, the frame boundary, faults, pollers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/MainThread.h"

using namespace sd;

TEST(MainThread, RunsPostedWorkInOrderOnlyAtDrain) {
    MainThread::clear();
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) MainThread::post([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(MainThread::pending(), 3u);

    // Work posted while draining waits for the next frame's drain.
    MainThread::post([&] {
        ran.push_back(10);
        MainThread::post([&] { ran.push_back(11); });
    });
    EXPECT_EQ(MainThread::drain(), 4);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 10}));
    EXPECT_EQ(MainThread::drain(), 1);
    EXPECT_EQ(ran.back(), 11);
}

TEST(MainThread, AFaultyTaskIsLoggedAndTheRestStillRun) {
    MainThread::clear();
    LogCapture log;
    int after = 0;
    MainThread::post([] { throw std::runtime_error("坏了"); });
    MainThread::post([&] { ++after; });
    MainThread::drain();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.contains("坏了"));
}

TEST(MainThread, PollersRunEveryDrainUntilRemoved) {
    int polls = 0;
    int second = 0;
    int id2 = 0;
    int id = MainThread::addPoller([&] {
        ++polls;
        MainThread::removePoller(id2);  // a poller removed by another is not run afterwards
    });
    id2 = MainThread::addPoller([&] { ++second; });
    MainThread::drain();
    MainThread::drain();
    MainThread::removePoller(id);
    MainThread::drain();
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(second, 0);
}
