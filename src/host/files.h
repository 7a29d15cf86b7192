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

/// The whole file; nothing when it is not a readable regular file or is larger than `max_bytes`,
/// the most that the reader can need, so that a larger file is refused unread. Something else in
/// its place, such as a pipe, is refused at once, never waited on.
std::optional<std::string> read_file(const Path& path, std::size_t max_bytes);

// None of the writes follows a link that stands in the file's place, waits for the reader of a
// pipe, or writes into a file that has a second name elsewhere: whatever stands there but a
// folder is replaced by the file, and what it pointed to or shared is left as it was.

/// What a replacing write does with a folder that stands at the file's own name.
enum class FolderInPlace {
    /// It stays, and the write fails.
    stays,
    /// It is moved aside, with all that it holds, to the first free one of `NAME.aside`,
    /// `NAME.aside-2`, `NAME.aside-3` and so on, and the file takes its place.
    moves_aside,
};

/// Writes beside the file, syncs and renames, so that a kill or a full disk leaves the old file
/// whole. The folder must exist. A folder in the place of the temporary does not stop it: another
/// name is taken, `NAME.new-` and 16 hex digits. Such temporaries that an earlier write of the
/// file left behind when it was cut short are cleared first.
[[nodiscard]] bool replace_file(const Path& path, std::string_view bytes,
                                FolderInPlace folder = FolderInPlace::stays);

/// Clears what replacing writes of the file that a kill cut short left under names of their own,
/// `NAME.new-` and 16 hex digits beside it: regular files of this account with no other name.
void clear_cut_short(const Path& path);

/// A plain write, for files that are checked before anything relies on them.
[[nodiscard]] bool write_file(const Path& path, std::string_view bytes);

[[nodiscard]] bool append_file(const Path& path, std::string_view bytes);

/// A folder held open from the moment it is had, so that what is read from it, written into it
/// or moved into place is that very folder, whatever comes to stand at its name meanwhile. Its
/// files are named by plain names, and no link is followed in it.
class Folder {
public:
    /// The folder at `path`, made with those that hold it when it is missing; anything but a
    /// folder at its own name, such as a link or a file, is replaced.
    static std::optional<Folder> make(const Path& path);
    /// The folder `name` in this one, made when it is missing; anything else in its place, such as
    /// a link or a file, is replaced.
    [[nodiscard]] std::optional<Folder> subfolder(const std::string& name) const;

    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    ~Folder();

    /// As `read_file` does, one of this folder's regular files.
    [[nodiscard]] std::optional<std::string> read(const std::string& name,
                                                  std::size_t max_bytes) const;
    /// As `write_file` and `replace_file` do, in this folder.
    [[nodiscard]] bool write(const std::string& name, std::string_view bytes) const;
    [[nodiscard]] bool replace(const std::string& name, std::string_view bytes) const;
    /// Removes a file, a link or an empty folder of this folder; true when nothing is left of it.
    [[nodiscard]] bool remove(const std::string& name) const;
    /// Removes an entry of this folder and, when it is a folder, all that it holds. No link is
    /// followed, so nothing outside this folder goes with it.
    [[nodiscard]] bool remove_all(const std::string& name) const;
    /// Renames an entry of this folder, in the place of whatever stands at `to` but a folder with
    /// something in it.
    [[nodiscard]] bool rename(const std::string& from, const std::string& to) const;
    /// Gives this folder the name `to` in the folder that held it when it was had, only while its
    /// name there still is this very folder.
    [[nodiscard]] bool move_to(const std::string& to);

private:
    Folder(int own, int parent, std::string name);
    static std::optional<Folder> make_in(int parent, std::string name);

    int own_ = -1;
    int parent_ = -1;
    std::string name_;
};

}  // namespace host
