#pragma once

#include "frame/fsnd.h"
#include "frame/hint_hand.h"
#include "frame/touch.h"

namespace orbit {

class photo_camera;

/// The photo game: three views, and a photo of each at a press on the camera button. It and the
/// button live as long as the room.
class photo_controller : public Instance {
public:
    enum TimerNumber { hint = 0 };
    enum UserEvent { shoot = 0 };

    /// The number of the next photo, from 1.
    int cur_photo = 1;
    /// The moment of the picture has come.
    bool make_photo = false;
    /// The hint timer is not to be set again yet.
    bool busy = false;
    Phrase snd_foto;

    void on_create() override;
    void on_timer(int) override;
    void step() override;
    void user_event(int) override { take_picture(); }
    void key_held(Key key) override;

    [[nodiscard]] photo_camera& camera() const;

private:
    /// Takes the picture if its moment has come and the last one has gone.
    void take_picture();
    void show_scene();
    void create_viewfinder();

    Ref<photo_camera> camera_;
    bool left_ = false;
    /// The next view's picture, loaded while this one is played so that it has been decoded by the
    /// time it is shown.
    OwnedSprite next_view_;

    friend class photo_camera;
    /// The flash and the photo's frame and glare, loaded before they are wanted for the same
    /// reason: the flash as the room starts, the others as the button is pressed.
    OwnedSprite flash_, frame_, glare_;
};

/// The camera button.
class photo_camera : public mtObj {
public:
    explicit photo_camera(photo_controller& controller) : controller_(controller) {}

    /// It has been pressed and its picture not yet taken.
    bool md = false;
    /// The tutorial has just taken a photo.
    bool anl_photo = false;
    bool block_camera = false;

    void on_create() override;
    void press() override;
    /// Wherever the finger has slid to, or the hints would stop for good.
    void global_release() override { controller_.busy = false; }

private:
    photo_controller& controller_;
};

/// The viewfinder, or the flash.
class photo_interface : public Instance {
public:
    explicit photo_interface(photo_controller& controller) : controller_(controller) {}

    /// It is fading out.
    bool vspishka = false;

    void step() override;

private:
    photo_controller& controller_;
};

/// The hand that presses the camera button. The tutorial's takes the first photo itself.
class photo_helper : public HintHand {
public:
    enum TimerNumber { leave = 0 };

    explicit photo_helper(photo_controller& controller) : controller_(controller) {}

    bool first_help = false;

    void on_create() override;
    void step() override;
    void on_timer(int) override { destroy(); }

private:
    photo_controller& controller_;
};

}  // namespace orbit
