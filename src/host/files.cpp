#include "host/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace host {
namespace {

enum class Sync { no, yes };

bool write_all(const Path& path, std::string_view bytes, int mode, Sync sync) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | mode, 0644);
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
    std::error_code error;
    if (write_all(beside, bytes, O_TRUNC, Sync::yes)) {
        std::filesystem::rename(beside, path, error);
        if (!error) return true;
    }
    std::filesystem::remove(beside, error);
    return false;
}

bool write_file(const Path& path, std::string_view bytes) {
    return write_all(path, bytes, O_TRUNC, Sync::no);
}

bool append_file(const Path& path, std::string_view bytes) {
    return write_all(path, bytes, O_APPEND, Sync::no);
}

}  // namespace host
