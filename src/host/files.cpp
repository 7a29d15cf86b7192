#include "host/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace host {
namespace {

enum class Sync { no, yes };

/// Opens for writing without ever following a link at `path`: a link standing in the file's place
/// is removed and the file made anew, so nothing is written outside the folder that holds it.
int open_own(const Path& path, int mode) {
    constexpr int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
    const int file = ::open(path.c_str(), flags | mode, 0644);
    if (file >= 0 || errno != ELOOP || ::unlink(path.c_str()) != 0) return file;
    return ::open(path.c_str(), flags | O_EXCL | mode, 0644);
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

}  // namespace

std::optional<std::string> read_file(const Path& path, std::size_t max_bytes) {
    await_file(path);
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > max_bytes) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::ifstream file(path, std::ios::binary);
    if (!file.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return bytes;
}

bool replace_file(const Path& path, std::string_view bytes) {
    const Path beside = path.string() + ".new";
    // Whatever a stale one is, the new one is this call's own; the rename then puts it in the
    // place of the file, or of a link that stands there, and never writes through either.
    ::unlink(beside.c_str());
    const int file =
        ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    std::error_code error;
    if (write_all(file, bytes, Sync::yes)) {
        std::filesystem::rename(beside, path, error);
        if (!error) return true;
    }
    if (file >= 0) std::filesystem::remove(beside, error);
    return false;
}

bool write_file(const Path& path, std::string_view bytes) {
    return write_all(open_own(path, O_TRUNC), bytes, Sync::no);
}

bool append_file(const Path& path, std::string_view bytes) {
    return write_all(open_own(path, O_APPEND), bytes, Sync::no);
}

bool make_folder(const Path& path) {
    // "a/b/" would name the place that a link at "a/b" leads to.
    const Path folder = path.has_filename() ? path : path.parent_path();
    std::error_code error;
    if (std::filesystem::is_symlink(folder, error)) std::filesystem::remove(folder, error);
    std::filesystem::create_directories(folder, error);
    return !error && !std::filesystem::is_symlink(folder, error) &&
           std::filesystem::is_directory(folder, error);
}

}  // namespace host
