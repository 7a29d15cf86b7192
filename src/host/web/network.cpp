#include <chrono>
#include <utility>

#include "host/web/web.h"

namespace host::web {
namespace {

using emscripten::val;
using Clock = std::chrono::steady_clock;

class Transfer {
public:
    Transfer(const Request& request, Network::Done done)
        : transfer_(page("network").call<val>(
              "transfer", request.url, request.max_bytes, double(stall_limit.count()),
              double(deadline(request).count()), request.body ? val(*request.body) : val::null())),
          max_bytes_(request.max_bytes),
          sharing_(request.sharing),
          progress_(request.progress),
          done_(std::move(done)) {}
    ~Transfer() { transfer_.call<void>("cancel"); }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    /// Tells the request how much of the body has come, when that has grown.
    void report() {
        if (!progress_) return;
        const auto size = std::size_t(transfer_["size"].as<double>());
        if (size <= reported_) return;
        reported_ = size;
        progress_(size);
    }

    /// Gives the answer if it has come; false while it has not.
    bool answer() {
        if (!transfer_["finished"].as<bool>()) return false;
        const val body = transfer_["body"];
        done_(body.isNull() ? std::nullopt : std::optional(body.as<std::string>()));
        return true;
    }

    /// Cancels the transfer once it has run past the deadline that the length of its answer
    /// gives; the page counts that length in the bytes on the line, which a compressed answer
    /// may hold fewer of than its body.
    void watch(Clock::time_point now) {
        const auto announced = transfer_["announced"].as<double>();
        if (announced < 0 || cancelled_) return;
        const Request bounded{.max_bytes = std::size_t(std::min(announced, double(max_bytes_))),
                              .sharing = sharing_};
        if (now - started_ < deadline(bounded)) return;
        transfer_.call<void>("cancel");
        cancelled_ = true;
    }

private:
    val transfer_;
    std::size_t max_bytes_;
    std::size_t sharing_;
    std::function<void(std::size_t)> progress_;
    Network::Done done_;
    Clock::time_point started_ = Clock::now();
    std::size_t reported_ = 0;
    bool cancelled_ = false;
};

class FetchNetwork final : public Network {
public:
    Ticket fetch(Request request, Done done) override {
        const auto transfer = std::make_shared<Transfer>(request, std::move(done));
        running_.push_back(transfer);
        return transfer;
    }

    void poll() override {
        // An answer may start transfers and drop others, and so may a report of progress, which
        // comes first, so that a transfer's last bytes are counted before it ends.
        const Clock::time_point now = Clock::now();
        for (const std::weak_ptr<Transfer>& ticket : std::exchange(running_, {})) {
            if (const auto transfer = ticket.lock()) transfer->report();
            const auto transfer = ticket.lock();
            if (!transfer || transfer->answer()) continue;
            transfer->watch(now);
            running_.push_back(ticket);
        }
    }

private:
    std::vector<std::weak_ptr<Transfer>> running_;
};

}  // namespace

std::unique_ptr<Network> make_network() {
    return std::make_unique<FetchNetwork>();
}

}  // namespace host::web
