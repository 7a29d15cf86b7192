#pragma once

#include "frame/analytics.h"
#include "frame/fsnd.h"
#include "frame/hint_hand.h"
#include "frame/sound.h"

namespace orbit {

class stage_anim;

/// The creation code of the cartoon room: plays a story when one is due, else the stage's cartoon.
void start_cartoon_room();

/// Runs a stage's cartoon: makes its layers, speaks its first line, gives the hints and, at its
/// end, stores the progress and goes on.
class action_controll : public SessionOwner {
public:
    enum TimerNumber { hint = 0, the_end = 1 };
    enum UserEvent { leave = 1, show_hand = 14 };

    static Place place() { return Place::level("_target_action"); }

    std::vector<std::string> anim_arr;
    /// The layer that fades out with the final action, on the stage that has one.
    Ref<stage_anim> idd_anm_inst;
    /// On an information stage only the first tap starts its action at once: 3 before it, then 2.
    int info_snd_num = 3;
    Phrase action_snd;
    /// The end of an "idle" loop has armed the hint since the last one.
    bool chk_help = false;
    /// The next hand taps for the child.
    bool active = false;

    void on_create() override;
    void on_timer(int number) override;
    void user_event(int number) override;

private:
    void create_layer(int index);
    void give_hint();
    void make_hand();
    void finish();
};

/// The hand that shows where to tap. The tutorial's really taps, as it goes.
class action_tap_help : public TappingHand {
public:
    explicit action_tap_help(bool tutorial) : TappingHand(0.025), mode(tutorial) {}

    const bool mode;

    void on_create() override;
    void on_destroy() override;
};

}  // namespace orbit
