#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "host/files.h"

namespace orbit {

/// A named pipe put where the game keeps a file, with its reading end held open and emptied as
/// bytes arrive, so that a game that writes into it is neither held up nor unnoticed.
class PlantedPipe {
public:
    explicit PlantedPipe(const host::Path& path);
    ~PlantedPipe();
    PlantedPipe(const PlantedPipe&) = delete;
    PlantedPipe& operator=(const PlantedPipe&) = delete;

    /// What has been written into the pipe so far.
    [[nodiscard]] std::size_t bytes_written() const { return bytes_; }

private:
    int reader_;
    std::atomic<bool> stop_ = false;
    std::atomic<std::size_t> bytes_ = 0;
    std::thread draining_;
};

/// A named pipe put in the place of a file, whose writer gives the file's bytes to each reader
/// that opens it and waits: a reader that waits on the pipe gets the file, and one that refuses
/// what is not a regular file gets nothing.
class ServedPipe {
public:
    ServedPipe(const host::Path& path, std::string bytes);
    ~ServedPipe();
    ServedPipe(const ServedPipe&) = delete;
    ServedPipe& operator=(const ServedPipe&) = delete;

private:
    std::atomic<bool> stop_ = false;
    std::thread serving_;
};

/// Makes a file outside the storage area and gives it a second name at `path`; what the outside
/// file holds then tells whether the game wrote through that name.
void plant_hard_link(const host::Path& outside, const host::Path& path);

}  // namespace orbit
