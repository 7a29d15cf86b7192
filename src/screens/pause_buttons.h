#pragma once

#include "screens/btn.h"

namespace orbit {

/// Opens the pause menu. It keeps to the view's top right corner, over everything else.
class PauseBtn : public btn {
public:
    void on_create() override;
    void begin_step() override;
    void draw(Canvas&) override { keep_in_corner(); }
    void draw_end(Canvas& canvas) override { draw_self(canvas); }

private:
    void act() override;
    void keep_in_corner();
};

/// Continues the game.
class pBack : public btn {
public:
    void on_create() override;

private:
    void act() override;
};

/// Plays the room again from its start.
class pRetry : public btn {
public:
    void on_create() override;

private:
    void act() override;
};

/// Gives up the stage for the main menu. It also stands alone in the parade.
class pHome : public btn {
public:
    /// The room that it stands in.
    Room pre_room = Room::none;

    void on_create() override;

private:
    void act() override;
};

}  // namespace orbit
