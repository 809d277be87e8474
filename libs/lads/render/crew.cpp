#include "libs/lads/render/crew.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "libs/lads/render/frame.h"

namespace lads {
namespace {

// How often the calling thread looks for a stop request while the workers run.
constexpr auto kCheckEvery = std::chrono::milliseconds(8);

}  // namespace

Crew::Crew(uint32_t module) : module_(module) { }

unsigned Crew::Workers()
{
    unsigned n = std::thread::hardware_concurrency();
    return n < 1 ? 1 : n > 64 ? 64 : n;
}

LtStatus Crew::Check()
{
    if (stopped_) return LI_STATUS_INTERRUPT;
    if (CheckInterrupt() & LI_STATUS_INTERRUPT) {
        stopping_ = true;
        stopped_ = true;
        return LI_STATUS_INTERRUPT;
    }
    return LI_STATUS_OK;
}

LtStatus Crew::Run(uint32_t process, size_t count, const std::function<void(size_t)>& work,
                   const std::function<void(size_t)>& done)
{
    if (stopped_) return LI_STATUS_INTERRUPT;
    if (process && (ReportProgress(module_, process, 2, 0) & LI_STATUS_INTERRUPT)) stopping_ = true;
    std::atomic<size_t> next {0};
    std::vector<std::atomic<uint8_t>> finished(count);
    std::mutex lock;
    std::condition_variable changed;
    std::exception_ptr failure;

    auto body = [&] {
        try {
            while (!stopping_.load(std::memory_order_relaxed)) {
                size_t i = next.fetch_add(1);
                if (i >= count) break;
                work(i);
                finished[i].store(1, std::memory_order_release);
                {
                    std::lock_guard<std::mutex> hold(lock);
                }
                changed.notify_one();
            }
        } catch (...) {
            std::lock_guard<std::mutex> hold(lock);
            if (!failure) failure = std::current_exception();
            stopping_ = true;
        }
        changed.notify_one();
    };

    std::vector<std::thread> crew;
    const size_t workers = std::min<size_t>(Workers(), count);
    try {
        for (size_t k = 0; k < workers; k++) crew.emplace_back(body);
    } catch (...) {
        // No more threads to be had: those that started (or this one) do the work.
        if (crew.empty()) body();
    }

    size_t handed = 0;
    int reported = 0;
    auto lastCheck = std::chrono::steady_clock::now() - kCheckEvery;
    while (handed < count && !stopping_) {
        {
            std::unique_lock<std::mutex> hold(lock);
            changed.wait_for(hold, kCheckEvery, [&] {
                return stopping_.load() || finished[handed].load(std::memory_order_acquire);
            });
        }
        while (handed < count && finished[handed].load(std::memory_order_acquire) && !stopping_) {
            if (done) done(handed);
            handed++;
        }
        auto now = std::chrono::steady_clock::now();
        if (now - lastCheck >= kCheckEvery) {
            lastCheck = now;
            if (Check()) break;
        }
        int percent = int(handed * 100 / count);
        if (process && percent != reported) {
            reported = percent;
            if (ReportProgress(module_, process, 4, percent) & LI_STATUS_INTERRUPT)
                stopping_ = true;
        }
    }
    for (std::thread& t : crew) t.join();
    if (failure) std::rethrow_exception(failure);
    if (stopping_) {
        stopped_ = true;
        return LI_STATUS_INTERRUPT;
    }
    if (process && (ReportProgress(module_, process, 8, 100) & LI_STATUS_INTERRUPT)) {
        stopping_ = true;
        stopped_ = true;
        return LI_STATUS_INTERRUPT;
    }
    return LI_STATUS_OK;
}

}  // namespace lads
