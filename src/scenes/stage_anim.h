#pragma once

#include "frame/touch.h"
#include "scenes/action_controll.h"

namespace orbit {

/// One layer of a stage's cartoon. It plays "action_N", then loops "idle_N" until a tap anywhere
/// starts the next action; the end of its last action ends the cartoon.
class stage_anim : public mtObj {
public:
    /// The stage whose two back layers only loop, while its front layer idles first and between.
    static constexpr int earth_stage = 4;

    /// The controller lives as long as the room.
    explicit stage_anim(action_controll& controller) : controller_(controller) {}

    /// The current step, and the last.
    int cnn = 0;
    int anim_kill = 0;
    /// It plays the effects and sends the analytics.
    bool snd_control = false;
    /// It is the one layer of several that speaks the lines and starts the fade.
    bool idd = false;
    /// It is fading out.
    bool alpha_flag = false;
    /// The taps that advanced it.
    int cnt = 0;

    void on_create() override;
    void global_press() override;
    void on_timer(int number) override;
    void step() override;
    void animation_end() override;

    /// Starts the next step, if it is idling and nobody is speaking.
    void tap();
    [[nodiscard]] bool on_last_step() const { return cnn == anim_kill; }

private:
    enum TimerNumber { delayed_action = 0, delayed_effect = 2 };

    [[nodiscard]] bool idling() const;
    void speak_next_line();
    /// Starts the step's action and effect; on an information stage, the line that has just begun
    /// may hold them back until it is spoken.
    void start_step();
    void fill_backdrop_slots();
    void start_action();
    void end_action();
    void play_action_effect();
    void play_idle_effect();

    action_controll& controller_;
    Sound snd_idle;
    /// The first "idle" loop has ended.
    bool idle_stage_4 = false;
};

}  // namespace orbit
