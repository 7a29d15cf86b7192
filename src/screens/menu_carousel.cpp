/*
 * Moves a row of stage buttons along a fixed arch. Each end step picks one kind of movement for
 * pos, then places every button from pos alone, and last hands d_pos on as pre_dpos. That
 * remembered step is what lets a released row coast. A coast ends by setting move_to, and the
 * glide that follows stops on a whole index.
 */
#include "screens/menu_carousel.h"

#include "frame/analytics.h"
#include "frame/fsnd.h"
#include "frame/helpers.h"
#include "frame/saves.h"
#include "frame/stages.h"

namespace orbit {
namespace {

constexpr Vec2 arch[] = {{58, 330},  {148, 296}, {252, 264}, {376, 236}, {512, 222},
                         {648, 236}, {772, 264}, {882, 296}, {966, 330}};
constexpr int arch_top = 4;
constexpr Vec2 parked_left{-50, 286};
constexpr Vec2 parked_right{1074, 286};

constexpr double glide_speed = 0.15;
constexpr double friction = 0.72;
// Must stay below coast_is_over: a coast slows to this speed at the least, and only a step under
// that limit ends it.
constexpr double slowest_coast = 0.1;
constexpr double fastest_coast = 10;
constexpr double coast_is_over = 0.11;

double scale_at(double x) {
    return 0.8 - 0.5 * lecf(0, room_centre.x, std::abs(room_centre.x - x));
}

}  // namespace

// Needs at least one value. An index outside the range is clamped to the nearest end, and a whole
// index gives its entry exactly. Halfway between 512 and 648 the result is 580.
double array_lval(std::span<const double> values, double index) {
    index = std::clamp(index, 0.0, values.size() - 1.0);
    const double before = values[static_cast<std::size_t>(index)];
    const double after = values[static_cast<std::size_t>(std::ceil(index))];
    return before + (after - before) * (index - std::floor(index));
}

void report_main_menu() {
    Place("main_menu").send("enter");
}

void menu_carousel::on_create() {
    last_ = get_stages_cnt(game().cur_chapter);
    game().action_sound.clear();
    game().minigame_pos.clear();
    lay_out_slots();

    const int progress = get_progress(game().cur_chapter);
    // With every stage done the row starts at the first button, not at the last one.
    pos = progress < last_ ? progress : 0;
    sd("PROGRESS: " + to_text(progress));
    if (std::exchange(game().kostyl, false)) snd_lfplay("gc_again_iss");
    for (int index = 0; index <= last_; ++index) add_button(index, progress);
    // The room may be drawn before its first end step.
    arrange_buttons();
    if (std::exchange(game().cooming_soon, false)) snd_lfplay("coming_soon");
}

// With last_ = 10 there are 6 parked slots on each side and 21 in all, and the arch's top is slot
// 6 + 4 = 10, which equals last_. arrange_buttons() counts on that.
void menu_carousel::lay_out_slots() {
    const int parked = std::max(0, last_ - arch_top);
    std::vector<Vec2> slots(parked, parked_left);
    slots.insert(slots.end(), std::begin(arch), std::end(arch));
    slots.insert(slots.end(), parked, parked_right);
    for (const Vec2 slot : slots) {
        pos_x.push_back(slot.x);
        pos_y.push_back(slot.y);
    }
}

void menu_carousel::add_button(int index, int progress) {
    auto& button = instance_create<btn_game>(position(), index, *this);
    button.current = index == progress;
    button.lock = index > progress;
    btns.emplace_back(button);
}

void menu_carousel::end_step() {
    move();
    arrange_buttons();
    pre_dpos = std::exchange(d_pos, 0);
}

// The order is the priority: a glide under way outranks a held button, and a held button outranks
// coasting. A row let go at rest between two buttons glides to the nearer one.
void menu_carousel::move() {
    if (move_to) return glide(*move_to);
    if (md) return advance();
    if (pre_dpos != 0) return coast();
    if (pos != std::round(pos)) move_to = std::round(pos);
}

// A step is 0.15 to 0.9 long: 0.3 at a distance of 2. The lower bound keeps the end from creeping.
// Arrival is noticed one frame later, without setting d_pos, so the last step isn't taken for a
// fling.
void menu_carousel::glide(double target) {
    if (pos == target) return move_to.reset();
    const double distance = std::abs(target - pos);
    d_pos = std::clamp(distance, 1.0, 6.0) * glide_speed * sign(target - pos);
    pos = at_least(std::abs(d_pos), distance) ? target : pos + d_pos;
}

void menu_carousel::coast() {
    d_pos =
        std::clamp(std::abs(pre_dpos * friction), slowest_coast, fastest_coast) * sign(pre_dpos);
    advance();
    // Rounds onward in the direction of travel, so the row never turns back. After a step of 0.2
    // come 0.144 and about 0.104, which ends the coast.
    if (std::abs(d_pos) < coast_is_over) move_to = d_pos > 0 ? std::ceil(pos) : std::floor(pos);
}

void menu_carousel::advance() {
    pos = std::clamp(pos + d_pos, 0.0, double(last_));
}

void menu_carousel::arrange_buttons() {
    for (const Ref<btn_game>& handle : btns) {
        btn_game* button = handle.get();
        if (!button) continue;
        // The button at pos gets slot last_, the top. As pos runs from 0 to last_, slots stay
        // within 0 to 2 * last_.
        const double slot = button->ind + last_ - pos;
        button->active = button->ind == std::lround(pos);
        button->set_position({array_lval(pos_x, slot), array_lval(pos_y, slot)});
        button->set_scale(scale_at(button->x));
        button->depth = -100 * button->scale.x;
        // Between two parked slots the interpolation gives exactly the parked x, so comparing for
        // equality works. A button on its way to the arch is already visible.
        button->visible = !equals_to_oneof(button->x, parked_left.x, parked_right.x);
    }
}

}  // namespace orbit
