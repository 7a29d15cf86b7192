/*
 * Makes the hint hand for the running puzzle and moves a part with it. After a rest the grip timer
 * calls user_event, which lifts the part and starts the hand toward the slot; step keeps the part
 * at the hand, and path_end lets go and starts the removal timer. In the tutorial the part's md is
 * set as if a finger held it.
 */
#include "puzzles/help_drag.h"

#include "puzzles/puzzle_control.h"

namespace orbit {
namespace {

constexpr double rest_frames = 15;
constexpr double carry_speed = 15;

DragHand& create_hand(Vec2 position) {
    const std::optional<PuzzleKind> kind = get_puzzle_type();
    if (kind == PuzzleKind::vehicle) return instance_create<help_drag_hand>(position);
    if (kind == PuzzleKind::space) return instance_create<help_drag_space>(position);
    return instance_create<help_drag_mks>(position);
}

}  // namespace

// on_create has already run when these fields are set, so it cannot use them; the report of the
// part's index waits in a timer until idd is there.
DragHand& help_drag(Vec2 from, Vec2 target, DragHand::Mode mode, PuzzlePart& part) {
    DragHand& hand = create_hand(from);
    hand.tar = target;
    hand.mode = mode;
    hand.idd = part;
    return hand;
}

void enable_parts(bool enabled) {
    for (PuzzlePart& part : world().all<PuzzlePart>()) part.mt_enable = enabled;
}

void DragHand::on_create() {
    HintHand::on_create();
    timer[grip].start(rest_frames);
    timer[report].start(1);
    give_way_if_held<DragHand>(any_part_held(), [] {
        if (auto* control = world().first<PuzzleControl>()) control->stop_hints();
    });
    go_if_hints_off();
}

void DragHand::on_destroy() {
    enable_parts(true);
}

void DragHand::on_timer(int number) {
    const PuzzlePart* part = idd.get();
    if (number == report && part) assembly().send("hint_detail+" + to_text(part->ind));
    if (number == grip) user_event(carry);
    if (number == removal) {
        return_part();
        destroy();
    }
}

// A smaller depth is nearer the front: with carried_depth at -110 and tar_depth at -150, the part
// goes to -150.
void DragHand::user_event(int) {
    PuzzlePart* part = idd.get();
    if (!part) return destroy();
    part->stop_path();
    // Never behind its own slot, nor behind the parts that it is going to cover.
    part->lift(std::min(carried_depth(), part->tar_depth));
    if (mode == Mode::tutorial) {
        part->md = true;
        snd(Sfx::pick_up);
    }
    drag_item = true;
    toggle();
    move_straight(tar, carry_speed);
}

void DragHand::step() {
    PuzzlePart* part = idd.get();
    if (!part) return;
    if (mode == Mode::tutorial) part->carry_to(position());
    if (!drag_item || part->busy) return;
    // The pause has made it drop the part, which is flying home.
    if (mode == Mode::tutorial && !part->md) return destroy();
    part->set_position(position());
}

void DragHand::path_end() {
    if (PuzzlePart* part = idd.get()) {
        if (!game().auto_puzzle) part->global_release();
        part->use_bar_mask();
    }
    if (mode == Mode::tutorial) on_tutorial_played();
    let_go();
}

void DragHand::let_go() {
    toggle();
    stop_path();
    timer[removal].start(rest_frames);
}

void DragHand::give_way_to(PuzzlePart& pressed) {
    if (mode == Mode::tutorial) {
        if (std::exchange(pressed.md, false)) destroy();
        return;
    }
    // Pressing another part sends the carried one home; if the carried part itself is pressed, it
    // stays where it is.
    if (idd.get() != &pressed) return_part();
    destroy();
}

void DragHand::return_part() {
    // Cleared first, and for a busy part too, so that step no longer moves the part with the hand.
    drag_item = false;
    PuzzlePart* part = idd.get();
    if (part && !part->busy) part->put_home(returned_depth(*part));
}

void help_drag_hand::on_tutorial_played() {
    assembly().send("tutorial_action");
    game().after_tutor = true;
}

}  // namespace orbit
