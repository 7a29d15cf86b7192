/*
 * Each test edits a small JSON figure held in the fixture, writes it out as a file, loads it as a
 * sprite and checks the skeleton's bounds or drawn pixels at a given frame. The helpers load the
 * figure afresh on each call, so a change to the source or the costume shows at the next
 * measurement. One test instead runs a live instance to count animation ends, and the last two
 * look at when the file is read and at what makes it fail.
 */
#include <nlohmann/json.hpp>

#include "support/rig.h"

namespace orbit {
namespace {

using nlohmann::json;

// Colours are written as red, green, blue and alpha bytes, so both have full alpha.
constexpr std::uint32_t red = 0xFF0000FF, blue = 0x0000FFFF;

struct Skeleton : Rig {
    Skeleton() {
        // The left 32 columns are red and the right 32 blue. The figure's regions span columns 4
        // to 20 and 44 to 60, so each stays well inside one colour.
        file("atlas.png",
             host::encode_png(make_image(64, 16, [](int x, int) { return x < 32 ? red : blue; })));
    }
    OwnedSprite load() { return runtime->sprites.load(file("figure.json", source.dump())); }
    /// Whether the file gives a skeleton, which is only known once it has been read.
    bool loads(const OwnedSprite& sprite) {
        // Failures reported while the argument was being loaded are dropped here, so the count
        // covers only the reading forced below.
        failures = 0;
        runtime->sprites.on_failure = [this](const std::string&) {
            ++failures;
            return Sprite();
        };
        // Asking for the skeleton makes the file be read. A sprite that fails at this point must
        // report it exactly once, while one that came back empty from loading must report nothing
        // more.
        const bool read = sprite.skeleton() != nullptr;
        EXPECT_EQ(failures, sprite && !read ? 1 : 0);
        return read;
    }
    // The update replaces whole top-level keys of the first animation, "wave", and leaves its name
    // and length alone. A second call with tracks therefore discards the earlier tracks instead of
    // adding to them.
    void animate(const char* motion) { source["animations"][0].update(json::parse(motion)); }
    // The loaded sprite is a temporary that lives to the end of the statement, long enough for the
    // skeleton pointer to be used. Do not keep that pointer in a variable.
    Box box_at(double frame) { return load().skeleton()->bounds(costume, frame, {}); }
    // Draws on a new canvas, so a pixel that the figure leaves uncovered reads as 0.
    std::uint32_t at(int x, int y, double frame = 0) {
        Canvas canvas({0, 0, side, side});
        load().skeleton()->draw(canvas, costume, frame, {});
        return pixel_at(runtime->graphics.render(canvas), x, y);
    }

    /// A red arm of 10 units square at the origin, with a blue hand 20 units to its right.
    json source = json::parse(R"({
        "atlas": "atlas.png", "regions": [[4, 0, 16, 16], [44, 0, 16, 16]],
        "bones": [{"name": "root", "parent": -1, "rest": [1, 0, 0, 1, 0, 0], "slot": 0},
                  {"name": "arm", "parent": 0, "rest": [1, 0, 0, 1, 0, 0], "slot": 0},
                  {"name": "hand", "parent": 1, "rest": [1, 0, 0, 1, 20, 0], "slot": 1}],
        "slots": [{"bone": 1, "region": 0, "place": [10, 0, 0, 10, 0, 0]},
                  {"bone": 2, "region": 1, "place": [10, 0, 0, 10, 0, 0]}],
        "animations": [{"name": "wave", "length": 8}, {"name": "rest", "length": 3}]})");
    // Names no animation, and the tests then rely on the first one being played, which is the one
    // that animate() edits.
    engine::Costume costume;
    int failures = 0;
};

// The figures are those of the bake's own player, by which the cartoons are previewed.
TEST_F(Skeleton, EachEaseLeadsIntoItsKey) {
    // Values at one, two and three quarters of the way from 0 to 100, in the order of the ease
    // numbers. "Out" mirrors "in" and "wind" mirrors "back": 100 - 81.719 = 18.281.
    const std::array<double, 3> quarters[] = {
        {25, 50, 75},                // linear
        {14.645, 50, 85.355},        // smooth
        {6.25, 25, 56.25},           // in
        {43.75, 75, 93.75},          // out
        {81.719, 108.75, 106.406},   // back
        {-6.406, -8.75, 18.281},     // wind
        {42.718, 86.47, 96.371},     // bounce
        {138.976, 91.161, 100.598},  // spring
        {0, 0, 0},                   // step
    };
    // A key is a frame, a value and an ease. With keys at 2 and 6, frames 3, 4 and 5 are the
    // quarters.
    animate(R"({"tracks": [{"bone": 1, "channel": "y", "keys": [[2, 0, 0], [6, 100, 0]]}]})");
    for (int ease = 0; ease < std::ssize(quarters); ++ease) {
        SCOPED_TRACE(ease);
        // The ease is set on the second key, since a key's ease shapes the way towards it and not
        // the way out of it.
        source["animations"][0]["tracks"][0]["keys"][1][2] = ease;
        // Before the first key its value holds, whatever the ease.
        EXPECT_EQ(box_at(0).top, 0);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(box_at(3 + i).top, quarters[ease][i], 0.01);
        // Every ease must land exactly on the key, even "spring", which overshoots, and "step",
        // which stays at 0 until then.
        EXPECT_EQ(box_at(6).top, 100);
    }
}

TEST_F(Skeleton, ChildrenFollowTheirParentWhichScalesThenTurnsThenMoves) {
    animate(R"({"tracks": [{"bone": 1, "channel": "angle", "keys": [[0, 90, 0]]},
                           {"bone": 1, "channel": "sx", "keys": [[0, 2, 0]]},
                           {"bone": 1, "channel": "y", "keys": [[0, 62, 0]]}]})");
    // Doubling x puts the arm at 0 to 20 and the hand at 40 to 60. Turning by 90 sends x to -y,
    // and adding 62 gives the arm y 42 to 62 and the hand 2 to 22. The gap between them is probed
    // at 32.
    EXPECT_THAT(box_at(0), IsBox(0, 2, 10, 62));
    EXPECT_THAT(at(5, 52), LooksLike(red));
    EXPECT_EQ(at(5, 32), 0U);
    EXPECT_THAT(at(5, 12), LooksLike(blue));
}

TEST_F(Skeleton, LayersRunOnTheirOwnClocksFadeAndAddUp) {
    animate(R"({"tracks": [{"bone": 1, "channel": "x", "keys": [[0, 1, 0]]}],
                "layers": [{"from": 10, "to": 30, "fade_in": 4, "fade_out": 2, "start": 10, "speed": 2, "period": 10,
                            "tracks": [{"bone": 1, "channel": "x", "keys": [[0, 0, 0], [10, 100, 0]]}]}]})");
    // At frame 12 the layer's clock reads (12 - 10) * 2 = 4, so x is 40, halved by the fade-in and
    // added to the base 1: 21. At 16 the clock is 12, wrapped by the period to 2: 20 + 1. At 29 it
    // is 38, wrapped to 8, and half faded out: 40 + 1. The frame itself is not wrapped at the
    // animation's length of 8.
    for (const auto& [frame, x] :
         {std::pair{9, 1}, {12, 21}, {14, 81}, {16, 21}, {29, 41}, {30, 1}}) {
        EXPECT_NEAR(box_at(frame).left, x, 0.01) << frame;
    }
}

TEST_F(Skeleton, WhatWasSeenGlidesOutOfAnInterruptedPoseAndTurnsTheShorterWay) {
    // The hand is invisible in "wave", so its far-off x there was not seen and must not be glided
    // from. Otherwise the boxes below would stretch far to the right.
    source["bones"][2]["alpha"] = 0;
    animate(R"({"tracks": [{"bone": 1, "channel": "y", "keys": [[0, 0, 0], [8, 80, 0]]},
                           {"bone": 1, "channel": "angle", "keys": [[0, 360, 0]]},
                           {"bone": 2, "channel": "x", "keys": [[0, 500, 0]]}]})");
    source["animations"][1]["tracks"] =
        json::parse(R"([{"bone": 2, "channel": "alpha", "keys": [[0, 1, 0]]}])");
    costume = {.animation = "rest", .interrupted = engine::Interruption{"wave", 4}};
    // "wave" was cut off at frame 4 with y at 40. Of that, all is left at frame 0, a quarter at
    // frame 4 and nothing at frame 8. The angle of 360 equals 0 by the shorter way, so no box is
    // turned.
    EXPECT_THAT(box_at(0), IsBox(0, 40, 30, 50));
    EXPECT_THAT(box_at(4), IsBox(0, 10, 30, 20));
    EXPECT_THAT(box_at(8), IsBox(0, 0, 30, 10));
}

TEST_F(Skeleton, AlphaKeysTakeOverFromTheSetupAndColourKeysTintTheChildren) {
    source["bones"][2]["alpha"] = 0;
    animate(R"({"tracks": [{"bone": 2, "channel": "alpha", "keys": [[0, 0.5, 0]]},
                           {"bone": 1, "channel": "b", "keys": [[0, 0.5, 0]]}]})");
    // Half blue is 0x80, and the pixel holds it multiplied by the alpha of a half: 0x40 with alpha
    // 0x80.
    EXPECT_THAT(at(25, 5), LooksLike(0x00004080));
    // "rest" has no alpha key, so the setup's 0 applies again, and an invisible hand adds nothing
    // to the bounds either.
    costume.animation = "rest";
    EXPECT_EQ(at(25, 5), 0U);
    EXPECT_THAT(box_at(0), IsBox(0, 0, 10, 10));
}

TEST_F(Skeleton, ASwitchShowsOneChildAndAWindowClipsWhatIsBehindIt) {
    // Children are counted from 1. The window is the triangle (0, 0), (40, 0), (0, 10), whose
    // slanted edge at x = 22 lies at y = 4.5: the hand shows at y = 1 and is cut at y = 8.
    source["bones"][0].update({{"show", 1}, {"window", {0, 0, 40, 0, 0, 10}}});
    // The switch picks among direct children, so the hand has to become the arm's sibling.
    source["bones"][2]["parent"] = 0;
    animate(R"({"tracks": [{"bone": 0, "channel": "show", "keys": [[0, 1, 8], [4, 2, 8]]}]})");
    EXPECT_THAT(at(5, 5, 3), LooksLike(red));
    EXPECT_EQ(at(22, 1, 3), 0U);
    EXPECT_EQ(at(5, 5, 4), 0U);
    EXPECT_THAT(at(22, 1, 4), LooksLike(blue));
    EXPECT_EQ(at(22, 8, 4), 0U);
}

TEST_F(Skeleton, ACostumeChoosesTheSkinTintsSlotsAndReplacesWhatTheyHold) {
    source["bones"][2]["skin"] = "gloved";
    EXPECT_EQ(at(25, 5), 0U);
    costume.skin = "gloved";
    costume.tints["hand"] = Colour::hex(0x000080);
    EXPECT_THAT(at(25, 5), LooksLike(0x000080FF));
    EXPECT_THAT(at(5, 5), LooksLike(red));

    const OwnedSprite dot =
        runtime->sprites.from_image("dot", make_image(4, 4, [](int, int) { return blue; }), 1);
    costume.attachments["hand"] = {"dot", dot};
    // The dot is 4 pixels wide and centred on the hand's origin at x = 20, so it covers 19 but no
    // longer 25. It is not enlarged as the region was, and it keeps the hand's tint.
    EXPECT_THAT(at(19, 1), LooksLike(0x000080FF));
    EXPECT_EQ(at(25, 5), 0U);
}

TEST_F(Skeleton, AnimationsLoopAndReportEachEndEvenOneThatIsMissing) {
    struct Figure : Instance {
        void animation_end() override { ++ends; }
        int ends = 0;
    };
    const OwnedSprite sprite = load();
    auto& figure = runtime->world.create<Figure>({}, 0);
    figure.set_sprite(sprite);
    EXPECT_EQ(figure.animation(), "wave");
    // With a length of 8, 17 steps pass the end at 8 and 16 and leave the animation at frame 1.
    step(17);
    EXPECT_EQ(figure.ends, 2);

    figure.set_animation("rest");
    figure.animation_speed = 0.1;
    // At speed 0.1 the 3 frames take 30 steps. This also shows that the new animation starts at 0,
    // since carrying frame 1 over would end it after about 20.
    step(29);
    EXPECT_EQ(figure.ends, 2);
    step();
    EXPECT_EQ(figure.ends, 3);

    figure.set_animation("dance");
    // Even an unknown animation must report an end, or code waiting for one would hang. The ten
    // steps log the problem once, not on each step.
    step(10);
    EXPECT_EQ(figure.ends, 4);
    EXPECT_THAT(log, ElementsAre(StartsWith("unknown animation: dance")));
}

TEST_F(Skeleton, ACopyMadeBeforeTheFileIsReadIsCentredWhereverTheFirstWasPut) {
    const std::string path = file("figure.json", source.dump());
    const OwnedSprite first = runtime->sprites.load(path);
    // Set before anything has asked for the size. Reading the file later must neither overwrite
    // this origin nor pass it on to the second copy, although both share one skeleton.
    first.set_origin({1, 2});
    const OwnedSprite second = runtime->sprites.load(path);
    ASSERT_NE(second.size(), Vec2());
    EXPECT_EQ(second.origin(), second.size() / 2.0);
    EXPECT_EQ(first.origin(), Vec2(1, 2));
    EXPECT_EQ(second.skeleton(), first.skeleton());
}

TEST_F(Skeleton, ABadFileFailsToLoad) {
    animate(R"({"tracks": [{"bone": 1, "channel": "x", "keys": [[0, 0, 0], [4, 1, 0]]}]})");
    // Shows that the unbroken figure loads, so that each failure below comes from its one fault.
    ASSERT_TRUE(loads(load()));
    const json good = source;
    // Each entry breaks one rule. A width of 61 from column 4 ends at 65 in an atlas of 64. A
    // parent must come before its child, so neither bone 2 nor bone 1 itself can be the parent of
    // bone 1. Eases end at 8, and key frames may not run backwards. An absolute atlas path is
    // refused although the file exists.
    const std::pair<const char*, json> faults[] = {
        {"/atlas", "missing.png"},
        {"/atlas", (folder.path / "atlas.png").string()},
        {"/regions/0/2", 61},
        {"/regions/0", {0, 0, 64, 16}},
        {"/bones/1/parent", 2},
        {"/bones/1/parent", 1},
        {"/bones/1/rest/4", 1e30},
        {"/bones/1/window", {1, 2, 3}},
        {"/slots/0/bone", 3},
        {"/slots/0/region", -1},
        {"/animations/0/length", 0},
        {"/animations/0/tracks/0/bone", 9},
        {"/animations/0/tracks/0/channel", "z"},
        {"/animations/0/tracks/0/keys", json::array()},
        {"/animations/0/tracks/0/keys/1/0", -1},
        {"/animations/0/tracks/0/keys/1/2", 9},
        {"", {{"atlas", "atlas.png"}, {"bones", nullptr}}},
    };
    for (const auto& [place, value] : faults) {
        source = good;
        // Assigning through a pointer also creates a missing member, as for "window", and the
        // empty pointer replaces the whole document.
        source[json::json_pointer(place)] = value;
        EXPECT_FALSE(loads(load())) << place << " = " << value;
    }
    // A file cut short, an empty one, and one nested so deeply that a reader recursing at each
    // bracket could run out of stack.
    for (const std::string& text :
         {good.dump().substr(0, 200), std::string(), std::string(100'000, '[')}) {
        EXPECT_FALSE(loads(runtime->sprites.load(file("bad.json", text))));
    }
}

}  // namespace
}  // namespace orbit
