/*
 * Checks the translations and how they are drawn. Table tests compare the languages with each
 * other, typesetting tests paint short strings and judge them by size and by inked pixels per
 * column, and the sprite test rebuilds the game's text sprites in each language and measures them
 * against fixed boxes. The list of languages drives the checks of completeness, glyphs and fit, so
 * a language missing from it goes untested there.
 */
#include <bit>
#include <set>

#include "frame/text_sprites.h"
#include "support/rig.h"

namespace orbit {
namespace {

const Lines languages = {"ru", "en", "ar", "de", "es", "fa", "fr", "hi", "id", "it",
                         "nl", "pl", "pt", "ro", "th", "tr", "uk", "vi", "zh"};

TextTable table_of(std::string_view language) {
    TextTable table;
    table.qel_loc_text(language);
    return table;
}

TEST(TextTable, EachLanguageHasItsOwnTextsAndAnyOtherCodeGetsEnglish) {
    std::set<std::string> questions;
    TextTable table = table_of("XX");
    EXPECT_EQ(table.qel_get_loc_text("exit"), "Are you sure you want to quit?");
    for (const std::string& language : languages) {
        // One table is switched through the whole list, so a text left over from the language
        // before would show as a count that differs from the keys.
        table.qel_change_loc(language);
        EXPECT_EQ(table.loc_val.size(), table.loc_key.size());
        EXPECT_THAT(table.loc_val, Not(Contains("")));
        questions.insert(table.qel_get_loc_text("exit"));
    }
    // The set keeps one copy of equal questions, so the sizes agree only when no two languages
    // share the same wording.
    EXPECT_EQ(questions.size(), languages.size());
    // Codes are case-sensitive: "FR" is not "fr" and falls back to English.
    EXPECT_EQ(table_of("FR").loc_val, table_of("en").loc_val);
}

struct Typesetting : Rig {
    host::Image paint(std::string_view text, double wrap = 0) {
        return host.typesetter->paint(text, 60, wrap);
    }

    static bool inked(const host::Image& image, int x, int y) {
        // The lowest byte of a pixel is its opacity, so even faint edges count as ink.
        return (pixel_at(image, x, y) & 255) > 0;
    }
    static int ink_in_column(const host::Image& image, int x) {
        int count = 0;
        for (int y = 0; y < image.height; ++y) count += inked(image, x, y);
        return count;
    }
    static bool has_gap(const host::Image& image) {
        // Three columns at either edge are left out, because an empty margin is no gap between
        // letters.
        for (int x = 3; x < image.width - 3; ++x) {
            if (ink_in_column(image, x) == 0) return true;
        }
        return false;
    }
    /// A character that no font has is painted as its number in a large, thin frame.
    bool is_missing(std::string_view character) {
        const host::Image image = paint(character);
        // Counts columns inked over nearly the full height. A thin frame has a few of them at its
        // two sides, while a solid shape would have ten or more.
        int uprights = 0;
        for (int x = 0; x < image.width; ++x)
            uprights += ink_in_column(image, x) >= image.height - 4;
        const bool framed = ink_in_column(image, 2) >= image.height - 4 &&
                            ink_in_column(image, image.width - 3) >= image.height - 4;
        return framed && image.width > 30 && uprights < 10;
    }
};

TEST_F(Typesetting, NoTextHasAMissingGlyph) {
    // Proves first that the detector recognises a missing character; otherwise the loop below
    // could pass without testing anything.
    ASSERT_TRUE(is_missing("ა"));
    std::set<std::string_view> characters;
    for (const std::string& language : languages) {
        for (std::string_view text : table_of(language).loc_val) {
            while (!text.empty()) {
                // The leading one bits of a UTF-8 first byte give the length of the character:
                // 0xE0 has three, so three bytes are taken. An ASCII byte has none and is raised
                // to one, which also keeps the loop moving.
                const int bytes = std::max(1, std::countl_one(static_cast<unsigned char>(text[0])));
                characters.insert(text.substr(0, bytes));
                text.remove_prefix(bytes);
            }
        }
    }
    characters.erase(" ");
    for (const std::string_view character : characters)
        EXPECT_FALSE(is_missing(character)) << character;
}

TEST_F(Typesetting, ArabicIsJoinedAndRunsRightToLeft) {
    EXPECT_FALSE(has_gap(paint("حسنا")));
    // The tall letter comes first.
    const host::Image image = paint("ا ب");
    EXPECT_TRUE(has_gap(image));
    EXPECT_GT(ink_in_column(image, image.width - 5), 1.5 * ink_in_column(image, 4));
}

TEST_F(Typesetting, DevanagariFormsConjunctsAndThaiStacksItsMarksAndBreaksBetweenWords) {
    // A conjunct merges the two consonants, so it must be clearly narrower than the same letters
    // side by side.
    EXPECT_LT(paint("क्ष").width, paint("कष").width * 0.7);
    EXPECT_GT(paint("ที่").height, paint("ที").height + 5);
    EXPECT_LT(paint("ที่").width, paint("ท").width + 10);
    // The sentence has no spaces, so it can keep within 300 only if line breaks are found between
    // Thai words.
    EXPECT_LE(paint("คุณแน่ใจหรือว่าคุณต้องการออก?", 300).width, 300);
}

struct TextSprites : Play {};

TEST_F(TextSprites, EveryTextIsCentredAndInsideItsBoxInEveryLanguage) {
    constexpr double any = 999;
    // Each entry pairs an index into `spr_text` with the largest size allowed there; `any` leaves
    // the height practically free.
    const std::pair<int, Vec2> boxes[] = {{3, {150, 100}},  {6, {200, 100}},  {7, {250, any}},
                                          {8, {400, any}},  {10, {400, any}}, {11, {1000, 120}},
                                          {14, {500, any}}, {17, {200, any}}, {18, {200, any}},
                                          {19, {200, any}}, {20, {800, any}}};
    launch();
    const std::size_t before = runtime().sprites.count();
    for (const std::string& language : languages) {
        build_text_sprites(table_of(language));
        for (const auto& [place, box] : boxes) {
            const Sprite sprite = game().spr_text[place];
            SCOPED_TRACE(sprite.name());
            EXPECT_GT(sprite.height(), 12);
            // The larger of each side equals the box only if neither side exceeds it: 140 by 90 in
            // 150 by 100 gives the box back, while 160 by 90 gives 160 by 100 and fails.
            EXPECT_EQ(glm::max(sprite.size(), box), box);
            EXPECT_EQ(sprite.origin(), sprite.size() / 2.0);
        }
        // A label would run into its button's rim on more lines; "Bizi değerlendir" fits on one.
        EXPECT_LT(game().spr_text[6].height(), 1.5 * 26) << language;
        EXPECT_LT(game().spr_text[3].height(), 2.5 * 22) << language;
    }
    // Building for a new language must replace the sprites of the one before, so after all the
    // rounds only one sprite per box has been added.
    EXPECT_EQ(runtime().sprites.count(), before + std::size(boxes));
}

}  // namespace
}  // namespace orbit
