#pragma once

#include <array>

#include "frame/basics.h"

namespace orbit {

/// A tank of the canister game; its frame is its level. When the bar has gone it fades, and the
/// game starts again.
class fuel_tank : public Instance {
public:
    /// In canisters.
    static constexpr int capacity = 2;
    static constexpr Colour blue = Colour::hex(0x00FFFF);
    static constexpr Colour yellow = Colour::hex(0xFFFF00);

    /// The colour of its shell and of the fuel in it.
    Colour fuel = white;

    void on_create() override;
    void step() override;
    void draw(Canvas& canvas) override;
};

/// The shelf, a plank on a post, on which the canisters arrive. Its horizontal scale is its right
/// end, and it shrinks away when the tanks are full.
class fuel_bar : public Instance {
public:
    bool is_hide = false;

    void on_create() override;
    void step() override;
    void draw(Canvas& canvas) override;
};

/// Builds the canister game and hands out its four canisters, one at a time.
class fuel_controller : public Instance {
public:
    enum TimerNumber { hint = 0 };
    enum UserEvent { next_canister = 2 };

    /// The blue tank and the yellow one.
    std::array<Ref<fuel_tank>, 2> list_tank;
    /// The canisters that are still to come.
    int cnt_blue = fuel_tank::capacity;
    int cnt_yellow = fuel_tank::capacity;
    /// A canister is held, or a hint is due.
    bool busy = false;

    void on_create() override;
    void on_timer(int) override;
    void user_event(int) override;

    [[nodiscard]] fuel_tank* tank_for(bool is_blue) const {
        return list_tank[is_blue ? 0 : 1].get();
    }
    void hint_in(double frames);
};

}  // namespace orbit
