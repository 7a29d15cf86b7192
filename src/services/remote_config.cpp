/*
 * Fetches two small JSON files through Source and answers through `reply_` once they have come.
 * Fetched values are kept apart from the declared defaults, so a lookup works before, during and
 * after the fetch. Both the defaults and the version numbers are taken apart by str_split().
 */
#include "services/remote_config.h"

#include <cstdlib>

namespace services {
namespace {

constexpr std::size_t max_file_bytes = 16 << 10;

}  // namespace

void RemoteConfig::initialise(const std::string& defaults) {
    const std::vector<std::string> parts = str_split(defaults, ';');
    // "a;1;b;2" gives a = 1 and b = 2. A last key without a value, or the empty piece after a
    // closing semicolon, has no partner and is skipped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        defaults_.entries[parts[i]] = std::strtod(parts[i + 1].c_str(), nullptr);
    }
    fetching_ = source_.fetch("config.json", max_file_bytes, [this](const auto& body) {
        const std::optional<Values> values = body ? parse_values(*body) : std::nullopt;
        if (values) fetched_ = *values;
        reply_({{"id", "remote_config"}, {"fetch", values ? 1.0 : 0.0}});
    });
}

double RemoteConfig::number(const std::string& key) const {
    return fetched_.number(key).value_or(defaults_.number(key).value_or(0));
}

void Updates::check(std::string running_version) {
    // The callback holds its own copy of `running_version`, as it runs after check() has returned.
    // A failed fetch or a missing version gives no answer.
    fetching_ = source_.fetch("update.json", max_file_bytes, [=, this](const auto& body) {
        const auto latest = parse_values(body.value_or("")).value_or(Values()).text("version");
        if (latest && !is_newer_version(*latest, running_version)) {
            reply_({{"id", "Update"}, {"event", "Last_ver"}});
        }
    });
}

std::vector<std::string> str_split(std::string_view text, char separator) {
    std::vector<std::string> pieces(1);
    for (const char c : text) {
        if (c == separator) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

bool is_newer_version(std::string_view version, std::string_view than) {
    // Trailing zeros are dropped, so 1.2.0 equals 1.2. The lists then compare as numbers: {1, 10}
    // is above {1, 9}, where plain text would order them the other way.
    const auto numbers = [](std::string_view text) {
        std::vector<unsigned long> parts;
        for (const std::string& part : str_split(text, '.')) {
            parts.push_back(std::strtoul(part.c_str(), nullptr, 10));
        }
        while (!parts.empty() && parts.back() == 0) parts.pop_back();
        return parts;
    };
    return numbers(version) > numbers(than);
}

}  // namespace services
