/*
 * Keeps one process-wide queue of posted functions and pollers behind a single mutex. drain copies
 * or swaps the contents out under the lock and runs them after releasing it, so a running function
 * can itself post, or add and remove pollers, without deadlock. The first drain also fixes which
 * thread counts as main, unless bindCurrentThread did so earlier.
 */
#include "engine/platform/MainThread.h"

#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace sd {

namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> posted;
    std::vector<std::pair<int, std::function<void()>>> pollers;
    int nextPoller = 1;
    bool bound = false;
    std::thread::id mainId;
};

Queue& queue() {
    static Queue q;
    return q;
}

void runGuarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::write("主线程任务出错：", e.what());
    } catch (...) {
        Log::write("主线程任务出错");
    }
}

}  // namespace

void MainThread::post(std::function<void()> fn) {
    // An empty std::function would throw bad_function_call when run, so it is not queued.
    if (!fn) return;
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.posted.push_back(std::move(fn));
}

int MainThread::drain() {
    Queue& q = queue();
    std::vector<std::pair<int, std::function<void()>>> pollers;
    {
        std::lock_guard lock(q.mutex);
        if (!q.bound) {
            q.bound = true;
            q.mainId = std::this_thread::get_id();
        }
        pollers = q.pollers;  // a poller may add or remove pollers
    }
    // Pollers first, so what they post is delivered in this same drain.
    for (auto& [id, fn] : pollers) {
        bool stillThere = false;
        {
            // The copy may be stale by now: a poller removed by an earlier one in this loop is
            // skipped, and one added during the loop first runs at the next drain.
            std::lock_guard lock(q.mutex);
            for (auto& p : q.pollers) stillThere = stillThere || p.first == id;
        }
        if (stillThere) runGuarded(fn);
    }

    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        // Taking the whole queue at once bounds the work: a function that posts itself again runs
        // once per drain instead of looping here forever.
        batch.swap(q.posted);
    }
    for (auto& fn : batch) runGuarded(fn);
    return static_cast<int>(batch.size());
}

std::size_t MainThread::pending() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    return q.posted.size();
}

int MainThread::addPoller(std::function<void()> fn) {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    // Ids begin at 1 and count up, so a removed poller's id is not handed to the next one.
    int id = q.nextPoller++;
    q.pollers.emplace_back(id, std::move(fn));
    return id;
}

void MainThread::removePoller(int id) {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    std::erase_if(q.pollers, [id](const auto& p) { return p.first == id; });
}

bool MainThread::isMainThread() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    return q.bound && q.mainId == std::this_thread::get_id();
}

void MainThread::bindCurrentThread() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.bound = true;
    q.mainId = std::this_thread::get_id();
}

void MainThread::clear() {
    Queue& q = queue();
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.posted);
    }
    // Destroyed outside the lock: a captured object's destructor may post again.
}

}  // namespace sd
