#pragma once

#include "frame/basics.h"

namespace orbit {

/// The congratulation that closes a stage. It freezes at its best moment, lets an interstitial show
/// if one is due, and then starts the next stage, exactly once whatever happens.
class win_end : public Instance {
public:
    enum UserEvent { go_on = 1 };

    /// It has been frozen.
    bool ps = false;
    Sound e_snd;

    void on_create() override;
    void step() override;
    void on_timer(int) override;
    void animation_end() override;
    void user_event(int) override;
    void on_destroy() override { e_snd.stop(); }

private:
    void freeze();

    OwnedSprite picture_;
    bool gone_on_ = false;
};

}  // namespace orbit
