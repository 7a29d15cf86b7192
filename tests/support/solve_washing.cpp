#include "support/solve_washing.h"

#include "washing/cleaner.h"
#include "washing/crumb.h"
#include "washing/gwash_pistol.h"
#include "washing/shetka.h"
#include "washing/watergun.h"

namespace orbit {
namespace {

constexpr double finger_speed = 20;

bool is_over(Room played) {
    return room() != played || game().wiring.stage_complete_showing();
}

/// Repeats a move, each at least a frame long, until the condition holds.
void repeat_until(Play& play, const std::function<bool()>& done,
                  const std::function<void()>& move) {
    play.step_until([&] {
        if (!done()) move();
        return done();
    });
}

/// Presses a tool and, if that takes hold of it, steers it toward each goal until there is none.
/// `goal` is told where the finger is.
void steer(Play& play, Ref<Draggable> tool, const std::function<std::optional<Vec2>(Vec2)>& goal) {
    constexpr int patience = 600;
    Vec2 finger = tool.get()->position();
    play.driver().down(0, finger);
    play.step();
    for (int frame = 0; frame < patience && tool && tool.get()->md; ++frame) {
        const std::optional<Vec2> to = goal(finger);
        if (!to) break;
        const double distance = glm::distance(finger, *to);
        finger = glm::mix(finger, *to, finger_speed / std::max(distance, finger_speed));
        play.driver().move(0, finger);
        play.step();
    }
    play.driver().up(0);
    play.step();
}

/// Sweeps the gun to and fro, a little lower each time.
void spray(Play& play, gwash_pistol& gun) {
    constexpr int sweeps = 12;
    int sweep = 0;
    steer(play, gun, [&sweep](Vec2 finger) -> std::optional<Vec2> {
        const auto end_of_sweep = [&] { return Vec2(sweep % 2 ? 900 : 200, 130 + 35 * sweep); };
        if (equal(finger, end_of_sweep()) && ++sweep == sweeps) return std::nullopt;
        return end_of_sweep();
    });
}

/// `first_x` is where the first pass ends; the second ends at the room's other side.
void run_along_rail(Play& play, RailTool& tool, double first_x) {
    steer(play, tool, [&tool, first_x](Vec2) {
        return Vec2(tool.stage == WashTool::Pass::first ? first_x : room_width - first_x, tool.y);
    });
}

}  // namespace

void foam_vehicle(Play& play) {
    const auto unfinished = [](const gwash_pistol& gun) { return !gun.finish; };
    repeat_until(
        play, [&] { return !world().first<gwash_pistol>(unfinished); },
        [&] { spray(play, Play::the<gwash_pistol>()); });
}

void solve_wash(Play& play) {
    const auto ready = [](const RailTool& tool) { return !tool.busy && !tool.on_path(); };
    foam_vehicle(play);
    repeat_until(
        play, [] { return is_over(Room::rm_wash); },
        [&] {
            if (auto* rinse = world().first<watergun>(ready)) {
                run_along_rail(play, *rinse, room_width);
            } else if (auto* brush = world().first<shetka>(ready)) {
                run_along_rail(play, *brush, 0);
            }
        });
}

void solve_cleaner(Play& play) {
    repeat_until(
        play, [] { return is_over(Room::rm_cleaner); },
        [&] {
            if (!world().exists<crumb>()) return;
            cleaner& nozzle = Play::the<cleaner>();
            steer(play, nozzle, [&nozzle](Vec2) -> std::optional<Vec2> {
                const crumb* next = world().nearest<crumb>(nozzle.mouth());
                if (!next) return std::nullopt;
                return next->position() + nozzle.position() - nozzle.mouth();
            });
        });
}

}  // namespace orbit
