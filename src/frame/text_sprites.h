#pragma once

#include <string>

#include "frame/basics.h"
#include "texts/text_table.h"

namespace orbit {

/// The places of `spr_text`.
enum class Text {
    other_games = 3,
    rate_us = 6,
    ok = 7,
    no_internet = 8,
    leave_feedback = 10,
    like_and_rate = 11,
    exit = 14,
    retry_download = 17,
    start_en_language = 18,
    select_another_language = 19,
    no_internet_large = 20,
};

/// White and centred. It is replaced after the language room, so take it when you draw it.
Sprite text_sprite(Text text);

/// Makes every entry of `spr_text` from the table, freeing what was there.
void build_text_sprites(const TextTable& texts);

/// In lines no wider than `wrap_width`.
OwnedSprite _text_to_sprite(const std::string& text, double font_size, double wrap_width);
/// Broken into lines and made smaller until it lies inside the box, on as few lines as a size up to
/// a third smaller allows.
OwnedSprite qel_resize(double font_size, const std::string& text, Vec2 box);

enum class Align { start = 0, centre = 1, end = 2 };
void text_sprite_align(Sprite sprite, Align horizontal, Align vertical);

}  // namespace orbit
