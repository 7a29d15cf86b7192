#include "frame/text_sprites.h"

#include <limits>

#include "frame/game.h"

namespace orbit {
namespace {

constexpr double any_height = std::numeric_limits<double>::infinity();
/// Sizes count the height of a line, of which the font's own size is this much.
constexpr double em_per_size = 0.9;

struct Entry {
    Text place;
    /// Keys of the text table, a line each. A text that is no key stands as it is.
    std::string_view first_line;
    std::string_view second_line;
    double font_size;
    Vec2 box;
};

constexpr Entry entries[] = {
    {Text::other_games, "other_games", {}, 22, {150, 100}},
    {Text::rate_us, "rate_us", {}, 26, {200, 100}},
    {Text::ok, "ok", {}, 36, {250, any_height}},
    {Text::no_internet, "no_internet", {}, 30, {400, any_height}},
    {Text::leave_feedback, "leave_feedback", {}, 26, {400, any_height}},
    {Text::like_and_rate, "like_game", "rate_it", 32, {1000, 120}},
    {Text::exit, "exit", {}, 42, {500, any_height}},
    {Text::retry_download, "retry download", {}, 26, {200, any_height}},
    {Text::start_en_language, "start en language", {}, 26, {200, any_height}},
    {Text::select_another_language, "select another language", {}, 26, {200, any_height}},
    {Text::no_internet_large, "no_internet", {}, 32, {800, any_height}},
};

/// Lines break a little early, so that a label keeps off its button's rim.
constexpr double rim = 0.92;

/// White lines of text at a size that counts the height of a line.
OwnedSprite letters(const std::string& text, double size, double width) {
    return runtime().lettering.make(text, size * em_per_size, width * rim);
}

}  // namespace

Sprite text_sprite(Text text) {
    return game().spr_text[static_cast<int>(text)];
}

void build_text_sprites(const TextTable& texts) {
    for (const Entry& entry : entries) {
        std::string text = texts.qel_get_loc_text(entry.first_line);
        if (!entry.second_line.empty()) text += "\n" + texts.qel_get_loc_text(entry.second_line);
        OwnedSprite& sprite = game().spr_text[static_cast<int>(entry.place)];
        sprite = entry.box.y == any_height ? _text_to_sprite(text, entry.font_size, entry.box.x)
                                           : qel_resize(entry.font_size, text, entry.box);
        text_sprite_align(sprite, Align::centre, Align::centre);
    }
}

OwnedSprite _text_to_sprite(const std::string& text, double font_size, double wrap_width) {
    // A single word that is too wide can only be made to fit by making it smaller.
    for (double size = font_size;; --size) {
        OwnedSprite sprite = letters(text, size, wrap_width);
        if (size <= 2 || sprite.width() <= wrap_width) return sprite;
    }
}

OwnedSprite qel_resize(double font_size, const std::string& text, Vec2 box) {
    const auto fits = [&](Sprite sprite) {
        return sprite.width() <= box.x && sprite.height() <= box.y;
    };
    OwnedSprite unbroken = letters(text, font_size, 0);
    if (fits(unbroken) && unbroken.width() <= box.x * rim) return unbroken;
    // A label reads best on few lines: rather than break it once more, it is made up to a third
    // smaller. The height over the size goes with the number of lines.
    constexpr double line_saved = 0.8;
    const double fewest_lines = unbroken.height() / font_size / line_saved;
    OwnedSprite best;
    double best_lines = 0;
    for (double size = font_size; size >= 2 && (!best || size >= font_size * 2 / 3); --size) {
        OwnedSprite sprite = letters(text, size, box.x);
        const double lines = sprite.height() / size;
        if (!fits(sprite) || (best && lines >= best_lines * line_saved)) continue;
        best = std::move(sprite);
        best_lines = lines;
        if (best_lines < fewest_lines) break;
    }
    return best ? std::move(best) : letters(text, 2, box.x);
}

void text_sprite_align(Sprite sprite, Align horizontal, Align vertical) {
    sprite.set_origin(sprite.size() * Vec2(int(horizontal), int(vertical)) / 2.0);
}

}  // namespace orbit
