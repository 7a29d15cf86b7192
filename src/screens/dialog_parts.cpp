/*
 * Gives the parts of a dialog their press, snapping and drawing. Buttons align with one another
 * and ornaments with the room's centre column, and the same distance tests decide both when a
 * dragged part snaps and when a red guide line is drawn.
 */
#include "screens/dialog_parts.h"

#include "frame/fsnd.h"
#include "frame/sprites.h"
#include "screens/dlg.h"

namespace orbit {
namespace {

constexpr double button_snap = 10;
constexpr double column_snap = 15;
constexpr double column_guide_length = 512;
constexpr Colour layout_tint = Colour::hex(0x008000);
constexpr Colour guide_colour = Colour::hex(0xFF0000);

bool in_line(double a, double b) {
    return std::abs(a - b) < button_snap;
}

}  // namespace

void dlg_btn::on_create() {
    set_sprite(builtin_sprite("dlg_btn"));
}

// The action runs from inside the loop over dialogs, so without an open dialog nothing happens.
// The "exit" dialog hands its action to the farewell sound's call instead of running it here.
void dlg_btn::finish_press() {
    for (const dlg& dialog : world().all<dlg>()) {
        if (dialog.name == "exit") {
            snd_lfplay(chance().choose({"gc_bye_bye", "gc_come_again"}), {*this, action});
        } else {
            user_event(action);
        }
    }
}

void dlg_btn::act() {
    if (use) use();
}

void dlg_btn::snap() {
    for (const dlg_btn& other : world().all<dlg_btn>()) {
        // A button at y 444 jumps to a neighbour's 450; at 440 it stays, since the distance must
        // be under 10.
        if (in_line(y, other.y)) y = other.y;
        if (in_line(x, other.x)) x = other.x;
    }
}

void dlg_btn::write_position() const {
    if (on_windows()) get_btn_pos.write_position(ind, position());
}

void dlg_btn::draw(Canvas& canvas) {
    tint = dev_mode ? layout_tint : white;
    draw_self(canvas);
    spr.draw(canvas, {.position = position(), .colour = col, .alpha = alpha});
    if (!dragged()) return;
    for (const dlg_btn& other : world().all<dlg_btn>()) {
        // Without the first test the button would count as in line with itself.
        if (&other != this && (in_line(y, other.y) || in_line(x, other.x))) {
            canvas.line(other.position(), position(), {guide_colour});
        }
    }
}

bool DialogOrnament::near_centre_column() const {
    return std::abs(x - room_centre.x) < column_snap;
}

void DialogOrnament::snap() {
    if (near_centre_column()) x = room_centre.x;
}

void DialogOrnament::draw(Canvas& canvas) {
    draw_self(canvas);
    // Unlike a button's guides, this one shows throughout layout mode, even when nothing is
    // dragged.
    if (dev_mode && near_centre_column()) {
        canvas.line({room_centre.x, 0}, {room_centre.x, column_guide_length}, {guide_colour});
    }
}

}  // namespace orbit
