#pragma once

#include <string_view>

#include "host/files.h"

namespace services {

/// A text file of lines that never grows beyond its cap: a full one becomes NAME.old, replacing
/// the one before.
class CappedLog {
public:
    CappedLog(host::Path file, std::size_t max_bytes);

    void add(std::string_view line);

private:
    host::Path file_;
    std::size_t max_bytes_;
    std::size_t bytes_ = 0;
};

}  // namespace services
