#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace host {

struct Request {
    /// `http`, `https` or `file`; a redirect never leads to `file`.
    std::string url;
    /// A longer answer is a failure.
    std::size_t max_bytes = 0;
    /// Posted as JSON when present.
    std::optional<std::string> body = {};
};

/// A transfer fails when no byte has come or gone for so long. A slow line that keeps moving is
/// never cut off: the size bound of the request limits what a server can make it take.
inline constexpr std::chrono::milliseconds stall_limit = std::chrono::seconds(20);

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
