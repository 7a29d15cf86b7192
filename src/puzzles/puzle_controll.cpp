/*
 * Sets up and runs the puzzle of one vehicle or rocket, from the greeting to the moment the
 * finished picture is handed to puzle_ts. Creation runs in a fixed order, because the vehicle
 * works out the assembly origin, the slots are placed from it, and the parts take their final
 * depth from the slots. While `active` is set, the tutorial move is pending, and this changes the
 * bar order, the hint phrase, the part that is hinted and the start of the hint timer. The
 * tutorial hand clears it, and so does picking up a part.
 */
#include "puzzles/puzle_controll.h"

#include "frame/bg.h"
#include "frame/sprites.h"
#include "frame/stages.h"
#include "puzzles/puzle_ts.h"

namespace orbit {
namespace {

constexpr int tutorial_part = 2;
constexpr double tutorial_delay = 10;

}  // namespace

void puzle_controll::on_create() {
    PuzzleControl::on_create();
    active = !game().setting.flag("tutor_puzzle");
    transport = get_name_ts();
    const bool rocket = is_rocket_name(transport);
    set_background(rocket ? "background/puzzle_rocket_bg.png" : "background/puzzle_bg.png",
                   "spr_bg_puzzle");
    // Loaded before the vehicle is created, since puzle_ts::on_create() reads this sprite from the
    // cache.
    loadSprite(contour_path(transport), "spr_contour");
    const std::vector<int> order = bar_order();
    const auto& vehicle = instance_create<puzle_ts>(puzle_ts::measuring_point);
    if (rocket) create_rocket_stand(transport);
    create_slots<puzle_el>(transport, {vehicle.xx, vehicle.yy});
    create_parts<puzle_part>(*this, transport, order);
    greet();
    assembly().send("enter");
}

void puzle_controll::user_event(int number) {
    // In the tutorial the first hint is timed from the end of the greeting; otherwise greet() has
    // started the usual wait already.
    if (number == greeting_ended) return timer[hint].start(tutorial_delay);
    PuzzleControl::user_event(number);
}

void puzle_controll::key_held(Key key) {
    // A debugging aid: plays the puzzle again with its tutorial.
    if (key != Key::space) return;
    game().setting.set("tutor_puzzle", 0);
    world().restart_room();
}

std::string puzle_controll::picture_path(const std::string& prefix, int number) const {
    return "transport/" + transport + "/" + prefix + transport + "_" + to_text(number) + "_0.png";
}

std::string puzle_controll::hint_phrase() const {
    return active ? one_of("ph_light_tutor_auto_puzzle_", 2) : PuzzleControl::hint_phrase();
}

bool puzle_controll::suits_hint(const PuzzlePart& part) const {
    return active ? part.pos == 0 : PuzzleControl::suits_hint(part);
}

void puzle_controll::show_hint() {
    if (any_part_held()) return;
    if (!active) return PuzzleControl::show_hint();
    const DragHand* hand = send_hand(DragHand::Mode::tutorial);
    // With no hand sent, `active` stays set, so the next hint round tries the tutorial move again.
    if (!hand) return;
    active = false;
    if (hand->alive()) enable_parts(false);
}

void puzle_controll::on_complete() {
    put_away();
    stop_hints();
    snd_lfplay(any_praise());
    if (auto* vehicle = world().first<puzle_ts>()) {
        vehicle->draw_contour = false;
        vehicle->user_event(puzle_ts::start_completion);
    }
}

std::vector<int> puzle_controll::bar_order() const {
    std::vector<int> order = shuffled_part_numbers(transport);
    if (active) {
        // Puts the tutorial part at place 0, the one suits_hint() accepts, and keeps the others in
        // their shuffled order: 3, 0, 2, 1 becomes 2, 3, 0, 1.
        std::stable_partition(order.begin(), order.end(),
                              [](int number) { return number == tutorial_part; });
    }
    return order;
}

void puzle_controll::greet() {
    const std::string stem = is_rocket_name(transport) ? "ph_lets_assemble_r" : "ph_lets_assemble";
    snd_lfplay(one_of(stem + digits_of(transport) + "_", 2),
               active ? Callback(*this, greeting_ended) : Callback());
    if (!active) wait_for_hint();
}

void puzle_part::on_placed() {
    // The flag is used up only when no hand is in the room, because the exchange is skipped
    // otherwise.
    if (!world().exists<DragHand>() && std::exchange(game().after_tutor, false)) {
        assembly().send("after_tutorial_success");
    }
    close_bar();
    // Parts are busy from the moment they snap, so one that is still sliding counts as done here.
    if (!world().first<puzle_part>([](const puzle_part& part) { return !part.busy; })) {
        control_.complete_soon();
    }
}

}  // namespace orbit
