#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// Threads that take jobs in the order they were given. Without any (as in a browser, which has
/// none to give), a job is done at once by whoever gives it. A job must touch nothing that the
/// game's own thread uses meanwhile.
class Workers {
public:
    /// As many as the machine can spare beside the game's thread and the renderer, at most `most`.
    static int spare_threads(int most);

    explicit Workers(int threads);
    /// Drops the jobs that no thread has begun, and waits for the ones that have.
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    /// The job's result, or the exception that it threw, comes through the future.
    template <class T>
    std::future<T> start(std::function<T()> job) {
        auto task = std::make_shared<std::packaged_task<T()>>(std::move(job));
        std::future<T> result = task->get_future();
        give([task] { (*task)(); });
        return result;
    }

private:
    void give(std::function<void()> job);
    void serve();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine
