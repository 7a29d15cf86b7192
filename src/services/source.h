#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/values.h"
#include "host/host.h"

namespace services {

using engine::Values;

/// Hands an answer to the frame loop.
using Reply = std::function<void(Values)>;

/// Whether a name from outside is safe as one step of a path or address: lowercase letters,
/// digits, "_", "-" and inner dots.
bool is_plain_name(std::string_view name);

/// Whether it is two or three lowercase letters.
bool is_language_code(std::string_view code);

/// Whether it starts with "http://" or "https://".
bool is_web_address(std::string_view url);

/// The numbers and texts of a flat JSON object; nothing for anything else.
std::optional<Values> parse_values(const std::string& json);

/// The folder of static files that the services read, on the web or on the device.
class Source {
public:
    Source(host::Host& host, std::string base_url);

    /// `path` lies under the base. Without a network every fetch fails, in a later frame.
    /// `sharing` counts the fetches like it that run beside it; `progress`, when given, is told
    /// how many bytes of the answer have come, as they come.
    [[nodiscard]] host::Network::Ticket fetch(const std::string& path, std::size_t max_bytes,
                                              host::Network::Done done, std::size_t sharing = 1,
                                              std::function<void(std::size_t)> progress = {});

    [[nodiscard]] bool is_on_the_web() const { return is_web_address(base_url_); }

private:
    host::Host& host_;
    std::string base_url_;
};

}  // namespace services
