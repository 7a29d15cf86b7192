#pragma once

#include "frame/touch.h"

namespace orbit {

class menu_carousel;

/// One picture of the carousel: a stage or, after the last, the coming-soon button. Dragging it
/// turns the carousel; a tap brings it to the top or, once there, starts it.
class btn_game : public mtObj {
public:
    btn_game(int index, menu_carousel& carousel);

    const int ind;
    /// Beyond the child's progress.
    bool lock = false;
    /// It stands at the top.
    bool active = false;
    /// The next one to play; and it wears the arrow for that.
    bool current = false;
    bool next_lvl = false;
    bool cooming_soon = false;
    /// The intro story comes before it.
    bool intro_check = false;
    /// Held; and the touch is still a tap.
    bool md = false;
    bool click = false;

    void on_create() override;
    void press() override;
    void step() override;
    void global_release() override;
    void draw(Canvas& canvas) override;

private:
    void load_pictures();
    [[nodiscard]] bool strayed() const;
    void tapped(menu_carousel& carousel);
    void start_stage();
    void tick_on_reaching_the_top();
    void draw_play_icon(Canvas& canvas);
    [[nodiscard]] Look look_at(Vec2 offset) const;

    Ref<menu_carousel> carousel_;
    Vec2 press_point_ = {};
    Vec2 finger_before_ = {};
    /// The phase of the play icon's pulse.
    double ph = 0;
    bool snap_played = true;
    Sprite s_act_frame;
    Sprite s_play;
    Sprite s_fmask;
};

}  // namespace orbit
