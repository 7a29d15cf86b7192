#pragma once

#include <string>
#include <string_view>

#include "frame/basics.h"

namespace orbit {

/// Numbers and texts that outlast the run, in one file of the storage area. The file is not plain
/// text and carries a checksum. A key that is missing or of the wrong kind reads as its default.
class SavedMap {
public:
    SavedMap(std::string file_name, Values defaults)
        : file_name_(std::move(file_name)), defaults_(defaults), values_(std::move(defaults)) {}

    /// False when the file is missing or damaged; the map then holds its defaults.
    bool load();
    /// Replaces the file in one step. A failure is logged and leaves the old file whole.
    void save() const;

    [[nodiscard]] double number(std::string_view key) const;
    /// A number counts as set when it is above 0.5.
    [[nodiscard]] bool flag(std::string_view key) const { return number(key) > 0.5; }
    [[nodiscard]] std::string text(std::string_view key) const;

    /// In memory, until the next save.
    void set(const std::string& key, double number) { values_.entries[key] = number; }
    void set(const std::string& key, const std::string& text) { values_.entries[key] = text; }
    /// Sets and saves.
    void store(const std::string& key, double number);
    /// For once-only flags: if it is set, clears and saves it and answers true.
    bool take(const std::string& key);

private:
    std::string file_name_;
    Values defaults_;
    Values values_;
};

/// A saved map's file content, and back; nothing for damaged bytes.
std::string seal(const Values& values);
std::optional<Values> unseal(std::string_view bytes);

}  // namespace orbit
