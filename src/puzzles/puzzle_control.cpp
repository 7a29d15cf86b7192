/*
 * Holds what the puzzles share: layout from the table, the side bar, the hint round and the way
 * out. The hint timer speaks a phrase, whose end restarts the timer and sends the hand, so hints
 * repeat until stop_hints(). Completion passes through a short timer to on_complete(). In an
 * information puzzle the end of the praise starts one more timer, which clears the room and
 * advances the stage.
 */
#include "puzzles/puzzle_control.h"

#include <numeric>

#include "frame/sprites.h"
#include "frame/stages.h"
#include "frame/view.h"

namespace orbit {
namespace {

constexpr double slot_depth_offset = -45;
constexpr Vec2 bar_top_place{85, 170};
constexpr double bar_margin = 8;
constexpr double bar_closing_speed = 10;
constexpr double leaving_delay = 20;

}  // namespace

double sprite_scale_box(double box_width, double box_height, Sprite sprite) {
    // The tighter side decides: a sprite of 324 by 132 in a box of 162 by 132 gets min(0.5, 1) =
    // 0.5. Small sprites are enlarged.
    return std::min(box_width / sprite.width(), box_height / sprite.height());
}

void PuzzleControl::on_create() {
    SessionOwner::on_create();
    runtime().randomize();
}

void PuzzleControl::on_timer(int number) {
    if (number == completion) return user_event(complete);
    speak_hint(hint_phrase(), {*this, hint_spoken});
}

void PuzzleControl::user_event(int number) {
    if (number == complete) on_complete();
    if (number != hint_spoken) return;
    // Restarted before the hand is sent, so the round goes on even if there is no part to show.
    wait_for_hint();
    show_hint();
}

void PuzzleControl::draw(Canvas& canvas) {
    // At 10 a draw, the bar of 170 is gone after 17 draws.
    if (bar_hide && bar_width > 0) bar_width -= bar_closing_speed;
    canvas.rectangle(Box::sized(view().corner(), {bar_width, view().height()}), {black, 0.5});
    draw_banner_place(canvas);
}

std::string PuzzleControl::hint_phrase() const {
    // Until a puzzle has been finished, about half of the hints are general nudges.
    if (!game().setting.flag("tutor_puzzle") && chance().coin()) return any_nudge();
    return one_of("ph_light_tutor_puzzle_", 4);
}

DragHand* PuzzleControl::send_hand(DragHand::Mode mode) {
    // Takes the first unplaced part that the puzzle allows, then a slot with the same key; if
    // either is missing, no hand is sent.
    auto* part = world().first<PuzzlePart>(
        [this](const PuzzlePart& waiting) { return !waiting.busy && suits_hint(waiting); });
    if (!part) return nullptr;
    const auto* slot =
        world().first<PuzzleSlot>([part](const PuzzleSlot& free) { return free.ind == part->ind; });
    return slot ? &help_drag(part->position(), slot->position(), mode, *part) : nullptr;
}

void PuzzleControl::put_away() {
    world().destroy_all<PuzzleSlot>();
    bar_hide = true;
    game().setting.store("tutor_puzzle", 1);
}

std::vector<int> PuzzleControl::part_numbers(const std::string& name) {
    std::vector<int> numbers(get_parts_num(name));
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

std::vector<int> PuzzleControl::shuffled_part_numbers(const std::string& name) {
    std::vector<int> numbers = part_numbers(name);
    chance().shuffle(numbers);
    chance().shuffle(numbers);
    return numbers;
}

const puzzle_pack_row& PuzzleControl::row_of(const std::string& name, int number) {
    // Numbers count from the end of the table: of five rows, number 0 is the last and number 4 the
    // first. The number must be below the row count, as nothing checks it here.
    return get_puzzle_pack(name).rbegin()[number];
}

Vec2 PuzzleControl::bar_place(int pos, double bar_step) {
    // Place 2 with a step of 160 is at y = 170 + 320 = 490. The view's offset keeps the bar at the
    // edge of what is seen.
    return bar_top_place + Vec2(game().view_x, bar_step * pos);
}

void PuzzleControl::furnish(PuzzleSlot& slot, const puzzle_pack_row& row, int number) const {
    slot.ind = row.key;
    slot.depth = row.depth + slot_depth_offset;
    slot.set_sprite(loadSprite(picture_path("spr_pc_", number), "spr_partC_" + to_text(number)));
}

void PuzzleControl::furnish(PuzzlePart& part, const puzzle_pack_row& row, int number) const {
    part.ind = row.key;
    part.set_sprite(loadSprite(picture_path("spr_p_", number), "spr_part_" + to_text(number)));
    for (const PuzzleSlot& slot : world().all<PuzzleSlot>()) {
        // The placed depth is relative to the slot: a row depth of 5 gives a slot at -40, and an
        // offset of 10 a part at -30.
        if (slot.ind == part.ind) part.tar_depth = slot.depth + part.manner.placed_offset;
    }
    part.spr_image_scale = part.bar_scale =
        sprite_scale_box(bar_width - bar_margin, bar_item_height - bar_margin, part.sprite());
}

void InfoPuzzleControl::on_create() {
    PuzzleControl::on_create();
    puzzl_name = get_name_puzzle_part();
}

void InfoPuzzleControl::on_timer(int number) {
    if (number != leaving) return PuzzleControl::on_timer(number);
    world().destroy_all<PuzzlePart>();
    // Its references are to the parts just destroyed.
    puzzle_part_list.clear();
    put_away();
    // Reported before the stage advances, because an override looks in the room for the warming
    // panel.
    report_exit();
    advance_stage();
}

void InfoPuzzleControl::user_event(int number) {
    if (number == praise_ended) return timer[leaving].start(leaving_delay);
    PuzzleControl::user_event(number);
}

std::string InfoPuzzleControl::folder() const {
    return "minigames/game_puzzle_space/" + puzzl_name + "/";
}

Phrase InfoPuzzleControl::greet() {
    // Stages count from 0, the phrases from 1.
    return snd_lfplay("ph_lets_assemble_iss_" + to_text(game().cur_stage + 1));
}

}  // namespace orbit
