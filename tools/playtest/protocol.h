#pragma once

#include <string>

#include "playtest/driver.h"

namespace orbit {

/// Carries out one command line and gives its answer, one line of JSON. A bad command answers
/// with its "error" and changes nothing.
std::string answer_command(Driver& driver, const std::string& line);

}  // namespace orbit
