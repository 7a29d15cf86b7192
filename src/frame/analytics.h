#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frame/basics.h"

namespace orbit {

/// The install tag and the version, which head nearly every event's name.
std::string event_prefix();
std::string session_num();

/// Reports an event with up to four values, nested as JSON with the last one innermost, and echoes
/// it on the debug console.
void send_event(const std::string& name, const std::vector<std::string>& values = {});

/// A screen or mini-game, as analytics know it.
class Place {
public:
    /// Such as "main_menu".
    explicit Place(const std::string& place) : name(event_prefix() + "+" + place) {}
    /// The current stage's mini-game with that suffix, such as "_car_wash".
    static Place level(const std::string& game_suffix);

    /// The session number follows the action, and the value if there is one.
    void send(const std::string& action) const;
    void send(const std::string& action, const std::string& value) const;
    /// Sends it only while that once-only flag of `metrica` is set, and clears the flag.
    void send_once(const std::string& action, const std::string& flag) const;

    std::string name;
};

/// The suffix of the mini-game that is being played; nothing outside the mini-games.
std::optional<std::string> game_suffix();
/// The fuel station's suffix with its arrangement of guns and its colour.
std::string fuel_station_suffix();

/// Counts the seconds spent in the current room, leaving out the pause.
class Analytic : public Instance {
public:
    int time = 0;
    /// `time` on a scale of 0 to 10, now and a step ago.
    int bucket = 0;
    int bucket_pre = 0;

    void on_create() override { persistent = true; }
    void room_start() override;
    void on_timer(int) override;
    void step() override;
};

}  // namespace orbit
