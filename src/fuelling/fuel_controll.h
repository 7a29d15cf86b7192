#pragma once

#include <optional>
#include <string>

#include "frame/sound.h"

namespace orbit {

/// Leads the older fuelling game: a pistol is dragged to the filler, and a button is pressed four
/// times. On the first time a hand makes the first move of each phase. (`fuel_controller` is the
/// canister game's, and `g3_control` the fuel station's.)
class fuel_controll : public SessionOwner {
public:
    enum TimerNumber { hint = 0 };
    enum UserEvent { finish = 0, show_hand = 14 };
    enum class Mode { bringing = 1, pumping = 2 };

    std::string transport;
    Mode mode = Mode::bringing;
    /// The next hint hand acts by itself.
    bool active = false;
    /// The vehicle is full: from now on no hint is spoken or shown.
    bool complete = false;
    Sprite hook;

    void on_create() override;
    void on_timer(int) override;
    void user_event(int number) override;
    void draw(Canvas& canvas) override;
    void draw_end(Canvas& canvas) override;

    /// The pistol has gone in, after that many hints.
    void begin_pumping(int hints_given);

private:
    void report(const std::string& action, std::optional<int> value = {}) const;
    [[nodiscard]] std::string hint_phrase() const;
    void make_hand();
    void see_off();
};

/// Waits for the next hint from now on; and gives no more hints.
void restart_pistol_hints();
void stop_pistol_hints();

/// The vehicle of the older game. The end of its departure leads to the stage's next room.
class garage_ts : public Instance {
public:
    explicit garage_ts(std::string transport) : transport_(std::move(transport)) {}

    void on_create() override;
    void animation_end() override;

private:
    std::string transport_;
};

}  // namespace orbit
