#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// A number as the game writes it: whole numbers bare, others with up to two decimals.
std::string to_text(double number);

/// Numbers and texts by key: a saved map's content, or the answer of a service.
class Values {
public:
    using Value = std::variant<double, std::string>;
    using Map = std::map<std::string, Value, std::less<>>;

    Values() = default;
    Values(std::initializer_list<Map::value_type> entries) : entries(entries) {}

    /// Nothing when the key is missing or holds the other kind.
    [[nodiscard]] std::optional<double> number(std::string_view key) const {
        return find<double>(key);
    }
    [[nodiscard]] std::optional<std::string> text(std::string_view key) const {
        return find<std::string>(key);
    }

    Map entries;

private:
    template <class T>
    [[nodiscard]] std::optional<T> find(std::string_view key) const {
        const auto entry = entries.find(key);
        const T* value = entry == entries.end() ? nullptr : std::get_if<T>(&entry->second);
        return value ? std::optional(*value) : std::nullopt;
    }
};

}  // namespace engine
