#pragma once

#include <string>
#include <vector>

namespace orbit {

/// What a program left behind.
struct Outcome {
    /// The exit status; -1 after a signal.
    int status;
    /// The lines of standard output and standard error.
    std::vector<std::string> out;
    std::vector<std::string> errors;
};

/// Runs a program, found on the path, to its end with that standard input.
Outcome run_command(std::vector<std::string> words, const std::string& input = "");

}  // namespace orbit
