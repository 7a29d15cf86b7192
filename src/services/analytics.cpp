/*
 * Writes each event to the capped log, then queues it for posting, one request at a time. A
 * finished post starts the next whatever its answer was, so an event whose post failed is not sent
 * again.
 */
#include "services/analytics.h"

#include <nlohmann/json.hpp>

namespace services {
namespace {

constexpr std::size_t max_log_bytes = 256 << 10;
constexpr std::size_t max_answer_bytes = 4 << 10;
constexpr std::size_t most_waiting = 256;

}  // namespace

std::string json_quoted(const std::string& text) {
    // Bytes that are not valid UTF-8 become U+FFFD here; the library's default handler would
    // throw.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Analytics::Analytics(host::Host& host, std::string url)
    : host_(host), url_(std::move(url)), log_(host.saves / "analytics.log", max_log_bytes) {}

void Analytics::report(const std::string& name, const std::string& parameters) {
    const std::string event = "{\"name\":" + json_quoted(name) +
                              (parameters.empty() ? "" : ",\"parameters\":" + parameters) + "}";
    log_.add(event);
    // An event turned away here is still in the log, but is not posted later.
    if (url_.empty() || !host_.device->online() || waiting_.size() >= most_waiting) return;
    waiting_.push_back(event);
    if (!posting_) post_next();
}

void Analytics::post_next() {
    // Without this reset the ticket would outlive the last post, and report() would never start
    // another.
    posting_.reset();
    if (waiting_.empty()) return;
    posting_ = host_.network->fetch(
        {.url = url_, .max_bytes = max_answer_bytes, .body = std::move(waiting_.front())},
        [this](const auto&) { post_next(); });
    waiting_.pop_front();
}

}  // namespace services
