#pragma once

#include "frame/game.h"
#include "screens/btn.h"

namespace orbit {

/// Flips and saves one of the game's switches, and starts or stops the menu music with it.
class SwitchButton : public btn {
public:
    void on_create() override;

protected:
    /// The picture has two frames: off and on.
    SwitchButton(const char* picture, bool Game::*setting) : picture_(picture), setting_(setting) {}

private:
    void act() override;

    const char* picture_;
    bool Game::*setting_;
};

class btnSound : public SwitchButton {
public:
    btnSound() : SwitchButton("btnSound", &Game::sound) {}
};

class btnMusic : public SwitchButton {
public:
    btnMusic() : SwitchButton("btnMusic", &Game::music) {}
};

}  // namespace orbit
