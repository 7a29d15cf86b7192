/*
 * Runs queued jobs on threads that sleep until work or shutdown wakes them. One mutex guards the
 * queue and the stop flag, but jobs run outside it, so a long one does not block the queue.
 */
#include "engine/workers.h"

#include <algorithm>

namespace engine {

int Workers::spare_threads(int most) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)most;
    return 0;
#else
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // The core count may be reported as 0, and the clamp turns -1 into no threads.
    return std::clamp(cores - 1, 0, most);
#endif
}

Workers::Workers(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { serve(); });
}

Workers::~Workers() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, so that no thread misses it between its check and its sleep.
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void Workers::give(std::function<void()> job) {
    if (threads_.empty()) return job();
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void Workers::serve() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace engine
