#pragma once

#include <array>
#include <string>

#include "frame/basics.h"

namespace orbit {

inline constexpr const char* photo_folder = "minigames/game_photos/";

/// The file of the current stage's view of that number, 1 to 3.
std::string photo_path(int number);

/// A picture that has just been taken: it shrinks, wobbles, slides to the bottom left corner and
/// fades away.
class photo : public Instance {
public:
    explicit photo(int number) : number_(number) {}

    double def_scale = 1;
    double def_bg_scale = 1.03;
    bool small_photo = false;

    void on_create() override;
    void draw(Canvas& canvas) override;
    void step() override;
    void path_end() override { endflag = true; }
    void on_timer(int number) override;
    void on_destroy() override;

private:
    enum TimerNumber { slide_away = 0, fade_away = 1 };

    /// The white frame, the picture and the glare, back to front.
    std::array<Ref<engine::Layer>, 3> layers_;
    int number_;
    /// A new wobble is due; it is fading out.
    bool endflag = false;
    bool hideflag = false;
};

}  // namespace orbit
