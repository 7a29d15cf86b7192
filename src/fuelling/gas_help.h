#pragma once

#include "frame/hint_hand.h"
#include "fuelling/gfuel_pistol.h"
#include "fuelling/tapper.h"

// The hint hands of the older game. Each unlocks its piece when it goes.
namespace orbit {

enum class HandMode { demonstrates, acts };

/// Carries the pistol to the filler: into it when it acts, and otherwise back again.
class gas_help : public HintHand {
public:
    enum TimerNumber { grip = 1, let_go = 2 };

    gas_help(gfuel_pistol& pistol, HandMode mode) : mode(mode), idd(pistol) {}

    HandMode mode;
    Ref<gfuel_pistol> idd;
    /// It is carrying the pistol.
    bool drag_item = false;

    void on_create() override;
    void on_timer(int number) override;
    void step() override;
    void path_end() override;
    void on_destroy() override;
    /// Like the pistol, it is drawn over the rest of the room.
    void draw(Canvas&) override {}
    void draw_end(Canvas& canvas) override { draw_self(canvas); }

private:
    void take(gfuel_pistol& pistol);
    void put_down(gfuel_pistol& pistol);
};

/// Taps over the pump button, and really presses it when it acts.
class gas_tap_help : public TappingHand {
public:
    gas_tap_help(tapper& button, HandMode mode) : TappingHand(0.05), mode(mode), idd(button) {}

    HandMode mode;
    Ref<tapper> idd;

    void on_create() override;
    void on_destroy() override;

private:
    void tap() override;
};

}  // namespace orbit
