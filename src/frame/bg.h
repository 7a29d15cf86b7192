#pragma once

#include <string>

#include "frame/basics.h"

namespace orbit {

inline constexpr const char* space_backdrop_path = "background/animation_bg/bg_space_0.json";

/// The room's background. It picks the picture of the rooms where that is fixed; in the others the
/// controller gives it one. In the main menu it answers the back key with the exit dialog.
class bg : public Instance {
public:
    void on_create() override;
    void room_start() override;
    void back_key() override;

private:
    bool furnished_ = false;
};

/// Gives the room's background the sprite that `loadSprite` has for these.
void set_background(const std::string& path, const std::string& cache_name);

}  // namespace orbit
