#include <utility>

#include "host/web/web.h"

namespace host::web {
namespace {

using emscripten::val;

class Transfer {
public:
    Transfer(const Request& request, Network::Done done)
        : transfer_(page("network").call<val>(
              "transfer", request.url, request.max_bytes, double(stall_limit.count()),
              double(deadline(request).count()), request.body ? val(*request.body) : val::null())),
          done_(std::move(done)) {}
    ~Transfer() { transfer_.call<void>("cancel"); }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    /// Gives the answer if it has come; false while it has not.
    bool answer() {
        if (!transfer_["finished"].as<bool>()) return false;
        const val body = transfer_["body"];
        done_(body.isNull() ? std::nullopt : std::optional(body.as<std::string>()));
        return true;
    }

private:
    val transfer_;
    Network::Done done_;
};

class FetchNetwork final : public Network {
public:
    Ticket fetch(Request request, Done done) override {
        const auto transfer = std::make_shared<Transfer>(request, std::move(done));
        running_.push_back(transfer);
        return transfer;
    }

    void poll() override {
        // An answer may start transfers and drop others.
        for (const std::weak_ptr<Transfer>& ticket : std::exchange(running_, {})) {
            const auto transfer = ticket.lock();
            if (transfer && !transfer->answer()) running_.push_back(ticket);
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
