/*
 * Moves one part between its place in the bar, the finger and its slot. A press sets `md`; a snap
 * clears it and sets `busy`, which stays set for good, and anything else sends the part home.
 * Slides onto a slot, flights home and shifts in the bar all finish in path_end(), which either
 * places the part or puts it back. `home` moves up as the bar closes, whatever the part is doing,
 * unless it is busy.
 */
#include "puzzles/puzzle_part.h"

#include "frame/sprites.h"
#include "puzzles/help_drag.h"
#include "puzzles/puzzle_control.h"

namespace orbit {
namespace {

constexpr Vec2 bar_cell{170, 160};
constexpr double growth_distance = 130;
constexpr double start_report_delay = 5;
constexpr double bar_speed = 10;

constexpr double held_reach = 120;
constexpr double held_snap_speed = 14;
constexpr double drop_reach = 150;
constexpr double drop_snap_speed = 20;

}  // namespace

bool any_part_held() {
    return world().first<PuzzlePart>([](const PuzzlePart& part) { return part.md; });
}

void PuzzlePart::on_create() {
    home = position();
    depth = manner.first_depth;
    b_size_ = fixed_banner_size();
    use_bar_mask();
}

void PuzzlePart::on_timer(int) {
    // Reports a drag only if the part has left its place by then.
    if (!equal(position(), home)) assembly().send("start_detail+" + to_text(ind));
}

void PuzzlePart::step() {
    // Only the sideways distance counts, so a part sliding up the bar keeps its small size. This
    // stands before the `busy` check so that the part goes on growing while it slides onto its
    // slot.
    spr_image_scale = glm::mix(bar_scale, 1.0, lecf(0, growth_distance, x - home.x));
    if (busy) return;
    follow_finger();
    if (!md || !snaps_while_held()) return;
    PuzzleSlot* slot = world().nearest<PuzzleSlot>(position());
    // The nearest slot of all must be its own and within 120. A dropped part instead looks among
    // its own slots only, and within 150.
    if (!slot || slot->ind != ind || distance_to(*slot) >= held_reach) return;
    game().help_destr = true;
    // A part exactly on its slot starts 1 to the left, or its path would have no length.
    snap(*slot, position() - Vec2(equal(position(), slot->position()) ? 1 : 0, 0), held_snap_speed);
}

void PuzzlePart::end_step() {
    if (!md) return;
    // Only what shows counts: a picture's clear margin could keep it from reaching its slot.
    keep_in_reach(*this, drawn_look().transform()(sprite().bounds()), b_size_);
}

void PuzzlePart::press() {
    if (busy) return;
    for (DragHand& hand : world().all<DragHand>()) hand.give_way_to(*this);
    // A second finger on the held part takes it over, which must not make it jump.
    if (md) return grab();
    if (any_part_held() || on_path()) return;
    on_pick_up();
    grab();
    snd(Sfx::pick_up);
    // No hint comes while the part is held; path_end() starts the wait again.
    control_.stop_hints();
    lift(manner.held_depth);
    timer[report_start].start(start_report_delay);
}

void PuzzlePart::global_release() {
    // Clearing `md` here makes a second release, or one for a part that was not held, do nothing.
    if (!std::exchange(md, false) || busy) return;
    // Where parts snap while they are held, letting go never places one.
    PuzzleSlot* slot = game().auto_puzzle ? nullptr : nearest_own_slot();
    if (slot && distance_to(*slot) < drop_reach) {
        return snap(*slot, position() - Vec2(1, 1), drop_snap_speed);
    }
    snd(Sfx::part_return);
    if (equal(position(), home)) {
        // Gives the flight home a length of 1 instead of 0; at its end put_home() restores the
        // mask and depth that press() changed.
        y += 1;
        assembly().send("tap_detail+" + to_text(ind));
    } else {
        report_miss();
    }
    fly_home();
}

void PuzzlePart::resume_after_pause() {
    // A part held when the pause began is let go as if the finger had been lifted.
    global_release();
    Draggable::resume_after_pause();
}

void PuzzlePart::path_end() {
    control_.wait_for_hint();
    if (!busy) return put_home(manner.home_depth);
    assembly().send("success_detail+" + to_text(ind));
    // The hands are told before on_placed(), since an override there checks whether one is still
    // in the room.
    for (DragHand& hand : world().all<DragHand>()) hand.let_go();
    lift(tar_depth);
    on_placed();
}

void PuzzlePart::draw(Canvas& canvas) {
    sprite().draw(canvas, drawn_look());
}

void PuzzlePart::lift(double to_depth) {
    mask = {};
    depth = to_depth;
}

void PuzzlePart::use_bar_mask() {
    mask = builtin_mask("spr_mask_puzzle", bar_cell);
}

void PuzzlePart::put_home(double at_depth) {
    md = false;
    stop_path();
    set_position(home);
    use_bar_mask();
    depth = at_depth;
}

void PuzzlePart::move_up(double distance, double speed) {
    // One that is still sliding onto its slot is renumbered too, since it closes the bar next.
    --pos;
    if (busy) return;
    // Changed even for a part that is held or carried, so that it later returns to the right
    // place.
    home.y -= distance;
    const auto carries_this = [this](const DragHand& hand) { return hand.carries(*this); };
    if (md || world().first<DragHand>(carries_this)) return;
    // One in the bar's column slides up; one in flight is sent off again towards its new home.
    if (equal(x, home.x)) return move_straight(home, speed);
    fly_home();
}

void PuzzlePart::close_bar() {
    for (PuzzlePart& part : world().all<PuzzlePart>()) {
        // If the part at place 1 of four is placed, those at 2 and 3 become 1 and 2. Each is one
        // step higher.
        if (part.pos > pos) part.move_up(manner.bar_step, bar_speed);
    }
}

PuzzleSlot* PuzzlePart::nearest_own_slot() const {
    PuzzleSlot* best = nullptr;
    for (PuzzleSlot& slot : world().all<PuzzleSlot>()) {
        // Several slots may share a key, and the closest of them wins; without a match the result
        // is null.
        if (slot.ind == ind && (!best || distance_to(slot) < distance_to(*best))) best = &slot;
    }
    return best;
}

double PuzzlePart::distance_to(const Instance& other) const {
    return glm::distance(position(), other.position());
}

void PuzzlePart::snap(PuzzleSlot& slot, Vec2 from, double speed) {
    snd(Sfx::snap);
    md = false;
    // Set at the start of the slide, so the part can no longer be picked up and other code counts
    // it as done.
    busy = true;
    follow({from, slot.position()}, speed);
    on_snap(slot);
}

void PuzzlePart::report_miss() {
    const PuzzleSlot* slot = world().nearest<PuzzleSlot>(position());
    if (!slot || !reports_miss_near(*slot)) return;
    send_event(assembly().name, {"puzzle_" + to_text(ind) + "_wrong", to_text(slot->ind)});
}

// From 500 away the speed is (200 + 350) / 10 = 55, about 9 steps; even from very far it stays
// below 10 / 0.7, or some 14 steps.
void PuzzlePart::fly_home() {
    // The farther the faster, so that no flight takes more than half a second.
    move_straight(home, (200 + 0.7 * glm::distance(position(), home)) / 10);
}

}  // namespace orbit
