#include "host/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace host {
namespace {

enum class Sync { no, yes };
enum class Mode { truncate, append };

/// Refuses what would lead out of a held folder.
bool is_plain(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool is_own_file(int file) {
    struct stat status {};
    return ::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
}

/// Opens `name` in `folder` for writing. Whatever stands there that is not a file of its own (a
/// link, a pipe or a socket, a file that shares its bytes with another name) is removed and the
/// file made anew, so that nothing is written outside the file's own place and the open never
/// waits. A folder stays, and the open fails. Nothing is cut short before it is known to be ours.
int open_own(int folder, const char* name, Mode mode) {
    const int flags =
        O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (mode == Mode::append ? O_APPEND : 0);
    int file = ::openat(folder, name, flags | O_CREAT, 0644);
    if (file >= 0 && !is_own_file(file)) {
        ::close(file);
        file = -1;
    } else if (file < 0 && errno != ELOOP && errno != ENXIO) {
        return -1;
    }
    if (file < 0) {
        if (::unlinkat(folder, name, 0) != 0) return -1;
        file = ::openat(folder, name, flags | O_CREAT | O_EXCL, 0644);
        if (file < 0) return -1;
    }
    if (mode == Mode::truncate && ::ftruncate(file, 0) != 0) {
        ::close(file);
        return -1;
    }
    return file;
}

bool write_all(int file, std::string_view bytes, Sync sync) {
    if (file < 0) return false;
    while (!bytes.empty()) {
        const auto written = ::write(file, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    const bool whole = bytes.empty() && (sync == Sync::no || ::fsync(file) == 0);
    return ::close(file) == 0 && whole;
}

std::optional<std::string> read_all(int file, std::size_t max_bytes) {
    if (file < 0) return std::nullopt;
    struct stat status {};
    std::optional<std::string> bytes;
    if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uintmax_t>(status.st_size) <= max_bytes) {
        bytes.emplace(static_cast<std::size_t>(status.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes->size()) {
            const auto got = ::read(file, bytes->data() + done, bytes->size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        if (done != bytes->size()) bytes.reset();
    }
    ::close(file);
    return bytes;
}

constexpr std::string_view unusual_mark = ".new-";
constexpr std::size_t unusual_digits = 16;

/// A name for a temporary where the usual one is taken by something that cannot be removed.
std::string unusual_name(const std::string& name) {
    static std::mt19937_64 random{std::random_device{}()};
    char digits[unusual_digits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random()));
    return name + std::string(unusual_mark) + digits;
}

/// Whether `entry` is a name that `unusual_name` gives for `name`.
bool is_unusual_name(std::string_view entry, const std::string& name) {
    const std::size_t head = name.size() + unusual_mark.size();
    const auto is_digit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    return entry.size() == head + unusual_digits && entry.substr(0, name.size()) == name &&
           entry.substr(name.size(), unusual_mark.size()) == unusual_mark &&
           std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(head), entry.end(), is_digit);
}

/// Removes the temporaries that writes of `name` that were cut short left under unusual names:
/// only regular files of this account with no other name, as the game makes them.
void clear_unusual_temporaries(int folder, const std::string& name) {
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    DIR* const entries = ::fdopendir(listed);
    if (!entries) {
        ::close(listed);
        return;
    }
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(entries)) {
        if (is_unusual_name(entry->d_name, name)) leftovers.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    for (const std::string& leftover : leftovers) {
        struct stat status {};
        if (::fstatat(folder, leftover.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == ::geteuid()) {
            ::unlinkat(folder, leftover.c_str(), 0);
        }
    }
}

/// Renames within `folder` only where nothing stands at `to`; fails with EEXIST where it does.
bool rename_to_free(int folder, const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE) && !defined(__EMSCRIPTEN__)
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    struct stat status {};
    if (::fstatat(folder, to.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && ::renameat(folder, from.c_str(), folder, to.c_str()) == 0;
}

/// Moves the folder at `name`, with all that it holds, to the first free name beside it. Nothing
/// that stands at those names is replaced.
bool move_aside(int folder, const std::string& name) {
    constexpr int tries = 100;
    for (int count = 1; count <= tries; ++count) {
        const std::string aside =
            name + ".aside" + (count == 1 ? std::string() : "-" + std::to_string(count));
        if (rename_to_free(folder, name, aside)) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

bool replace_in(int folder, const std::string& name, std::string_view bytes,
                FolderInPlace in_place) {
    constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    constexpr int tries = 8;
    clear_unusual_temporaries(folder, name);
    // Whatever a stale one is, the new one is this call's own, made where nothing stood; the
    // rename then puts it in the place of the file, or of whatever stands there, and never
    // writes through it. A folder at the usual name is left alone and another name used.
    std::string beside = name + ".new";
    ::unlinkat(folder, beside.c_str(), 0);
    int file = ::openat(folder, beside.c_str(), flags, 0644);
    for (int attempt = 0; file < 0 && errno == EEXIST && attempt < tries; ++attempt) {
        beside = unusual_name(name);
        file = ::openat(folder, beside.c_str(), flags, 0644);
    }
    if (!write_all(file, bytes, Sync::yes)) {
        if (file >= 0) ::unlinkat(folder, beside.c_str(), 0);
        return false;
    }
    const auto put_in_place = [&] {
        return ::renameat(folder, beside.c_str(), folder, name.c_str()) == 0;
    };
    if (put_in_place() || (errno == EISDIR && in_place == FolderInPlace::moves_aside &&
                           move_aside(folder, name) && put_in_place())) {
        return true;
    }
    ::unlinkat(folder, beside.c_str(), 0);
    return false;
}

int open_folder(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

/// Removes `name` in `folder` and, when it is a folder, all that it holds, following no link.
bool remove_all_in(int folder, const char* name) {
    if (::unlinkat(folder, name, 0) == 0 || errno == ENOENT) return true;
    const int own = open_folder(folder, name);
    if (own < 0) return false;
    DIR* const entries = ::fdopendir(own);
    if (!entries) {
        ::close(own);
        return false;
    }
    bool emptied = true;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view entry_name = entry->d_name;
        if (entry_name == "." || entry_name == "..") continue;
        emptied = remove_all_in(own, entry->d_name) && emptied;
    }
    ::closedir(entries);
    return emptied && ::unlinkat(folder, name, AT_REMOVEDIR) == 0;
}

}  // namespace

std::optional<std::string> read_file(const Path& path, std::size_t max_bytes) {
    await_file(path);
    return read_all(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK), max_bytes);
}

bool replace_file(const Path& path, std::string_view bytes, FolderInPlace folder) {
    const Path holder = path.has_parent_path() ? path.parent_path() : Path(".");
    const int held = ::open(holder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (held < 0) return false;
    const bool replaced = replace_in(held, path.filename().string(), bytes, folder);
    ::close(held);
    return replaced;
}

void clear_cut_short(const Path& path) {
    const Path holder = path.has_parent_path() ? path.parent_path() : Path(".");
    const int held = ::open(holder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (held < 0) return;
    clear_unusual_temporaries(held, path.filename().string());
    ::close(held);
}

bool write_file(const Path& path, std::string_view bytes) {
    return write_all(open_own(AT_FDCWD, path.c_str(), Mode::truncate), bytes, Sync::no);
}

bool append_file(const Path& path, std::string_view bytes) {
    return write_all(open_own(AT_FDCWD, path.c_str(), Mode::append), bytes, Sync::no);
}

Folder::Folder(int own, int parent, std::string name)
    : own_(own), parent_(parent), name_(std::move(name)) {}

Folder::Folder(Folder&& other) noexcept
    : own_(std::exchange(other.own_, -1)),
      parent_(std::exchange(other.parent_, -1)),
      name_(std::move(other.name_)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
    // What was held here is let go of with `other`.
    std::swap(own_, other.own_);
    std::swap(parent_, other.parent_);
    std::swap(name_, other.name_);
    return *this;
}

Folder::~Folder() {
    if (own_ >= 0) ::close(own_);
    if (parent_ >= 0) ::close(parent_);
}

std::optional<Folder> Folder::make(const Path& path) {
    // "a/b/" would name the place that a link at "a/b" leads to.
    const Path folder = path.has_filename() ? path : path.parent_path();
    const Path holder = folder.has_parent_path() ? folder.parent_path() : Path(".");
    std::error_code error;
    std::filesystem::create_directories(holder, error);
    const int parent = ::open(holder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return std::nullopt;
    return make_in(parent, folder.filename().string());
}

std::optional<Folder> Folder::subfolder(const std::string& name) const {
    if (!is_plain(name)) return std::nullopt;
    const int parent = ::dup(own_);
    if (parent < 0) return std::nullopt;
    ::fcntl(parent, F_SETFD, FD_CLOEXEC);
    return make_in(parent, name);
}

/// Takes `parent` over, and closes it when the folder cannot be had.
std::optional<Folder> Folder::make_in(int parent, std::string name) {
    const char* const place = name.c_str();
    // Whatever stands in the folder's place but a folder, such as a link or a file, is replaced.
    if (::mkdirat(parent, place, 0755) != 0 && errno == EEXIST) {
        struct stat status {};
        if (::fstatat(parent, place, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISDIR(status.st_mode) && ::unlinkat(parent, place, 0) == 0) {
            ::mkdirat(parent, place, 0755);
        }
    }
    const int own = open_folder(parent, place);
    if (own < 0) {
        ::close(parent);
        return std::nullopt;
    }
    return Folder(own, parent, std::move(name));
}

std::optional<std::string> Folder::read(const std::string& name, std::size_t max_bytes) const {
    if (!is_plain(name)) return std::nullopt;
    return read_all(::openat(own_, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW),
                    max_bytes);
}

bool Folder::write(const std::string& name, std::string_view bytes) const {
    return is_plain(name) &&
           write_all(open_own(own_, name.c_str(), Mode::truncate), bytes, Sync::no);
}

bool Folder::replace(const std::string& name, std::string_view bytes) const {
    return is_plain(name) && replace_in(own_, name, bytes, FolderInPlace::stays);
}

bool Folder::remove(const std::string& name) const {
    if (!is_plain(name)) return false;
    return ::unlinkat(own_, name.c_str(), 0) == 0 ||
           ::unlinkat(own_, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

bool Folder::remove_all(const std::string& name) const {
    return is_plain(name) && remove_all_in(own_, name.c_str());
}

bool Folder::rename(const std::string& from, const std::string& to) const {
    return is_plain(from) && is_plain(to) && ::renameat(own_, from.c_str(), own_, to.c_str()) == 0;
}

bool Folder::move_to(const std::string& to) {
    struct stat named {
    }, held{};
    if (!is_plain(to) || ::fstatat(parent_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        ::fstat(own_, &held) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino ||
        ::renameat(parent_, name_.c_str(), parent_, to.c_str()) != 0) {
        return false;
    }
    name_ = to;
    return true;
}

}  // namespace host
