/*
 * Plays the solar system with all its parts on offer, and the globe two parts at a time. On the
 * globe each snap lowers `puzzle_in_bar`; once it is 0, the next part to land makes the globe
 * turn, next_pair() removes the finished pair and offers another, and the new side shows its slots
 * when the turn has ended. Both puzzles are complete when `puzzle_part_list` is empty.
 */
#include "puzzles/puzle_space_control.h"

#include "frame/bg.h"
#include "frame/sprites.h"

namespace orbit {
namespace {

constexpr int pair_size = puzle_space_control::pair_size;
constexpr double globe_bar_speed = 20;

bool on_globe() {
    return game().cur_stage == globe_stage;
}

}  // namespace

void puzle_space_control::on_create() {
    InfoPuzzleControl::on_create();
    set_scene();
    // Not shuffled, unlike the other puzzles: the globe deals out its parts and its slots in pairs
    // from two separate lists, which have to stay in step.
    lay_out<puzle_space_el, puzle_space_part>(*this, part_numbers(puzzl_name));
    for (PuzzleSlot& slot : world().all<PuzzleSlot>()) {
        slot.visible = !on_globe();
        puzzle_el_list.emplace_back(slot);
    }
    offer_parts(on_globe() ? pair_size : get_parts_num(puzzl_name));
    // The greeting's length is added, so that the first hint does not talk over it.
    timer[hint].start(hint_delay() + seconds(greet().length()));
    assembly().send("enter");
}

void puzle_space_control::draw(Canvas& canvas) {
    cached_sprite("spr_sun_podstavka").draw_at(canvas, room_centre + Vec2(0, 30));
    cached_sprite("spr_kontur").draw_at(canvas, room_centre_whole);
    InfoPuzzleControl::draw(canvas);
}

// With six parts the list shrinks from 6 to 4 to 2; the third call finds 2 and just empties it,
// which on_placed() takes as the end of the puzzle.
void puzle_space_control::next_pair() {
    // The last pair stays on the globe; the earlier ones give way to its own picture.
    if (puzzle_part_list.size() <= pair_size) return puzzle_part_list.clear();
    for (int i = 0; i < pair_size; ++i) {
        puzzle_part_list.front().destroy();
        puzzle_part_list.erase(puzzle_part_list.begin());
    }
    offer_parts(pair_size);
}

std::string puzle_space_control::picture_path(const std::string& prefix, int number) const {
    return folder() + prefix + get_space_puzzle_name(number) + ".png";
}

bool puzle_space_control::suits_hint(const PuzzlePart& part) const {
    // The last pair's places are counted on from those of the pairs before it.
    return static_cast<const puzle_space_part&>(part).in_bar &&
           (part.pos < pair_size || puzzle_part_list.size() == pair_size);
}

void puzle_space_control::set_scene() {
    if (on_globe()) {
        set_background("background/info_puzzle_planet_fn.png", puzzl_name + "_bg");
        instance_create<puzle_space_ts>(room_centre_whole, *this).set_animation("idle_0");
        return;
    }
    set_background("background/info_puzzle_planet_fon.png", puzzl_name + "_bg");
    loadSprite(folder() + "podstavka.png", "spr_sun_podstavka");
    loadSprite(folder() + "spr_sun_system_kontur.png", "spr_kontur");
}

void puzle_space_control::offer_parts(int count) {
    for (puzle_space_part& part : world().all<puzle_space_part>()) {
        part.visible = part.in_bar = count-- > 0;
    }
}

void puzle_space_ts::on_create() {
    set_sprite(loadSprite("minigames/game_puzzle_space/globe/puzzle_globus.json", "globe_anm"));
}

void puzle_space_ts::step() {
    // `check_el` lets this happen once per side; without it every step would take two more slots
    // off the list.
    if (animation().starts_with('i') && !check_el) show_slots();
}

void puzle_space_ts::animation_end() {
    if (!animation().starts_with('a')) return;
    check_el = false;
    set_animation("idle_" + to_text(anm_ind));
}

// Called for each part that lands, but goes on only when both of the pair have snapped.
void puzle_space_ts::user_event(int) {
    if (control_.puzzle_in_bar != 0) return;
    // A pair that was placed during the last turn must not leave its slots at the list's front.
    if (animation().starts_with('a')) show_slots();
    destr_part = true;
    // The turn uses the old number and the rest after it the new one: "action_0" is followed by
    // "idle_1".
    set_animation("action_" + to_text(anm_ind++));
    control_.puzzle_in_bar = pair_size;
}

void puzle_space_ts::show_slots() {
    check_el = true;
    auto& slots = control_.puzzle_el_list;
    for (int i = 0; i < pair_size && !slots.empty(); ++i) {
        if (PuzzleSlot* slot = slots.front().get()) slot->visible = true;
        slots.pop_front();
    }
}

void puzle_space_part::press() {
    if (in_bar) PuzzlePart::press();
}

void puzle_space_part::on_snap(PuzzleSlot& slot) {
    PuzzlePart::on_snap(slot);
    --control_.puzzle_in_bar;
}

void puzle_space_part::on_placed() {
    if (auto* globe = world().first<puzle_space_ts>()) {
        // Must come before the globe's event, which sets `puzzle_in_bar` back to 2 and so would
        // hide that the pair is complete.
        close_globe_bar();
        globe->user_event(puzle_space_ts::turn_if_pair_placed);
        // Set by the event just above if the globe has turned, and cleared here so that a pair is
        // removed once.
        if (std::exchange(globe->destr_part, false)) control_.next_pair();
    } else {
        close_bar();
        std::erase(control_.puzzle_part_list, Ref<PuzzlePart>(*this));
    }
    if (control_.puzzle_part_list.empty()) control_.complete_soon();
}

void puzle_space_part::close_globe_bar() {
    const bool pair_placed = control_.puzzle_in_bar == 0;
    for (puzle_space_part& part : world().all<puzle_space_part>()) {
        if (part.busy || part.pos <= pos) continue;
        // Not by where it stands: the other one of the pair may be held or flying anywhere.
        if (pair_placed || part.in_bar) {
            // After the first of a pair, its partner rises one step of 250. After the whole pair,
            // the later parts rise 2 * 250 = 500, yet move_up() lowers their `pos` by just 1,
            // which is why suits_hint() cannot rely on `pos` alone for the last pair.
            part.move_up(manner.bar_step * (pair_placed ? pair_size : 1), globe_bar_speed);
        }
    }
}

}  // namespace orbit
