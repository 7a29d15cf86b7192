#pragma once

#include <string>

#include "frame/touch.h"

namespace orbit {

/// A captioned button that exists only in a desktop run. As it is made, it leads to the developer
/// menu.
class btn_dev : public mtObj {
public:
    enum class Mode {
        open_menu = -1,
        set_chapter = 0,
        set_stage = 1,
        go_to_room = 2,
        raise_outro = 3
    };

    Mode mode = Mode::open_menu;
    std::string text = "dev_menu";
    /// What the modes set, or lead to.
    Room rm = Room::rm_menu;
    int ind_stage = 0;
    int ind_cha = 3;
    /// Its press is being shown.
    bool down = false;

    void on_create() override;
    void press() override;
    void step() override;
    void draw(Canvas& canvas) override;

private:
    void act() const;

    double rest_scale_ = 0;
    double smallest_scale_ = 0;
    double scale_step_ = 0;
};

/// Makes the developer menu's buttons.
class dev_control : public Instance {
public:
    void on_create() override;
};

}  // namespace orbit
