#pragma once

#include "puzzles/puzzle_control.h"

namespace orbit {

/// Runs the puzzle of a road vehicle or a rocket. On the first visit a hand places the first part.
class puzle_controll : public PuzzleControl {
public:
    /// The tutorial hand is still to play the first move.
    bool active = false;
    std::string transport;

    void on_create() override;
    void user_event(int number) override;
    void key_held(Key key) override;

private:
    [[nodiscard]] std::string picture_path(const std::string& prefix, int number) const override;
    [[nodiscard]] std::string hint_phrase() const override;
    [[nodiscard]] bool suits_hint(const PuzzlePart& part) const override;
    void show_hint() override;
    void on_complete() override;

    [[nodiscard]] std::vector<int> bar_order() const;
    void greet();
};

/// A slot of a vehicle.
class puzle_el : public PuzzleSlot {};

/// A part of a vehicle. It snaps as soon as it is dragged near its slot, and a child who picks one
/// up before the tutorial hand has played the first move is spared that move.
class puzle_part : public PuzzlePart {
public:
    static constexpr Manner kind{.first_depth = -10,
                                 .home_depth = -10,
                                 .held_depth = -300,
                                 .placed_offset = 10,
                                 .bar_step = 160};

    explicit puzle_part(puzle_controll& control) : PuzzlePart(control, kind), control_(control) {}

private:
    [[nodiscard]] bool snaps_while_held() const override { return true; }
    void on_pick_up() override { control_.active = false; }
    void on_placed() override;

    puzle_controll& control_;
};

}  // namespace orbit
