#pragma once

#include <optional>
#include <span>
#include <vector>

#include "screens/btn_game.h"

namespace orbit {

/// The main menu's arch of stage buttons. It follows a finger, coasts after a fling, and then
/// glides until one button stands at the top.
class menu_carousel : public Instance {
public:
    /// The index of the button at the top; fractional while it moves.
    double pos = 0;
    /// How far `pos` moves in this frame, as a held button tells it, and how far it moved last.
    double d_pos = 0;
    double pre_dpos = 0;
    /// The end of the glide that is under way.
    std::optional<double> move_to;
    /// A button is held.
    bool md = false;
    /// The stages, and then the coming-soon button.
    std::vector<Ref<btn_game>> btns;

    void on_create() override;
    void end_step() override;

private:
    void lay_out_slots();
    void add_button(int index, int progress);
    void move();
    void glide(double target);
    void coast();
    void advance();
    void arrange_buttons();

    int last_ = 0;
    /// The slots, with enough parked ones at either end that every button always has one.
    std::vector<double> pos_x;
    std::vector<double> pos_y;
};

/// The entry at a fractional index, on the straight line between its neighbours.
double array_lval(std::span<const double> values, double index);

/// The creation code of `rm_menu`.
void report_main_menu();

}  // namespace orbit
