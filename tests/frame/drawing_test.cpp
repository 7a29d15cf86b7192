/*
 * Covers the drawing helpers of the frame: measuring a picture and saving it as the garage
 * picture, bending a textured strip along a curve, and cutting drawings to a rectangle. These
 * tests launch the game for its graphics and read back single pixels. The plain helpers for angles
 * and numbers are tested without a game.
 */
#include "frame/drawing.h"

#include "frame/bare_rooms.h"
#include "frame/textured_curve.h"
#include "support/planted.h"
#include "support/rig.h"

namespace orbit {
namespace {

constexpr std::uint32_t red = 0xFF0000FF, blue = 0x0000FFFF;

struct Drawing : BareRooms {
    // The sprites and graphics used below belong to the running game, so it has to be launched
    // first.
    Drawing() { launch(); }

    /// Red in its left half and blue in its right.
    OwnedSprite halves(int width, int height) {
        return runtime().sprites.from_image(
            "halves",
            make_image(width, height, [&](int x, int) { return x < width / 2 ? red : blue; }), 1);
    }
    std::uint32_t at(int x, int y) { return pixel_at(runtime().graphics.render(canvas), x, y); }

    Canvas canvas{{0, 0, 100, 100}};
};

TEST_F(Drawing, MeasuringFindsTheCoveredPixelsAndSavesTheGaragePicture) {
    const OwnedSprite picture = halves(301, 201);
    picture.set_origin({150, 112});
    // The far edges are the last covered pixel and not one past it: 300 - 150 = 150 and 200 - 112
    // = 88.
    EXPECT_THAT(get_anim_dim(picture, ""), IsBox(-150, -112, 150, 88));

    // A faint border does not count for the corner.
    const auto bordered = [](int x, int y) { return std::min(x, y) < 10 ? 60U : 61U; };
    const OwnedSprite faint =
        runtime().sprites.from_image("faint", make_image(100, 100, bordered), 1);
    // An alpha of 60 does not count and 61 does, so the corner lies 10 pixels inside the picture.
    // Centred on (512, 288), the picture starts at (462, 238), which gives (472, 248).
    EXPECT_THAT(get_anim_tran_pos(faint), IsBox(472, 248, 472 + 1024, 248 + 575));
    const auto garage = host::decode_png(*read_back(options.saves / "garage.png"));
    EXPECT_EQ(pixel_at(*garage, 512, 288), 61U);
}

TEST_F(Drawing, TheGaragePictureNeitherWaitsForAPipeNorWritesThroughASecondName) {
    namespace fs = std::filesystem;
    const host::Path garage = options.saves / "garage.png";
    const OwnedSprite picture = halves(100, 100);
    const TempFolder outside;
    for (const bool piped : {true, false}) {
        SCOPED_TRACE(piped ? "pipe" : "hard link");
        // The first pass leaves a saved picture behind, which would be in the way of the link.
        fs::remove(garage);
        // Declared outside the branch so that the pipe lives until the checks below are done.
        std::optional<PlantedPipe> pipe;
        if (piped) {
            pipe.emplace(garage);
        } else {
            plant_hard_link(outside.path / "garage.png", garage);
        }
        get_anim_tran_pos(picture);

        if (pipe) {
            EXPECT_EQ(pipe->bytes_written(), 0U);
        } else {
            EXPECT_EQ(read_back(outside.path / "garage.png"), "not the game's");
        }
        // The name must now stand for a file of its own. Writing into the existing one would leave
        // two links and change the file outside.
        EXPECT_EQ(fs::hard_link_count(garage), 1U);
        const auto saved = host::decode_png(read_back(garage).value_or(""));
        ASSERT_TRUE(saved);
        // The picture starts at column 462, so 512 is its column 50, the first blue one.
        EXPECT_EQ(pixel_at(*saved, 512, 288), blue);
    }
}

TEST_F(Drawing, AHoseBendsAlongItsCurveAndItsTextureFlows) {
    const TexturedCurve::Points arch{{{10, 90}, {10, 10}, {90, 10}, {90, 90}}};
    TexturedCurve hose;
    hose.textured_curve_init4p(40, halves(64, 8));
    // Two vertices, one for each side of the hose, for each of the 40 points.
    ASSERT_EQ(hose.strip()->vertices().size(), 80U);
    EXPECT_EQ(hose.strip()->vertices()[0].x, 0.00048828125);

    hose.draw_textured_curve4p(canvas, arch, 10, 0);
    EXPECT_THAT(at(11, 75), LooksLike(red));
    EXPECT_THAT(at(88, 75), LooksLike(blue));
    // The curve's middle is at y = (90 + 3 * 10 + 3 * 10 + 90) / 8 = 30. A width of 10 covers 25
    // to 35, so 26 and 33 are inside and 23 and 37 outside.
    for (const int y : {23, 26, 33, 37}) EXPECT_EQ(at(50, y) != 0, y > 25 && y < 35) << y;

    canvas.clear(black, 0);
    hose.draw_textured_curve4pw(canvas, arch, 10, 2, 0.5);
    // The texture has moved along, so blue now shows where red was. At half opacity both blue and
    // alpha read 0x80, as the colour is stored multiplied by alpha.
    EXPECT_THAT(at(11, 75), LooksLike(0x00008080));
}

TEST_F(Drawing, TheCutOutsShowOnlyWhatLiesInTheirRectangle) {
    const OwnedSprite picture = halves(100, 100);
    for (const Shader* shader : {&shd_rectCutOut, &shd_rectCutOutSmooth}) {
        canvas.clear(black, 0);
        // The shader applies while this object lives, so it must be kept in a variable until the
        // picture is drawn.
        const auto cut =
            canvas.use(*shader, {{"v_rect", Box{10.5, 0, 100, 60}}, {"f_border", 10.0}});
        picture.draw_at(canvas, {50, 50});
        EXPECT_EQ(at(9, 30), 0U);
        EXPECT_EQ(at(30, 61), 0U);
        // The centre of pixel 15 is at 15.5, which is 5 inside the left edge at 10.5. That is half
        // of the border of 10, so the smooth shader gives half opacity and the hard one full red.
        EXPECT_THAT(at(15, 30), LooksLike(shader == &shd_rectCutOut ? red : 0x80000080));
        EXPECT_THAT(at(30, 30), LooksLike(red));
    }
}

TEST(Helpers, AnglesTurnTheShorterWayAndLandOnTheirTarget) {
    // From 350 to 10 the way leads up through 360. From -30, the same as 330, it leads down to
    // 325. A target closer than 5 is hit exactly, and at a half turn the angle grows.
    constexpr double cases[][3] = {{350, 10, 355}, {-30, 320, 325}, {100, 102, 102},
                                   {359, 2, 2},    {2, -90, -3},    {0, 180, 5}};
    for (const auto& [angle, target, turned] : cases)
        EXPECT_EQ(get_angle(angle, target, 5), turned);
}

TEST(Helpers, NumbersAreReadLenientlyAndWrapped) {
    // Letters are skipped wherever they stand, a second dot is dropped, and text without digits
    // gives 0.
    for (const auto& [text, number] : {std::pair{"12px", 12.0},
                                       {"-3.5", -3.5},
                                       {"1..5", 1.5},
                                       {"e5", 5},
                                       {"a-5", -5},
                                       {"", 0}}) {
        EXPECT_EQ(safe_real(text), number) << text;
    }
    // The range 0 to 9 has ten values, so 12 gives 2. Below zero the remainder is added to 9: -1
    // gives 8, and -10, with remainder 0, gives 9.
    for (const auto& [number, wrapped] : {std::pair{12, 2}, {-1, 8}, {-10, 9}})
        EXPECT_EQ(wrap(number, 9), wrapped);
}

}  // namespace
}  // namespace orbit
