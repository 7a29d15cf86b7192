#pragma once

#include <vector>

#include "frame/analytics.h"
#include "frame/fsnd.h"
#include "frame/hint_hand.h"
#include "missions/module_info.h"

namespace orbit {

class rocket;
class rocket_control;
class rocket_swipe_mask;
class rocket_ts;

inline constexpr const char* course_folder = "minigames/game_rocket_control/";

/// A swipe to the left turns the module clockwise, toward negative angles.
enum class Swipe { left = -1, none = 0, right = 1 };

/// An arrow of the ring. A pointer is a brighter copy that rides on the module's axis and locks the
/// course when it meets the arrow that it was copied from.
class arrows : public Instance {
public:
    explicit arrows(rocket_control& course) : course_(course) {}

    Ref<arrows> parent_pointer;
    bool is_pointer = false;
    /// The bright outline of a pointer, and of the arrow that it has to meet.
    Sprite rim;

    void on_create() override;
    void step() override;
    void draw(Canvas& canvas) override;

private:
    rocket_control& course_;
};

/// The rocket course: the child swipes to turn a module until it points along its ring of arrows.
/// It, the module and the swipe catcher live as long as the room.
class rocket_control : public Instance {
public:
    enum TimerNumber { hint = 0 };
    enum UserEvent { make_ring = 0, make_panel = 1 };

    static Place place() { return Place::level("_spaceship_course"); }

    ModuleInfo module_info{};
    /// The next hint steers for the child.
    bool auto_tutor = false;
    /// The course is locked.
    bool busy = false;
    /// The way that the current hint swipes.
    Swipe help = Swipe::none;
    std::vector<Ref<arrows>> trajectory_arrows;
    /// The index of the ring's arrow that is the course's target.
    std::size_t arrow_nearest = 0;
    Phrase snd_rocket;

    void on_create() override;
    void on_timer(int) override;
    void user_event(int number) override;
    void key_pressed(Key key) override;

    [[nodiscard]] rocket& module() const;
    [[nodiscard]] rocket_swipe_mask& catcher() const;
    /// Does nothing once the panel has sunk away.
    void animate_panel(const std::string& animation) const;
    [[nodiscard]] bool panel_shows(std::string_view animation) const;
    [[nodiscard]] bool panel_exists() const;

private:
    arrows& create_arrow(Vec2 position, double angle, double alpha);
    void build_ring();
    /// A pointer that starts on that arrow of the ring, which it has to meet again.
    void create_pointer(arrows& original);
    void build_panel();

    Ref<rocket> module_;
    Ref<rocket_swipe_mask> catcher_;
    Ref<rocket_ts> panel_;
};

/// The hand that shows the swipe. The tutorial's also turns the module for a moment.
class rocket_helper : public HintHand {
public:
    explicit rocket_helper(rocket_control& course) : course_(course) {}

    void on_create() override;
    void on_timer(int number) override;
    void path_end() override;
    void step() override;

private:
    enum TimerNumber { start_swiping = 0, stop_steering = 1 };

    rocket_control& course_;
    /// It is fading out.
    bool help_end = false;
};

}  // namespace orbit
