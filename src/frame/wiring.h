#pragma once

#include <functional>
#include <string>

#include "frame/basics.h"

namespace orbit {

/// What the frame and the screens need of the folders above them. The application fills it in.
struct Wiring {
    /// Opens the dialog of that name at the room's centre.
    std::function<void(const std::string&)> open_dialog = [](const std::string&) {};
    std::function<bool()> dialog_open = [] { return false; };
    /// Whether any push button is in the middle of its press.
    std::function<bool()> button_frozen = [] { return false; };
    /// Puts the menus' animated decoration at that place.
    std::function<void(Vec2)> create_menu_bg = [](Vec2) {};

    std::function<void()> show_stage_complete = [] {};
    std::function<bool()> stage_complete_showing = [] { return false; };

    /// Whether the food puzzle has gone on to its warming panel.
    std::function<bool()> food_warming = [] { return false; };
};

}  // namespace orbit
