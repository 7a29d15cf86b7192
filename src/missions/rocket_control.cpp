/*
 * Builds the course with its module, ring, pointers and panel, detects the lock and plays the
 * hints. A pointer follows the module's angle and, on coming near the arrow it was copied from,
 * sets busy, the flag by which the module goes from steering to settling. The hint timer makes a
 * rocket_helper, which shows a swipe and, in the tutorial, writes it to the catcher so that the
 * module really turns. A press on the catcher ends the hint and the tutorial, and its release
 * starts the timer anew.
 */
#include "missions/rocket_control.h"

#include "frame/helpers.h"
#include "frame/sprites.h"
#include "frame/view.h"
#include "missions/rocket.h"
#include "missions/rocket_swipe_mask.h"
#include "missions/rocket_ts.h"

namespace orbit {
namespace {

constexpr int ring_size = 120;
constexpr int pointer_count = 3;
constexpr double lock_distance = 10;
constexpr double arrow_scale = 0.3;
constexpr double ring_alpha = 0.3;
constexpr double pointer_alpha = 0.7;
/// An arrow's picture points this far round from the way that the ring runs.
constexpr double arrow_turn = 170;

constexpr double hint_swipe_length = 400;
/// The hint's swipe runs this far below the module's middle.
constexpr double hint_drop = 200;
constexpr double hand_scale = 0.5;
constexpr double hand_speed = 10;
/// The hand rests this long before it swipes.
constexpr double hand_rest = 15;
/// After the swipe it stays this long, and the tutorial steers while it does.
constexpr double steering_time = 20;
constexpr double hand_fade_speed = 0.05;
constexpr Colour pointer_yellow = Colour::hex(0xFFF06A);

}  // namespace

void arrows::on_create() {
    set_sprite(loadSprite(std::string(course_folder) + "arrow.png", "spr_arrow"));
    set_scale(arrow_scale);
}

// The move comes before the test: a new pointer lies right on its target, and testing first would
// lock the course at once. The pointer keeps its distance from the module and lies in direction
// angle + 90, so at angle 0 it is in direction 90.
void arrows::step() {
    if (!is_pointer) return;
    const rocket& module = course_.module();
    set_position(module.position() +
                 polar(glm::distance(position(), module.position()), module.angle + 90));
    angle = module.angle;
    const arrows* target = parent_pointer.get();
    if (course_.busy || !target || glm::distance(position(), target->position()) > lock_distance)
        return;
    // From here on the other pointers move but no longer test, and the catcher ignores presses.
    course_.busy = true;
    course_.catcher().md = false;
}

void arrows::draw(Canvas& canvas) {
    draw_self(canvas);
    rim.draw(canvas, {position(), scale, angle});
}

void rocket_control::on_create() {
    auto_tutor = !game().setting.flag("tutor_rocket");
    catcher_ = instance_create<rocket_swipe_mask>({0, 0}, *this);
    // The module's on_create and the ring read module_info, so it has to be filled before they are
    // made.
    module_info = get_module();
    module_ = instance_create<rocket>(module_info.pos, *this);
    user_event(make_ring);
    user_event(make_panel);
    snd_rocket = snd_lfplay(get_rocket_snd());
    // The tutorial waits for the phrase and one second more: a phrase of 4 seconds gives
    // seconds(5).
    timer[hint].start(auto_tutor ? seconds(snd_rocket.length() + 1) : hint_delay());
    place().send("enter");
}

void rocket_control::user_event(int number) {
    if (number == make_ring) build_ring();
    if (number == make_panel) build_panel();
}

void rocket_control::build_panel() {
    const Vec2 below_view(view().left + std::trunc(view().width() / 2), std::ceil(view().bottom));
    panel_ = world().create<rocket_ts>(below_view, module().depth - 1, *this);
}

arrows& rocket_control::create_arrow(Vec2 position, double arrow_angle, double arrow_alpha) {
    // Behind the module, whose face the ring would otherwise run across.
    auto& arrow = world().create<arrows>(position, module().depth + 1, *this);
    arrow.angle = arrow_angle;
    arrow.alpha = arrow_alpha;
    return arrow;
}

void rocket_control::build_ring() {
    const Vec2 centre = module_info.arrow_circle_centr;
    // This radius makes the circle of the ring pass through the module's own position.
    const double radius = glm::distance(centre, module().position());
    for (int i = 0; i < ring_size; ++i) {
        const double direction = 90 + i * module_info.arrow_dir_step;
        trajectory_arrows.emplace_back(
            create_arrow(centre + polar(radius, direction), direction - arrow_turn, ring_alpha));
    }
    // The search has to come before the pointers are made, since they are arrows too and start on
    // ring positions but are not in trajectory_arrows. The pointers copy arrow_nearest and the two
    // after it, so with 120 arrows the index may be 117 at most, or at() throws.
    const Ref<arrows> nearest = *world().nearest<arrows>(module_info.pointer);
    arrow_nearest = std::find(trajectory_arrows.begin(), trajectory_arrows.end(), nearest) -
                    trajectory_arrows.begin();
    for (int i = 0; i < pointer_count; ++i)
        create_pointer(*trajectory_arrows.at(arrow_nearest + i).get());
}

void rocket_control::create_pointer(arrows& original) {
    arrows& pointer = create_arrow(original.position(), original.angle, pointer_alpha);
    pointer.parent_pointer = original;
    pointer.is_pointer = true;
    // In front of the module, so that no wing hides what has to meet.
    pointer.depth = original.depth = module().depth;
    pointer.tint = pointer_yellow;
    pointer.rim = original.rim =
        loadSprite(std::string(course_folder) + "arrow_rim.png", "spr_arrow_rim");
}

// Restarts its own timer, so hints keep coming until a press stops it. help has to be set before
// the hand is made, whose on_create reads it. A module at 30 degrees gets a swipe to the right,
// further from zero: the hand starts 200 left of the module's middle and ends 200 right of it.
void rocket_control::on_timer(int) {
    timer[hint].start(hint_delay());
    help = module().angle > 0 ? Swipe::right : Swipe::left;
    const Vec2 offset(-static_cast<int>(help) * hint_swipe_length / 2, hint_drop);
    instance_create<rocket_helper>(module().position() + offset, *this);
}

void rocket_control::key_pressed(Key key) {
    if (key == Key::ctrl) world().restart_room();
    if (key == Key::shift) {
        const Vec2 pointer = runtime().input.pointer();
        sd(to_text(pointer.x) + " " + to_text(pointer.y));
    }
}

rocket& rocket_control::module() const {
    return *module_.get();
}

rocket_swipe_mask& rocket_control::catcher() const {
    return *catcher_.get();
}

void rocket_control::animate_panel(const std::string& animation) const {
    if (rocket_ts* panel = panel_.get()) panel->set_animation(animation);
}

bool rocket_control::panel_shows(std::string_view animation) const {
    return panel_ && panel_.get()->animation() == animation;
}

bool rocket_control::panel_exists() const {
    return bool(panel_);
}

void rocket_helper::on_create() {
    HintHand::on_create();
    set_scale(hand_scale);
    timer[start_swiping].start(hand_rest);
    const std::string side = course_.help == Swipe::left ? "left" : "right";
    if (course_.auto_tutor) {
        snd_lfplay("ph_auto_light_tutor_control_" + side);
        return;
    }
    snd_lfplay(one_of("ph_help_control_" + side + "_", 2));
    rocket_control::place().send_once("first_entrance_hint", "first_entrance_hint_rocket");
}

void rocket_helper::on_timer(int number) {
    if (number == start_swiping) {
        set_pressing(true);
        return move_straight({x + static_cast<int>(course_.help) * hint_swipe_length, y},
                             hand_speed);
    }
    // The order matters: turn sends first_shift when auto_tutor is false, and it uses up
    // anl_after_auto, so it has to run before either is changed.
    if (course_.auto_tutor) {
        // Timers come before the step, which would miss the last of the frames of steering.
        course_.module().turn();
        course_.auto_tutor = false;
        rocket_control::place().send("tutorial_action");
        course_.module().anl_after_auto = true;
    }
    help_end = true;
    // Cleared after the last turn, which still needs the direction.
    course_.catcher().swipe = Swipe::none;
}

// In the tutorial the module starts to turn here, when the hand has finished its move: 20 frames
// at 2 degrees come to about 40. An ordinary hint sets no swipe, yet waits as long before it
// fades.
void rocket_helper::path_end() {
    if (course_.auto_tutor) course_.catcher().swipe = course_.help;
    timer[stop_steering].start(steering_time);
}

void rocket_helper::step() {
    if (help_end) alpha -= hand_fade_speed;
    if (course_.catcher().md || at_most(alpha, 0)) destroy();
}

}  // namespace orbit
