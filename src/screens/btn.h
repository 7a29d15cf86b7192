#pragma once

#include "frame/touch.h"

namespace orbit {

/// A push button. A press clicks and squashes it while every other button is disabled; its action
/// comes when the squash is over, wherever the finger is by then.
class btn : public mtObj {
public:
    enum UserEvent { action = 15 };

    /// Of the label that some buttons draw.
    Colour col = label_colour;
    /// How far the squash has come, from 0 (at rest) to 1.
    double btn_pos = 0;
    /// From the press until the action.
    bool btn_frozen = false;
    /// Placed anew by `align_ui` at every room start.
    bool btn_auto_align = true;

    void on_destroy() override;
    void room_start() override;
    void press() override;
    void step() override;
    void user_event(int number) override;
    void back_key() override { user_event(action); }
    void resume_after_pause() override;

protected:
    virtual void act() {}
    /// The squash is over.
    virtual void finish_press() { user_event(action); }

private:
    void come_to_rest();

    double btn_start_scale = 0;
    double btn_end_scale = 0;
};

/// A button that was laid out in an outer third of the room keeps its distance from that edge of
/// the view; one in the middle third stays with the room.
void align_ui(Instance& button);

/// Returns to the room left last.
class btnBack : public btn {
public:
    void on_create() override;

protected:
    void act() override;
};

}  // namespace orbit
