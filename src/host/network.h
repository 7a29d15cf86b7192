#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace host {

struct Request {
    /// `http`, `https` or `file`; a redirect never leads to `file`. At a `file` address anything
    /// but a regular file, such as a pipe, fails at once, as a missing file does.
    std::string url;
    /// A longer answer is a failure.
    std::size_t max_bytes = 0;
    /// How many transfers like it share the line while it runs; its deadline leaves time for
    /// theirs too.
    std::size_t sharing = 1;
    /// Posted as JSON when present.
    std::optional<std::string> body = {};
    /// When present, told from `Network::poll` how many bytes of the answer's body have come so
    /// far, each time that has grown; never after the transfer is answered or dropped.
    std::function<void(std::size_t)> progress = {};
};

/// A transfer fails when no byte has come or gone for so long.
inline constexpr std::chrono::milliseconds stall_limit = std::chrono::seconds(20);

/// The slowest line that still counts as working, in bytes a second: well below what a poor mobile
/// line gives, so that no line a parent would call working is cut off, yet a server that drips a
/// byte now and then cannot keep a child in front of the progress bar for ever.
inline constexpr std::size_t slowest_rate = 1 << 10;

/// How long the whole of a transfer may take: the most that it and those that share the line may
/// get, moved at `rate`, and `stall` beside for a line that is slow to begin. What a request posts
/// is small beside it. Once an answer gives its length, the hosts hold the transfer to the deadline
/// of that length in the place of `max_bytes`.
inline std::chrono::milliseconds deadline(const Request& request,
                                          std::chrono::milliseconds stall = stall_limit,
                                          std::size_t rate = slowest_rate) {
    const std::size_t bytes = request.max_bytes * std::max<std::size_t>(request.sharing, 1);
    return stall + std::chrono::milliseconds(bytes * 1000 / rate);
}

/// Transfers that run beside the frame loop and never block it.
class Network {
public:
    /// Gets the answer's body, or nothing after any failure.
    using Done = std::function<void(std::optional<std::string>)>;
    /// A transfer lives while its ticket is held; dropping the ticket cancels it, unanswered.
    using Ticket = std::shared_ptr<void>;

    virtual ~Network() = default;

    [[nodiscard]] virtual Ticket fetch(Request request, Done done) = 0;
    /// Moves the transfers on. `Done` is only ever called from here.
    virtual void poll() = 0;
};

}  // namespace host
