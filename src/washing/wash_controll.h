#pragma once

#include <string>

#include "frame/analytics.h"
#include "frame/sound.h"

namespace orbit {

/// Leads the child through the car wash: foam, brush, and then the finale in which the clean
/// vehicle sparkles and drives off. Nothing in the game opens the rinse gun's phase.
class wash_controll : public SessionOwner {
public:
    enum class Phase { foam = 1, brush = 2, rinse = 3 };
    enum TimerNumber { hint = 0, drive_off_delay = 1 };
    enum UserEvent {
        drive_off = 0,
        foam_over = 1,
        brush_over = 2,
        wash_complete = 3,
        show_hand = 14,
        hint_soon = 15,
    };

    Phase mode = Phase::foam;
    /// The next hint hand is a demonstration that works the tool for the child.
    bool active = false;
    std::string transport;
    /// The wash is over: from now on no hint is spoken or shown.
    bool complete = false;

    void on_create() override;
    void room_start() override;
    void step() override;
    void on_timer(int number) override;
    void user_event(int number) override;
    void key_pressed(Key key) override;
    void key_held(Key key) override;
    void draw(Canvas& canvas) override;

    /// Speaks the opening phrase and starts the wait for the first hint.
    void greet();

private:
    void speak_hint();
    void make_hand();
    void begin_brush_phase();
    void begin_rinse_phase();
    void celebrate();
    void send_vehicle_off();
};

/// The car wash, as analytics know it.
Place car_wash();
/// Reports the installation's first plain hint in the car wash.
void report_first_wash_hint();
bool wash_tutorial_done();

/// What the tools ask of the controller. Without one they do nothing.
void tell_wash(wash_controll::UserEvent event);
void restart_wash_hint();
void stop_wash_hint();
bool wash_demonstration_due();

}  // namespace orbit
