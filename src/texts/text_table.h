#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbit {

/// The interface texts by key, in one of 19 languages. Any other language code gets English.
class TextTable {
public:
    /// Builds both lists.
    void qel_loc_text(std::string_view language);
    /// Replaces the texts and leaves the keys alone.
    void qel_change_loc(std::string_view language);
    /// A key that is not in the table comes back as it is.
    [[nodiscard]] std::string qel_get_loc_text(std::string_view key) const;

    std::vector<std::string_view> loc_key;
    std::vector<std::string_view> loc_val;
};

}  // namespace orbit
