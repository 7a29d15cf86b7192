#pragma once

#include <deque>

#include "puzzles/puzzle_control.h"

namespace orbit {

/// Runs the solar system, a plain assembly, and the globe, which is played a pair at a time.
class puzle_space_control : public InfoPuzzleControl {
public:
    static constexpr int pair_size = 2;

    /// How many continents of the globe's current pair have not snapped yet.
    int puzzle_in_bar = pair_size;
    /// The slots that the globe has still to show.
    std::deque<Ref<PuzzleSlot>> puzzle_el_list;

    void on_create() override;
    void draw(Canvas& canvas) override;

    /// Takes the placed pair off the list and, unless it was the last, puts the next in the bar.
    void next_pair();

private:
    [[nodiscard]] std::string picture_path(const std::string& prefix, int number) const override;
    [[nodiscard]] bool suits_hint(const PuzzlePart& part) const override;
    void on_complete() override { snd_lfplay(short_praise(), {*this, praise_ended}); }

    void set_scene();
    /// Shows the first so many of the parts that are left, and hides the others.
    void offer_parts(int count);
};

/// A slot of the solar system or the globe. The globe shows its slots a pair at a time.
class puzle_space_el : public PuzzleSlot {};

/// The turning globe. Each of its sides has room for one pair of continents.
class puzle_space_ts : public Instance {
public:
    enum UserEvent { turn_if_pair_placed = 0 };

    explicit puzle_space_ts(puzle_space_control& control) : control_(control) {}

    /// The number of the next turn.
    int anm_ind = 0;
    /// The slots of this side are shown.
    bool check_el = false;
    /// It has turned, and the placed pair has yet to be dealt with.
    bool destr_part = false;

    void on_create() override;
    void step() override;
    void animation_end() override;
    void user_event(int) override;

private:
    void show_slots();

    puzle_space_control& control_;
};

/// A planet or a continent. Only one that is offered in the bar can be taken.
class puzle_space_part : public PuzzlePart {
public:
    static constexpr Manner kind{.first_depth = -100,
                                 .home_depth = -10,
                                 .held_depth = -1000,
                                 .placed_offset = -10,
                                 .bar_step = 250};

    explicit puzle_space_part(puzle_space_control& control)
        : PuzzlePart(control, kind), control_(control) {}

    /// It is shown, and may be pressed.
    bool in_bar = false;

    void press() override;

private:
    [[nodiscard]] bool reports_miss_near(const PuzzleSlot& slot) const override {
        return slot.visible;
    }
    void on_snap(PuzzleSlot& slot) override;
    void on_placed() override;

    void close_globe_bar();

    puzle_space_control& control_;
};

}  // namespace orbit
