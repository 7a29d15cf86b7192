#pragma once

#include "frame/game.h"
#include "screens/btn.h"
#include "screens/layout_tables.h"

namespace orbit {

/// What the layout tool adds to every part of a dialog. In a desktop run Tab switches the layout
/// mode, in which the part is dragged instead of pressed; Home writes its position to its table.
template <class Base>
class LaidOut : public Base {
public:
    /// Its row in its layout table.
    int ind = -1;
    bool dev_mode = false;
    /// A finger that pressed it is still down.
    bool md = false;

    void press() override {
        md = true;
        grab_offset_ = this->position() - this->mt_mouse;
        if (!dev_mode) Base::press();
    }
    void global_release() override { md = false; }
    void step() override {
        if (dragged()) {
            this->set_position(this->mt_mouse + grab_offset_);
            snap();
        }
        Base::step();
    }
    void key_pressed(Key key) override {
        if (key == Key::tab && on_windows()) dev_mode = !dev_mode;
        if (key == Key::home) write_position();
    }

protected:
    [[nodiscard]] bool dragged() const { return dev_mode && md; }
    virtual void snap() = 0;
    virtual void write_position() const = 0;

private:
    Vec2 grab_offset_ = {};
};

/// A dialog's labelled button. It snaps to the rows and columns of the others.
class dlg_btn : public LaidOut<btn> {
public:
    void (*use)() = nullptr;
    /// The label.
    Sprite spr;

    void on_create() override;
    void draw(Canvas& canvas) override;

private:
    void finish_press() override;
    void act() override;
    void snap() override;
    void write_position() const override;
};

/// A part that is only shown. It snaps to the room's centre column.
class DialogOrnament : public LaidOut<mtObj> {
public:
    void draw(Canvas& canvas) override;

private:
    void snap() override;
    [[nodiscard]] bool near_centre_column() const;
};

/// Its sprite is a text sprite, and its tint the text's colour.
class dlg_text : public DialogOrnament {
    void write_position() const override { get_text_pos.write_position(ind, position()); }
};

class dlg_pic : public DialogOrnament {
    void write_position() const override { get_pic_pos.write_position(ind, position()); }
};

}  // namespace orbit
