#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "frame/basics.h"

namespace orbit {

/// What "last_showFlex" holds until an update prompt has been closed.
inline constexpr const char* long_ago = "2001-06-12 10:49:15";

Values setting_defaults();
Values metrica_defaults();
Values update_defaults();
Values story_defaults();
Values install_defaults(std::chrono::system_clock::time_point now);

/// The device's local time in the form of `long_ago`.
std::string date_time_text(std::chrono::system_clock::time_point time);

/// The game's code for a language that it offers, from a code that a device reports or that was
/// saved: codes that older devices still report become the present ones. Nothing for a language
/// without voices.
std::optional<std::string> offered_language(const std::string& code);

/// Loads or creates the six saved maps, counts this run, fills the game state from them and saves.
void get_setting();
/// Stores the language and the two sound switches, and saves all of the settings with them.
void set_setting();

/// The number of the chapter's stages that are done.
int get_progress(int chapter);
/// Never lowers the progress.
void set_progress(int chapter, int level);

/// Whether the intro and outro stories are switched on.
bool show_movie();

}  // namespace orbit
