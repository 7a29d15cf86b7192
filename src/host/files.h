#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {

using Path = std::filesystem::path;

/// Returns once an asset that the device is still fetching has arrived, and at once for any other
/// path. Each backend has its own; `read_file` calls it.
void await_file(const Path& path);

/// The whole file; nothing when it is not a readable regular file or is larger than `max_bytes`.
std::optional<std::string> read_file(const Path& path, std::size_t max_bytes = 64 << 20);

// None of the writes follows a link that stands in the file's place: the link is replaced by the
// file, and what it pointed to is left as it was.

/// Writes beside the file, syncs and renames, so that a kill or a full disk leaves the old file
/// whole. The folder must exist.
[[nodiscard]] bool replace_file(const Path& path, std::string_view bytes);

/// A plain write, for files that are checked before anything relies on them.
[[nodiscard]] bool write_file(const Path& path, std::string_view bytes);

[[nodiscard]] bool append_file(const Path& path, std::string_view bytes);

/// Makes the folder and those that hold it, unless they are there; a link that stands in the
/// folder's own place is replaced by the folder, so that what is written into it stays inside.
[[nodiscard]] bool make_folder(const Path& path);

}  // namespace host
