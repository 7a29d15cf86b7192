#pragma once

#include "puzzles/pult.h"
#include "puzzles/puzzle_control.h"

namespace orbit {

/// Runs the two puzzles inside the station. The food puzzle goes on to the warming panel.
class puzle_mks_control : public InfoPuzzleControl {
public:
    /// In the order in which the panel lights them.
    std::vector<Ref<lamp>> lamp_list;

    void on_create() override;

    /// The last part is placed.
    void on_assembled();

private:
    [[nodiscard]] std::string picture_path(const std::string& prefix, int number) const override;
    void on_complete() override;
    void report_exit() override;

    void create_lamps();
};

/// Stays under its part. It takes presses, and does nothing with them.
class puzle_mks_el : public PuzzleSlot {
public:
    void on_create() override {}
};

/// A part of a puzzle inside the station. The last one placed ends the assembly.
class puzle_mks_part : public PuzzlePart {
public:
    static constexpr Manner kind{.first_depth = -100,
                                 .home_depth = -100,
                                 .held_depth = -300,
                                 .placed_offset = -10,
                                 .bar_step = 160};

    explicit puzle_mks_part(puzle_mks_control& control)
        : PuzzlePart(control, kind), control_(control) {}

private:
    void on_snap(PuzzleSlot&) override {}
    void on_placed() override;

    puzle_mks_control& control_;
};

}  // namespace orbit
