#pragma once

#include "frame/basics.h"

namespace orbit {

enum class Transition { none = -1, fade = 0, slide = 1 };
enum class CachedSprites { keep, free };

/// Goes to another room, which starts to run under a transition. The caller's event still runs to
/// its end in the old room.
void room_goto_ext(Room to, Transition transition, CachedSprites sprites = CachedSprites::free);

/// Goes there with no transition, freeing nothing and noting nothing, as the pause menu does.
void room_goto(Room to);

/// The game picture as it was last drawn.
OwnedSprite screen_to_sprite();

enum class Easing { linear = 0, in_and_out = 2 };
double get_pos_easing_anim(Easing curve, double t);

/// Keeps a picture of the room that was left, and blends or slides it away.
class swap_room : public Instance {
public:
    enum UserEvent { begin = 0, finish = 1 };

    Transition type = Transition::fade;
    /// From 0 to 1.
    double pos = 0;
    double anim_sped = 0.1;

    void on_create() override { persistent = true; }
    void user_event(int number) override;
    void post_draw(Canvas& canvas) override;

private:
    void draw_slide(Canvas& canvas) const;

    OwnedSprite old_picture_;
};

}  // namespace orbit
