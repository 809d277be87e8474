// Work spread over all cores while the calling thread keeps the program's rules: only it calls the
// program back. Workers take items in order; the calling thread waits, hands finished items on in
// their order (rows to the sink), reports progress and checks for a stop request (the drivers'
// interrupt check and the progress callback), which ends the work within a few milliseconds.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "libs/lads/lads.h"

namespace lads {

class Crew {
public:
    explicit Crew(uint32_t module);

    // Runs work(i) for every i below count on the workers. done(i), when given, runs on the
    // calling thread for each item in order, as soon as it and all before it are finished.
    // Progress of `process` goes from start to end as items finish. Answers LI_STATUS_INTERRUPT
    // when stopped (the rest of the items are not run, nor handed on). Process 0 reports nothing.
    LtStatus Run(uint32_t process, size_t count, const std::function<void(size_t)>& work,
                 const std::function<void(size_t)>& done = nullptr);

    // For long items: whether the work should end early (set once a stop was asked for).
    bool Stopping() const { return stopping_.load(std::memory_order_relaxed); }
    bool Stopped() const { return stopped_; }

    // The calling thread's own check between steps of its own.
    LtStatus Check();

    static unsigned Workers();

    // Ends the workers kept between runs (the kit's end calls it): none outlives the kit.
    static void ReleaseWorkers();

private:
    uint32_t module_;
    std::atomic<bool> stopping_ {false};
    bool stopped_ = false;
};

}  // namespace lads
