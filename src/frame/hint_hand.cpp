/*
 * Moves the hand that shows the child what to do, a little each frame, with its scale as the
 * clock. Sinking to a limit switches to the pressing picture; TappingHand::draw() then taps once,
 * sinks further, rises and destroys the hand.
 */
#include "frame/hint_hand.h"

#include "frame/sprites.h"

namespace orbit {
namespace {

constexpr double sink_speed = 0.05;
constexpr double pressing_time = seconds(1);

}  // namespace

Phrase speak_hint(const std::string& phrase, Callback show_hand) {
    // Cleared before the phrase starts, since a missing phrase calls show_hand before snd_lfplay()
    // returns, and go_if_hints_off() would destroy that hand.
    game().help_destr = false;
    return snd_lfplay(phrase, std::move(show_hand));
}

void HintHand::on_create() {
    set_sprite(builtin_sprite("hand", 2));
    depth = -400;
}

bool HintHand::sink_to(double lowest_scale) {
    set_scale(scale.x - sink_speed);
    if (!at_most(scale.x, lowest_scale)) return false;
    set_pressing(true);
    return true;
}

bool HintHand::press_for_a_second(double lowest_scale, int leave) {
    // Once the hand is pressing, later frames stop here; they would otherwise keep restarting the
    // timer.
    if (pressing() || !sink_to(lowest_scale)) return false;
    timer[leave].start(pressing_time);
    return true;
}

void HintHand::go_if_hints_off() {
    if (game().help_destr) destroy();
}

void TappingHand::on_create() {
    constexpr int dip = 1;
    HintHand::on_create();
    alpha = 0;
    timer[dip].start(30);
}

void TappingHand::draw(Canvas& canvas) {
    constexpr double tap_scale = 0.9;
    constexpr double lowest_scale = 0.8;
    draw_self(canvas);
    alpha = std::min(alpha + 0.05, 1.0);
    if (sc) {
        if (sink_to(tap_scale) && !std::exchange(busy, true)) tap();
        sc = !at_most(scale.x, lowest_scale);
        return;
    }
    set_scale(std::min(scale.x + rise_speed_, 1.0));
    // Without busy, a hand still waiting at full scale would go before its tap.
    if (busy && at_least(scale.x, 1)) destroy();
}

}  // namespace orbit
