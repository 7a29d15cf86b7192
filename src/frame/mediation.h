#pragma once

#include "frame/basics.h"

namespace orbit {

/// Does all the talking to the advertising service: keeps a banner in the mini-game rooms, and an
/// interstitial ready for the stage-complete screen. It lives for the whole run.
class mediation : public Instance {
public:
    enum TimerNumber {
        add_banner = 1,
        place_banner = 3,
        remove_banner = 4,
        load_interstitial = 5,
        allow_interstitial = 10
    };
    enum UserEvent { hide_banner = 0, show_banner = 1, request_interstitial = 10 };
    /// The timer of a requester that goes on without an answer; an answer switches it off.
    static constexpr int requester_fallback = 0;

    /// The last interstitial is long enough ago; and one is loaded.
    bool time_inter = true;
    bool int_load = false;
    /// Gets the user event `cb_ev` when the interstitial has closed or could not be shown.
    Ref<Instance> cb_obj;
    int cb_ev = 0;

    void on_create() override;
    void on_timer(int number) override;
    void on_answer(const Values& answer) override;
    void user_event(int number) override;
    void room_start() override;
    void room_end() override;
    void draw_over_screen(Canvas& canvas) override;

    void set_banner_position(Room for_room);
    /// Has an interstitial loaded shortly, unless one is by then.
    void load_interstitial_soon();
    /// For a requester whose fallback has gone on: resumes the audio and forgets the callback.
    void give_up_waiting();

private:
    void on_interstitial_answer(const std::string& action, double status);
    void on_banner_answer(const std::string& action, double status);
    void end_interstitial();
};

}  // namespace orbit
