#pragma once

#include <string>

#include "frame/basics.h"

namespace orbit {

/// Builds the fuel station and leads a visit: the greeting, the pump's turn and the completion.
/// Each colour alternates between its two arrangements of guns from one visit to the next.
class g3_control : public Instance {
public:
    enum TimerNumber { activate_pump = 1 };
    enum UserEvent { gauge_full = 1, colours_and_guns = 2, greeting_over = 4 };

    std::string transport_name;
    /// The vehicle's fuel.
    Colour propper_colour = white;
    std::string propper_colour_name = "white";
    /// The tanker that stands beside a rocket.
    Sprite spr_truck;

    void on_create() override;
    void on_timer(int) override;
    void user_event(int number) override;
    void key_pressed(Key key) override;
    void room_end() override;
    void draw(Canvas& canvas) override;

private:
    void build_dispenser();
    void hang_guns();
    void bring_vehicle();
    void begin_guidance();
    void complete();
};

}  // namespace orbit
