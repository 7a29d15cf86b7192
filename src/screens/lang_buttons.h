#pragma once

#include <string>

#include "screens/btn.h"

namespace orbit {

/// One language of the grid. It switches to that language, or fetches its voices first.
class btn_lang : public btn {
public:
    explicit btn_lang(std::string code) : locale(std::move(code)) {}

    const std::string locale;
    bool online = false;
    /// Its voice pack is not on the device.
    bool download = true;
    /// It is the current language.
    bool sel = false;
    /// It glows as the suggested choice.
    bool blink = false;

    void on_create() override;
    void press() override;
    void draw(Canvas& canvas) override;

private:
    void act() override;
    void draw_glow(Canvas& canvas);
    void draw_with_badges(Canvas& canvas) const;

    /// Runs from 0 to 2, and the glow is darkest at 1.
    double hl_alpha = 0;
    Sprite no_network_badge_;
    Sprite check_mark_;
    Sprite download_badge_;
};

/// Cancels a download, or leaves the language room. It sleeps until a language has been chosen.
class btn_loc_back : public btnBack {
public:
    void on_create() override;

private:
    void act() override;
};

/// The picture with a language's flag and name.
std::string language_picture_path(const std::string& code);

}  // namespace orbit
