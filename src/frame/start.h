#pragma once

#include <string>

#include "frame/basics.h"

namespace orbit {

/// Readies the device and the game state for the run, and reports the start.
void startupset();

/// In a desktop run from a source tree, the folder that holds the dialogs' layout scripts; else
/// empty.
std::string get_project_dir();

/// The logo. It begins the run, plays once, holds its last frame for a second and leaves for the
/// language room or the main menu.
class start : public Instance {
public:
    void on_create() override;
    void animation_end() override;
    void on_timer(int) override;
    void draw(Canvas& canvas) override;

private:
    OwnedSprite logo_;
};

}  // namespace orbit
