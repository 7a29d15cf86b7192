#pragma once

#include <string>
#include <vector>

#include "frame/hint_hand.h"
#include "frame/touch.h"

namespace orbit {

/// The chapter's vehicles, in the order of their stages.
std::vector<std::string> transport_sequence();

/// A vehicle that floats across the parade, spinning slowly.
class transport : public Instance {
public:
    enum TimerNumber { start_spinning = 0 };

    bool is_rocket = false;
    /// It has begun to spin, by so many degrees a frame.
    bool rotate_flag = false;
    double dir_rotate = -1;

    void on_create() override;
    void on_timer(int) override;
    void step() override;
    void path_end() override { destroy(); }
};

/// The last stage's closing game: the vehicles float past with a balloon to burst between each two.
/// It ends when the last vehicle has gone.
class parad_controller : public Instance {
public:
    enum TimerNumber { next_vehicle = 0, hint = 1 };
    enum UserEvent { the_end = 0 };

    /// The vehicles so far.
    int cnt = 0;
    std::vector<Ref<transport>> ts_idd_arr;
    /// From the first vehicle to the end.
    bool is_ts_exist = false;
    /// The hands that have reached their press.
    int tap_cnt = 0;
    int ballon_ind = 0;
    /// The first hand has burst its balloon, and the child none since.
    bool anl_parad = false;

    void on_create() override;
    void on_timer(int number) override;
    void step() override;
    void user_event(int) override { finish(); }
    void back_key() override;

private:
    void send_in_vehicle();
    /// Starts reading the next vehicle, so that it has been decoded by the time it drives in.
    void read_ahead();
    void give_hint();
    void finish();

    OwnedSprite next_vehicle_;
    std::vector<OwnedSprite> balloons_;
};

/// A pinata that bobs along with the vehicles until it is tapped.
class ballon : public mtObj {
public:
    /// The controller lives as long as the room.
    ballon(parad_controller& controller, int ind) : ind(ind), controller_(controller) {}

    const int ind;
    /// It has been burst.
    bool md = false;

    void on_create() override;
    void step() override;
    void press() override;
    void animation_end() override;

private:
    parad_controller& controller_;
    /// Down the screen, in units a frame.
    double drift_ = 0;
};

/// The hand that presses on a balloon. The first of a parade really bursts it.
class parad_help : public HintHand {
public:
    parad_help(parad_controller& controller, ballon& target)
        : inst(target), controller_(controller) {}

    const Ref<ballon> inst;

    void on_create() override;
    void on_timer(int number) override;
    void step() override;

private:
    enum TimerNumber { start_pressing = 0, leave = 1 };

    void press_balloon();

    parad_controller& controller_;
    bool tap = false;
};

}  // namespace orbit
