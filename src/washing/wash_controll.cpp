/*
 * Runs the car wash as a chain of numbered events: a tool reports through tell_wash() that its
 * work is over, and user_event() starts the next phase or the finale. Hints go round in a loop of
 * their own, in which the timer leads to speak_hint(), the end of the voice raises `show_hand`,
 * and make_hand() restarts the timer and creates the hand. `mode` picks the phrase and the tool
 * for it, `active` makes the next hand a demonstration, and `complete` breaks the loop.
 */
#include "washing/wash_controll.h"

#include "frame/drawing.h"
#include "frame/fsnd.h"
#include "frame/helpers.h"
#include "frame/stages.h"
#include "frame/view.h"
#include "washing/gwash_pistol.h"
#include "washing/shetka.h"
#include "washing/star_wash.h"
#include "washing/wash_help.h"
#include "washing/wash_ts.h"
#include "washing/watergun.h"

namespace orbit {
namespace {

using Phase = wash_controll::Phase;

constexpr Vec2 gun_home{900, 220};
constexpr double arrival_speed = 17;

// The rocket test asks get_name_ts() and not the argument, since washed_vehicle() can put the crew
// module in place of the stage's vehicle. That name starts with 'm' and takes the r3 phrases.
std::string opening_phrase(const std::string& vehicle) {
    const std::string number = digits_of(vehicle);
    if (!is_rocket_name(get_name_ts())) return one_of("ph_lets_wash" + number + "_", 2);
    if (vehicle.starts_with('m')) return one_of("ph_lets_wash_r3_", 2);
    return one_of("ph_lets_wash_" + vehicle.substr(0, 1) + number + "_", 2);
}

// The phase's number is part of the recording's name, so the values of Phase must not be
// renumbered: the brush gives "ph_light_tutor_auto_2_wash".
std::string demonstration_phrase(Phase phase) {
    return "ph_light_tutor_auto_" + to_text(static_cast<int>(phase)) + "_wash";
}

std::string hint_phrase(Phase phase) {
    return one_of("ph_light_tutor_" + to_text(static_cast<int>(phase)) + "_wash_",
                  phase == Phase::foam ? 4 : 2);
}

WashTool* tool_of(Phase phase) {
    if (phase == Phase::foam) return world().first<gwash_pistol>();
    if (phase == Phase::brush) return world().first<shetka>();
    return world().first<watergun>();
}

/// How far to the right the hand carries the tool.
double hint_travel(Phase phase, const WashTool& tool) {
    // The foam gun gets +100 on its first pass and -100 on its second, the brush -200 and then
    // +200.
    const double on_second_pass = phase == Phase::foam ? -100 : 200;
    return tool.stage == WashTool::Pass::second ? on_second_pass : -on_second_pass;
}

template <class Tool>
void roll_in(Vec2 from, double to_x) {
    instance_create<Tool>(from).move_straight({to_x, from.y}, arrival_speed);
}

// For a rinse gun this ends in RailTool::let_go(), which clears `md` and restarts the wait for a
// hint if the gun was held.
void release_everything() {
    for (Instance& instance : world().all()) instance.global_release();
}

}  // namespace

void wash_controll::on_create() {
    SessionOwner::on_create();
    transport = washed_vehicle();
    active = !wash_tutorial_done();
    car_wash().send("enter");
    instance_create<wash_ts>(room_centre + Vec2(-60, 40 + get_wash_offset(transport)));
    instance_create<gwash_pistol>(gun_home);
}

void wash_controll::greet() {
    // While a demonstration is due, the first hint follows 10 frames after the phrase ends.
    // Otherwise the usual delay runs from now, alongside the voice.
    snd_lfplay(opening_phrase(transport), active ? Callback(*this, hint_soon) : Callback());
    if (!active) timer[hint].start(hint_delay());
}

void wash_controll::room_start() {
    release_everything();
}

void wash_controll::step() {
    // This repeats at each step of a suspension. RailTool::let_go() bears that, because it
    // restarts the hint timer only on the call that finds `md` set.
    if (runtime().suspended()) release_everything();
}

void wash_controll::on_timer(int number) {
    if (number == hint) speak_hint();
    if (number == drive_off_delay) user_event(drive_off);
}

void wash_controll::user_event(int number) {
    switch (number) {
    case drive_off: return send_vehicle_off();
    case foam_over: return begin_brush_phase();
    case brush_over: return begin_rinse_phase();
    case wash_complete: return celebrate();
    case show_hand: return make_hand();
    case hint_soon: return timer[hint].start(10);
    }
}

void wash_controll::speak_hint() {
    // A hint belongs to a wash still being played, not to its finale or the stage-complete screen.
    if (complete) return;
    game().help_destr = false;
    // The hand is raised by the end of the voice, so it comes after the words and not with them.
    const auto say = [this](const std::string& name) { snd_lfplay(name, {*this, show_hand}); };
    if (wash_tutorial_done()) return say(hint_phrase(mode));
    if (active) return say(demonstration_phrase(mode));
    if (mode != Phase::rinse) report_first_wash_hint();
    say(chance().coin() ? hint_phrase(mode) : any_nudge());
}

void wash_controll::make_hand() {
    // A hint voice that was still being spoken when the wash ended.
    if (complete) return;
    // This has to come before the hand is created: wash_help::on_create() stops the timer when a
    // tool is held, and a later start would undo that. It also keeps the hints coming when the
    // phase's tool is not there.
    timer[hint].start(hint_delay());
    if (mode == Phase::brush) {
        for (gwash_pistol& gun : world().all<gwash_pistol>()) gun.hide = false;
    }
    WashTool* tool = tool_of(mode);
    if (!tool) return;
    const Vec2 target = tool->position() + Vec2(hint_travel(mode, *tool), 0);
    instance_create<wash_help>(tool->position(), *tool, target,
                               active ? wash_help::Kind::demonstration : wash_help::Kind::plain);
    // One demonstration is given to a phase; later hands are plain until the next phase sets this
    // again.
    active = false;
}

void wash_controll::begin_brush_phase() {
    for (gwash_pistol& gun : world().all<gwash_pistol>()) gun.report_hints("hint_soap");
    car_wash().send("end_soap");
    active = !wash_tutorial_done();
    // Both parts start 200 beyond the right edge and roll in at the same speed, the second 30
    // units higher.
    roll_in<shetka>({room_width + 200, room_centre.y - 2.5}, shetka::home_x);
    roll_in<shetka_zad>({room_width + 200, room_centre.y - 32.5}, shetka_zad::home_x);
    mode = Phase::brush;
}

void wash_controll::begin_rinse_phase() {
    for (shetka& brush : world().all<shetka>()) brush.report_hints("hint_brush");
    car_wash().send("end_brush");
    active = !wash_tutorial_done();
    roll_in<watergun>({-200, room_centre.y - 10.5}, watergun::home_x);
    // watergun::work() turns back once all coarse points are done, so points left ticked off would
    // end its first pass at once.
    for (wash_ts& vehicle : world().all<wash_ts>()) {
        for (wash_point& point : vehicle.llist_big) point.done = false;
    }
    mode = Phase::rinse;
}

void wash_controll::celebrate() {
    // The tool that ended the wash has just asked for the next hint; it will not be given.
    complete = true;
    game().setting.store("tutor_wash", 1);
    snd_lfplay(any_praise());
    timer[drive_off_delay].start(40);
    for (wash_ts& vehicle : world().all<wash_ts>()) {
        for (const wash_point& point : vehicle.llist_big) {
            // One value in five matches, so 30 coarse points give about six sparkles.
            if (chance().whole(1, 5) == 3) instance_create<star_wash>(point.position);
        }
    }
}

void wash_controll::send_vehicle_off() {
    snd(transport + "_engine_start");
    // The stage ends from there: when the leaving animation is over, the vehicle destroys itself
    // and opens the stage-complete screen.
    for (wash_ts& vehicle : world().all<wash_ts>()) vehicle.drive_off();
    car_wash().send("exit");
}

void wash_controll::key_pressed(Key key) {
    // A second hand would remove a demonstrating one and leave its tool working for ever.
    if (key == Key::alt && !world().exists<wash_help>()) user_event(show_hand);
}

void wash_controll::key_held(Key key) {
    if (key != Key::space) return;
    // The flag is cleared before the restart because on_create() reads it to decide whether
    // demonstrations are due.
    game().setting.set("tutor_wash", 0);
    world().restart_room();
}

void wash_controll::draw(Canvas& canvas) {
    if (!on_windows()) return;
    const Box box = Box::sized({view().left, view().bottom - 60}, {320, 60});
    canvas.rectangle(box, {black, 0.5});
    draw_text_outline_t(canvas, box.corner() + 10.0, to_text(runtime().input.pointer().x), white,
                        black, 1, 0);
}

Place car_wash() {
    return Place::level("_car_wash");
}

void report_first_wash_hint() {
    car_wash().send_once("first_entrance_hint", "first_entrance_hint_wash");
}

bool wash_tutorial_done() {
    return game().setting.flag("tutor_wash");
}

// The event is handled before this returns, so a tool that calls it finds the new phase already
// begun.
void tell_wash(wash_controll::UserEvent event) {
    if (auto* wash = world().first<wash_controll>()) wash->user_event(event);
}

void restart_wash_hint() {
    if (auto* wash = world().first<wash_controll>()) wash->timer[wash->hint].start(hint_delay());
}

void stop_wash_hint() {
    if (auto* wash = world().first<wash_controll>()) wash->timer[wash->hint].stop();
}

bool wash_demonstration_due() {
    const auto* wash = world().first<wash_controll>();
    return wash && wash->active;
}

}  // namespace orbit
