#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/files.h"

namespace orbit {

/// A web server on loopback that serves a folder, and misbehaves when it is told to.
class HttpServer {
public:
    enum class Fault {
        none,
        /// Answers 500, with the right body.
        error,
        /// Answers 503, as a server does that is busy for now.
        unavailable,
        /// Says nothing until the fault is changed, and then goes on as that says.
        slow,
        /// Answers with bytes that are not HTTP.
        garbage,
        /// Sends a body without an end.
        too_much,
        /// Hangs up halfway through the body.
        cut,
        /// Sends half of the body, and then nothing until the fault is changed.
        stall,
        /// Sends the body steadily, at the rate given to `trickle`.
        trickle,
        /// Sends the body a byte at a time, each after the pause given to `drip`.
        drip,
        /// As `drip`, without saying how long the body is.
        drip_unannounced,
        /// Changes one byte in the middle of the body.
        corrupt,
        /// Redirects to the same file's `file://` address.
        redirect_to_file,
    };
    struct Request {
        std::string method;
        /// The path and the query, without the leading "/".
        std::string target;
        std::string body;
    };

    /// Where no server listens.
    static constexpr const char* down = "http://127.0.0.1:1";

    explicit HttpServer(host::Path folder);
    ~HttpServer();

    [[nodiscard]] std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    /// For the paths that start so, in the place of any earlier fault; the first `after` requests
    /// for them are still answered as usual.
    void fail(Fault fault, std::string prefix = "", std::size_t after = 0);
    /// Sends the answers for the paths that start so at that rate, in pieces 100 times a second:
    /// each answer at that rate, or all of them together when the rate is `shared`, as on a
    /// slow line.
    void trickle(std::size_t bytes_a_second, std::string prefix = "", bool shared = false);
    /// Sends the answers for the paths that start so a byte at a time, with the length of the
    /// body announced or not.
    void drip(std::chrono::milliseconds pause, bool announced, std::string prefix = "");
    /// Serves these bytes in the place of the folder's file.
    void serve(const std::string& path, std::string bytes);
    /// In the order of their arrival.
    [[nodiscard]] std::vector<Request> requests() const;

private:
    void converse(int socket);
    /// Waits until the shared line may carry a piece of that size.
    void take_turn(std::size_t bytes);

    host::Path folder_;
    int listener_;
    int port_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Fault fault_ = Fault::none;
    std::string faulty_prefix_;
    std::size_t healthy_answers_ = 0;
    std::size_t answered_ = 0;
    std::size_t bytes_a_second_ = 0;
    bool shared_rate_ = false;
    std::chrono::steady_clock::time_point line_free_;
    std::chrono::milliseconds drip_pause_{};
    std::map<std::string, std::string> replaced_;
    std::vector<Request> requests_;
    std::vector<int> sockets_;
    std::vector<std::thread> conversations_;
    std::thread accepting_;
};

/// Runs `frame` until the condition holds, giving a server real time to answer; throws after a
/// minute. How many frames that takes depends on the machine.
void wait_for(const std::function<bool()>& done, const std::function<void()>& frame);

}  // namespace orbit
