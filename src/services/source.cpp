/*
 * Checks names, codes and addresses, reads flat JSON objects into Values, and fetches files that
 * lie under one base address. A fetch takes the same path through the network layer with or
 * without a connection, so callers handle failure only in their callback.
 */
#include "services/source.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace services {
namespace {

bool is_lowercase(char c) {
    return c >= 'a' && c <= 'z';
}

}  // namespace

bool is_plain_name(std::string_view name) {
    const auto allowed = [](char c) {
        return is_lowercase(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    };
    // No leading dot means that "." and ".." are refused, and a slash is not an allowed character,
    // so a name stays one step of a path.
    return !name.empty() && name.size() <= 80 && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), allowed);
}

bool is_language_code(std::string_view code) {
    return (code.size() == 2 || code.size() == 3) &&
           std::all_of(code.begin(), code.end(), is_lowercase);
}

bool is_web_address(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

std::optional<Values> parse_values(const std::string& json) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends in the return below.
    const auto object = nlohmann::json::parse(json, nullptr, false);
    if (!object.is_object()) return std::nullopt;
    Values values;
    for (const auto& [key, value] : object.items()) {
        // Values of other kinds are left out without failing the rest: {"a":1,"b":[2]} keeps only
        // a.
        if (value.is_number()) values.entries[key] = value.get<double>();
        if (value.is_string()) values.entries[key] = value.get<std::string>();
    }
    return values;
}

Source::Source(host::Host& host, std::string base_url)
    : host_(host), base_url_(std::move(base_url)) {
    // fetch() joins base and path with nothing between them, so the slash has to be here.
    if (!base_url_.ends_with('/')) base_url_ += '/';
}

host::Network::Ticket Source::fetch(const std::string& path, std::size_t max_bytes,
                                    host::Network::Done done, std::size_t sharing,
                                    std::function<void(std::size_t)> progress) {
    // An empty address fails the way any other does: from the frame loop.
    const std::string url = host_.device->online() ? base_url_ + path : "";
    return host_.network->fetch(
        {.url = url, .max_bytes = max_bytes, .sharing = sharing, .progress = std::move(progress)},
        std::move(done));
}

}  // namespace services
