#include "libs/lads/render/crew.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "libs/lads/render/frame.h"

namespace lads {
namespace {

// How often the calling thread looks for a stop request while the workers run.
constexpr auto kCheckEvery = std::chrono::milliseconds(8);

// Workers kept from run to run: a thread started anew for every run costs more than a frame of
// the preview's work. One run at a time uses them; a run meanwhile (from another thread, or
// from inside a worker) starts threads of its own as before.
class Pool {
public:
    // Runs job on up to n kept workers; false when the pool is in use or has no thread.
    bool Start(size_t n, const std::function<void()>* job)
    {
        if (tWorker || busy_.exchange(true)) return false;
        std::unique_lock<std::mutex> hold(lock_);
        try {
            while (threads_.size() < n) threads_.emplace_back([this] { Work(); });
        } catch (...) {
            // As many as could be had.
        }
        if (threads_.empty()) {
            busy_ = false;
            return false;
        }
        job_ = job;
        pending_ = std::min(n, threads_.size());
        wake_.notify_all();
        return true;
    }

    // Until every worker of the job has left it.
    void Wait()
    {
        std::unique_lock<std::mutex> hold(lock_);
        idle_.wait(hold, [this] { return pending_ == 0 && running_ == 0; });
        job_ = nullptr;
        busy_ = false;
    }

    void Release()
    {
        std::vector<std::thread> ending;
        {
            std::unique_lock<std::mutex> hold(lock_);
            idle_.wait(hold, [this] { return pending_ == 0 && running_ == 0; });
            stop_ = true;
            ending.swap(threads_);
        }
        wake_.notify_all();
        for (std::thread& t : ending) t.join();
        std::lock_guard<std::mutex> hold(lock_);
        stop_ = false;
    }

private:
    void Work()
    {
        tWorker = true;
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            wake_.wait(hold, [this] { return stop_ || pending_ > 0; });
            if (stop_) return;
            pending_--;
            running_++;
            const std::function<void()>* job = job_;
            hold.unlock();
            (*job)();
            hold.lock();
            running_--;
            if (pending_ == 0 && running_ == 0) idle_.notify_all();
        }
    }

    static thread_local bool tWorker;
    std::atomic<bool> busy_ {false};
    std::mutex lock_;
    std::condition_variable wake_, idle_;
    std::vector<std::thread> threads_;
    const std::function<void()>* job_ = nullptr;
    size_t pending_ = 0, running_ = 0;
    bool stop_ = false;
};

thread_local bool Pool::tWorker = false;

// Never destroyed: at the library's unload no thread may be joined (the kit's end released
// them already).
Pool& KeptWorkers()
{
    static Pool* pool = new Pool;
    return *pool;
}

// The pool's job for one run, given back on every way out.
class Hired {
public:
    Hired(size_t n, const std::function<void()>* job) : on_(KeptWorkers().Start(n, job)) { }
    ~Hired() { Finish(); }
    Hired(const Hired&) = delete;
    Hired& operator=(const Hired&) = delete;
    bool On() const { return on_; }
    // Until the workers are done with the job.
    void Finish()
    {
        if (on_) KeptWorkers().Wait();
        on_ = false;
    }

private:
    bool on_;
};

}  // namespace

void Crew::ReleaseWorkers() { KeptWorkers().Release(); }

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

    const std::function<void()> job = body;
    const size_t workers = std::min<size_t>(Workers(), count);
    std::vector<std::thread> crew;
    Hired hired(workers, &job);
    if (!hired.On()) {
        try {
            for (size_t k = 0; k < workers; k++) crew.emplace_back(body);
        } catch (...) {
            // No more threads to be had: those that started (or this one) do the work.
            if (crew.empty()) body();
        }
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
    hired.Finish();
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
