#pragma once

#include <optional>
#include <string>

#include "frame/touch.h"

namespace orbit {

/// The pause menu. It keeps the game room as it is, shows a picture of it in `rm_pause`, and always
/// goes back to the kept room before it carries out what was chosen.
class pause : public mtObj {
public:
    enum UserEvent { go_back = 0, dismiss = 1 };
    enum class Mode { none = 0, resume = 1, replay = 2, home = 3, dismissed = 4 };

    Mode mode = Mode::none;
    Room goto_room = Room::none;
    std::string pause_img;

    void on_create() override;
    void on_destroy() override;
    void room_start() override;
    void room_end() override;
    void user_event(int number) override;
    void back_key() override;
    void key_pressed(Key key) override;
    void draw(Canvas& canvas) override;

    /// Leaves the pause room with that outcome.
    void choose(Mode outcome);

private:
    void furnish();
    void return_to_game();
    void pause_metrica(const std::optional<std::string>& suffix);

    Sprite spr_image_pause;
    Sprite spr_base;
    OwnedSprite screenshot_;
    Ref<Instance> scr;
    Ref<Instance> layer_pause;
    Ref<Instance> layer_base;
    /// The game room has not been left yet.
    bool setting_out_ = true;
};

/// The name of the current mini-game's picture under "menu/pause/".
std::string get_pause_image();

}  // namespace orbit
