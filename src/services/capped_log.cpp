/*
 * Appends lines to a file and counts its bytes, starting from the size found on disk, so that the
 * cap also holds across runs.
 */
#include "services/capped_log.h"

namespace services {

CappedLog::CappedLog(host::Path file, std::size_t max_bytes)
    : file_(std::move(file)), max_bytes_(max_bytes) {
    std::error_code missing;
    const auto size = std::filesystem::file_size(file_, missing);
    if (!missing) bytes_ = static_cast<std::size_t>(size);
}

void CappedLog::add(std::string_view line) {
    // One byte is kept for the newline, so even the longest line fits an empty file: with a cap of
    // 10, a line is cut to 9.
    const std::string text = std::string(line.substr(0, max_bytes_ - 1)) + '\n';
    if (bytes_ + text.size() > max_bytes_) {
        std::error_code error;
        std::filesystem::rename(file_, file_.string() + ".old", error);
        if (error) std::filesystem::remove(file_, error);
        bytes_ = 0;
    }
    if (host::append_file(file_, text)) bytes_ += text.size();
}

}  // namespace services
