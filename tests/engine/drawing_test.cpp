/*
 * Draws small generated pictures on a canvas, renders it and compares single pixels with values
 * worked out from size, position, scale and blending. The canvas is 64 units square, and pictures
 * from files have two pixels to a unit. The fixture writes PNGs to its folder and loads them
 * through the runtime, so decoding, sharing of pixels and late failures are tested along the way.
 * Other tests go through the world and the window to check hit masks, touches, screenshots and
 * notices.
 */
#include "support/rig.h"

namespace orbit {
namespace {

using engine::Blend;
using testing::AnyOf;
using testing::Each;
using testing::EndsWith;

// Colours are packed as red, green, blue, alpha from the highest byte down. The last one is opaque
// black, which differs from 0, a clear pixel.
constexpr std::uint32_t red = 0xFF0000FF, green = 0x00FF00FF, blue = 0x0000FFFF, dark = 0x000000FF;

// Lets a test run its own code in the middle of the runtime's drawing.
struct Painter : Instance {
    explicit Painter(std::function<void(Canvas&)> paint) : paint(std::move(paint)) {}
    void draw(Canvas& canvas) override { paint(canvas); }
    std::function<void(Canvas&)> paint;
};

struct Drawing : Rig {
    // Each call writes the same picture.png. Living sprites of one path share their pixels, so
    // tests that need different pictures side by side write files under names of their own.
    OwnedSprite picture(int width, int height,
                        const std::function<std::uint32_t(int, int)>& pixel) {
        return runtime->sprites.load(
            file("picture.png", host::encode_png(make_image(width, height, pixel))));
    }
    /// 20 units square: red, green above blue and a clear quarter.
    OwnedSprite quarters() {
        return picture(40, 40, [](int x, int y) {
            return y < 20 ? (x < 20 ? red : green) : (x < 20 ? blue : 0);
        });
    }
    // Renders the whole canvas anew for each pixel asked for. What was drawn stays on the canvas,
    // so later calls to draw add to it.
    std::uint32_t at(int x, int y) { return pixel_at(runtime->graphics.render(canvas), x, y); }

    Canvas canvas{{0, 0, side, side}};
};

TEST_F(Drawing, APictureIsMeasuredInUnitsAndTurnsCounterclockwiseAboutItsCentre) {
    const OwnedSprite sprite = quarters();
    EXPECT_EQ(sprite.size(), Vec2(20, 20));
    // Scaling comes before turning: 20 by 20 becomes 40 by 20 and then stands upright, covering x
    // from 22 to 42 and y from 12 to 52. The red top left corner ends up at the bottom left.
    sprite.draw(canvas, {.position = {32, 32}, .scale = {2, 1}, .angle = 90});
    EXPECT_THAT(at(27, 50), LooksLike(red));
    EXPECT_THAT(at(27, 14), LooksLike(green));
    EXPECT_THAT(at(37, 50), LooksLike(blue));
    EXPECT_EQ(at(37, 14), 0U);
    EXPECT_EQ(at(20, 50), 0U);
}

TEST_F(Drawing, TintAndAlphaBlendAndClearPixelsLeaveNoFringe) {
    // The clear half is green underneath. Smoothing between the halves must weigh colours by
    // alpha, or that green would show at the edge.
    const OwnedSprite sprite =
        picture(8, 8, [](int x, int) { return x < 4 ? 0xFFFFFFFF : 0x00FF0000; });
    canvas.clear(Colour::hex(0x0000FF));
    // The 4 by 4 units grow to 64 by 64. White tinted yellow at half alpha over blue gives 128,
    // 128, 127.
    sprite.draw(canvas, {{32, 32}, {16, 16}, 0, Colour::hex(0xFFFF00), 0.5});
    EXPECT_THAT(at(10, 32), LooksLike(0x80807FFF));

    canvas.clear(white);
    sprite.draw(canvas, {{32, 32}, {16, 16}});
    // One picture pixel is 8 wide here, so the halves blend between x = 28 and x = 36, which this
    // range encloses.
    for (int x = 26; x < 38; ++x) EXPECT_THAT(at(x, 32), LooksLike(0xFFFFFFFF)) << x;
}

TEST_F(Drawing, BlendFactorsAlphaOnlyWritesAndTheAlphaTestLastForTheirScope) {
    canvas.clear(Colour::hex(0xFF0000));
    {
        // The returned object keeps the setting in force until its block ends, so it has to be
        // given a name. Alpha drops to 1 - 0.75 = 0.25, or 0x40, while the red stays.
        const auto erasing = canvas.use({.source = Blend::Factor::zero, .alpha_only = true});
        canvas.rectangle({0, 0, 10, 10}, {white, 0.75});
    }
    {
        // With a destination factor of one the green is added to the red, which gives yellow.
        const auto adding = canvas.use({.destination = Blend::Factor::one});
        canvas.rectangle({10, 0, 20, 10}, {Colour::hex(0x00FF00)});
    }
    const OwnedSprite ramp =
        picture(40, 20, [](int x, int) { return x < 20 ? 0x00000040 : 0x000000C0; });
    {
        // Drops pixels with alpha below 0.5: the left half at 0x40 vanishes and the right half at
        // 0xC0 is blended, leaving 255 - 192 = 0x3F of the red.
        const auto tested = canvas.use(engine::alpha_test, {{"f_reference", 0.5}});
        ramp.draw_at(canvas, {30, 5});
    }
    // Outside the scope the left half is drawn again and leaves 255 - 64 = 0xBF of the red.
    ramp.draw_at(canvas, {50, 5});
    EXPECT_THAT(at(5, 5), LooksLike(0xFF000040));
    EXPECT_THAT(at(15, 5), LooksLike(0xFFFF00FF));
    EXPECT_THAT(at(25, 5), LooksLike(red));
    EXPECT_THAT(at(35, 5), LooksLike(0x3F0000FF));
    EXPECT_THAT(at(45, 5), LooksLike(0xBF0000FF));
}

TEST_F(Drawing, APictureDrawnSmallDoesNotShimmer) {
    const OwnedSprite stripes =
        picture(256, 256, [](int x, int) { return x % 4 < 2 ? 0xFFFFFFFF : dark; });
    // 256 pixels shrink to 32, so each rendered pixel spans 8 columns, two full pairs of stripes,
    // and must average to grey. Picking single columns instead would make the result change with
    // these small shifts.
    for (const double x : {32.0, 32.1, 32.2, 32.3}) {
        stripes.draw(canvas, {{x, 32}, Vec2(0.25)});
        EXPECT_THAT(at(32, 32), LooksLike(0x808080FF)) << x;
    }
}

TEST_F(Drawing, BoxesAndMasksFollowScaleAndRotation) {
    // The right half is solid except for its lower left quarter. In units from the centre that is
    // x from 0 to 20 and y from -10 to 10, with a hole where both lie between 0 and 10.
    const OwnedSprite sprite =
        picture(80, 40, [](int x, int y) { return x >= 40 && (y < 20 || x >= 60) ? red : 0; });
    auto& piece = runtime->world.create<engine::Layer>({100, 100}, 0, sprite);
    piece.scale = {2, 3};
    piece.angle = 90;
    // Scaling gives x from 0 to 40 and y from -30 to 30. The turn maps (x, y) to (y, -x), so the
    // box runs from 70 to 130 across and from 60 to 100 down, and the hole covers (120, 90).
    EXPECT_THAT(*piece.box(), IsBox(70, 60, 130, 100));
    EXPECT_TRUE(piece.covers({80, 90}));
    EXPECT_TRUE(piece.covers({120, 70}));
    EXPECT_FALSE(piece.covers({120, 90}));
    EXPECT_FALSE(piece.covers({80, 110}));
    // A scale of zero can't be inverted to find the picture's pixel, so the piece has to cover
    // nothing.
    piece.scale = {0, 0};
    EXPECT_FALSE(piece.covers({100, 100}));
}

TEST_F(Drawing, AFreedSpriteStillShowsWhereItWasDrawnAndDrawsNothingAfterwards) {
    OwnedSprite owner = quarters();
    const Sprite handle = owner;
    handle.draw_at(canvas, {10, 10});
    owner = {};
    // Loaded after the release, so that a stale handle which finds its way to the new sprite would
    // show red at (35, 35).
    const OwnedSprite successor = quarters();
    handle.draw_at(canvas, {40, 40});
    EXPECT_THAT(at(5, 5), LooksLike(red));
    EXPECT_EQ(at(35, 35), 0U);
    EXPECT_EQ(handle.size(), Vec2());
}

TEST_F(Drawing, SpritesFromOneFileShareItsPixelsAndHaveOriginsOfTheirOwn) {
    const std::string path =
        file("shared.png", host::encode_png(make_image(
                               40, 40, [](int x, int y) { return x < 20 && y < 20 ? red : 0; })));
    OwnedSprite first = runtime->sprites.load(path);
    const OwnedSprite second = runtime->sprites.load(path);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first.texture(), second.texture());
    first.set_origin({0, 0});
    EXPECT_EQ(second.origin(), Vec2(10, 10));
    // Letting one sprite go must not free the pixels that the other still draws.
    first = {};
    second.draw_at(canvas, {32, 32});
    EXPECT_THAT(at(25, 25), LooksLike(red));
    EXPECT_EQ(at(39, 39), 0U);
}

/// The PNG with a chunk that places its pixels in a larger picture, as the bake writes it.
std::string placed_png(const host::Image& image, const std::array<std::uint32_t, 6>& placement) {
    // The checksum covers the chunk's type and data but not its length, so the length is kept
    // apart until the end.
    std::string chunk = "plAc";
    for (const std::uint32_t value : placement) {
        // PNG stores numbers with the highest byte first.
        for (const int shift : {24, 16, 8, 0}) chunk += char(value >> shift & 255);
    }
    // The CRC-32 that PNG prescribes: start with all bits set, shift to the right, invert at the
    // end.
    std::uint32_t crc = ~0U;
    for (const char byte : chunk) {
        crc ^= std::uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? 0xEDB88320U ^ (crc >> 1) : crc >> 1;
    }
    crc = ~crc;
    std::string length, check;
    for (const int shift : {24, 16, 8, 0}) {
        // Six numbers of 4 bytes make 24 bytes of data; the type and the checksum are not counted.
        length += char(24U >> shift & 255);
        check += char(crc >> shift & 255);
    }
    // After the signature and the header.
    return host::encode_png(image).insert(33, length + chunk + check);
}

TEST_F(Drawing, APictureStoredCroppedAndCoarserKeepsItsSizePlaceAndMask) {
    // 8 pixels with a red middle stand for the right half of 80 by 40.
    const host::Image stored =
        make_image(8, 8, [](int x, int y) { return x >= 2 && x < 6 && y >= 2 && y < 6 ? red : 0; });
    // The whole picture is 80 by 40, and the stored pixels fill it from x = 40 to 80 and y = 0 to
    // 40. Each of them stands for 5 by 5 pixels, or 2.5 units a side.
    const std::string path = file("placed.png", placed_png(stored, {80, 40, 40, 0, 80, 40}));
    ASSERT_EQ(host::png_placement(read_back(path).value()).value().left, 40);
    const OwnedSprite sprite = runtime->sprites.load(path);
    EXPECT_EQ(sprite.size(), Vec2(40, 20));
    sprite.draw_at(canvas, {32, 32});
    EXPECT_THAT(at(42, 32), LooksLike(red));
    for (const int x : {14, 30, 50}) EXPECT_EQ(at(x, 32), 0U) << x;

    auto& piece = runtime->world.create<engine::Layer>({100, 100}, 0, sprite);
    // The red runs from 2 to 6 of the stored pixels, so from 50 to 70 across in the whole picture.
    // Less the centre at 40 and halved, that is 5 to 15 units to the right.
    EXPECT_THAT(*piece.box(), IsBox(105, 95, 115, 105));
    EXPECT_TRUE(piece.covers({110, 100}));
    EXPECT_FALSE(piece.covers({90, 100}));

    // A placement that puts the pixels nowhere is not believed.
    const std::string senseless = placed_png(stored, {80, 40, 40, 0, 40, 40});
    EXPECT_FALSE(host::png_placement(senseless));
    EXPECT_EQ(runtime->sprites.load(file("senseless.png", senseless)).size(), Vec2(4, 4));
}

TEST_F(Drawing, ABadPictureFailsToLoadAtOnceOrWhenItsPixelsAreWanted) {
    std::vector<std::string> failures;
    runtime->sprites.on_failure = [&](const std::string& path) {
        failures.push_back(path);
        return Sprite();
    };
    // A missing file or a bad header is found at once, damage further on once it is decoded.
    const auto loads = [&](OwnedSprite sprite) {
        if (!sprite) return false;
        const std::size_t before = failures.size();
        const bool drawn = sprite.texture() != nullptr;
        EXPECT_EQ(drawn, failures.size() == before) << sprite.name();
        return drawn;
    };
    const std::string good =
        host::encode_png(make_image(16, 16, [](int x, int y) { return x * y * 0x01030507U; }));
    ASSERT_TRUE(loads(runtime->sprites.load(file("good.png", good))));
    EXPECT_FALSE(loads(runtime->sprites.load("no/such.png")));
    EXPECT_FALSE(loads(runtime->sprites.load("builtin")));
    EXPECT_FALSE(loads(runtime->sprites.load_frames("builtin/hand", 3)));
    // One pixel too wide is already refused by load.
    EXPECT_FALSE(loads(picture(host::max_image_side + 1, 1, [](int, int) { return red; })));
    for (std::size_t length = 0; length < good.size(); length += 7) {
        EXPECT_FALSE(loads(runtime->sprites.load(file("cut.png", good.substr(0, length)))))
            << length;
        std::string flipped = good;
        flipped[length] ^= 0x55;
        EXPECT_FALSE(loads(runtime->sprites.load(file("flipped.png", flipped)))) << length;
    }
    // The other bad names and the oversized picture were refused by load itself, without a call to
    // on_failure.
    EXPECT_THAT(failures, Each(AnyOf(EndsWith("cut.png"), EndsWith("flipped.png"))));

    // One that failed late draws nothing, and is reported once, whichever copy wanted it.
    const OwnedSprite damaged = runtime->sprites.load(file("damaged.png", good.substr(0, 100)));
    const OwnedSprite copy = runtime->sprites.load(file("damaged.png", good.substr(0, 100)));
    failures.clear();
    ASSERT_TRUE(damaged && copy);
    damaged.draw_at(canvas, {32, 32});
    copy.draw_at(canvas, {32, 32});
    EXPECT_EQ(at(32, 32), 0U);
    EXPECT_THAT(failures, ElementsAre(EndsWith("damaged.png")));
}

TEST_F(Drawing, APictureThatFailsLateTakesTheShapeOfWhatIsGivenInItsStead) {
    const OwnedSprite stand_in = quarters();
    int failures = 0;
    runtime->sprites.on_failure = [&](const std::string&) {
        ++failures;
        return Sprite(stand_in);
    };
    const std::string damaged = host::encode_png(make_image(30, 10, [](int, int) { return red; }));
    // The cut takes the closing chunk of 12 bytes and 8 bytes before it. The header survives, so
    // the load succeeds and the size is known as 15 by 5 units.
    const std::string path = file("damaged.png", damaged.substr(0, damaged.size() - 20));
    const OwnedSprite first = runtime->sprites.load(path);
    OwnedSprite second = runtime->sprites.load(path);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first.size(), Vec2(15, 5));
    // Set before the failure, to show that the change of shape leaves a chosen origin alone.
    second.set_origin({0, 0});

    // Both wait for the one decoding, and whichever asks first, both become the stand-in.
    second.draw_at(canvas, {44, 44});
    first.draw_at(canvas, {32, 32});
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(first.size(), Vec2(20, 20));
    EXPECT_EQ(first.texture(), stand_in.texture());
    EXPECT_THAT(first.bounds(), IsBox(-10, -10, 10, 10));
    EXPECT_FALSE(first.covers({5, 5}));
    EXPECT_THAT(at(27, 27), LooksLike(red));
    EXPECT_EQ(at(37, 37), 0U);
    // The copy keeps the origin that it was given.
    EXPECT_THAT(at(59, 49), LooksLike(green));
    EXPECT_THAT(at(49, 59), LooksLike(blue));

    // What has gone wrong once is not tried again while a sprite of the file lives.
    second = runtime->sprites.load(path);
    EXPECT_EQ(second.texture(), stand_in.texture());
    EXPECT_EQ(failures, 1);
}

TEST_F(Drawing, PicturesDecodedElsewhereMatchThoseDecodedOnTheSpotPixelForPixel) {
    // Large enough to be decoded while the next ones are loaded, and with soft edges.
    const auto pixel = [](int x, int y) {
        // Alpha is 255 at (150, 90) and falls by one with each pixel's step away, down to 15 at
        // (0, 0). Such a slope exposes small differences in bounds and masks.
        const int alpha = std::clamp(255 - std::abs(x - 150) - std::abs(y - 90), 0, 255);
        return std::uint32_t(x * 7 % 256) << 24 | std::uint32_t(y * 3 % 256) << 16 | 0x4000U |
               std::uint32_t(alpha);
    };
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i) {
        // The widths differ by one pixel from file to file, so pixels delivered to the wrong
        // sprite would show.
        paths.push_back(file("soft" + std::to_string(i) + ".png",
                             host::encode_png(make_image(300 + i, 180, pixel))));
    }
    std::vector<OwnedSprite> later;
    // All are loaded before the first is looked at, which gives decoding in the background a
    // chance to overlap.
    for (const std::string& path : paths) later.push_back(runtime->sprites.load(path));
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(i);
        // This copy is decoded by the direct call to load_image and serves as the reference.
        const OwnedSprite now = runtime->sprites.from_image("now", *engine::load_image(paths[i]),
                                                            engine::baked_density);
        EXPECT_EQ(later[i].size(), now.size());
        for (const int tolerance : {0, 100, 200}) {
            const Box a = later[i].bounds(tolerance), b = now.bounds(tolerance);
            EXPECT_EQ(std::tie(a.left, a.top, a.right, a.bottom),
                      std::tie(b.left, b.top, b.right, b.bottom));
        }
        for (int x = -80; x < 80; x += 3) {
            for (int y = -50; y < 50; y += 3) {
                ASSERT_EQ(later[i].covers({x, y}, 120), now.covers({x, y}, 120)) << x << " " << y;
            }
        }
        Canvas first({0, 0, 160, 100}), second({0, 0, 160, 100});
        later[i].draw_at(first, {80, 50});
        now.draw_at(second, {80, 50});
        EXPECT_EQ(runtime->graphics.render(first).rgba, runtime->graphics.render(second).rgba);
    }
}

TEST_F(Drawing, SpritesLetGoWhileTheyAreDecodedLeaveTheOthersWhole) {
    const std::string path = file(
        "big.png",
        host::encode_png(make_image(1000, 800, [](int x, int) { return x < 500 ? red : green; })));
    for (int i = 0; i < 20; ++i) {
        // Both holders go at the end of each round, possibly before the decoding is done, and the
        // next round asks for the same file again.
        OwnedSprite gone = runtime->sprites.load(path);
        const OwnedSprite also = runtime->sprites.load(path);
    }
    const OwnedSprite kept = runtime->sprites.load(path);
    // Now another sprite holds the file throughout, so these releases must not take its pixels
    // away.
    for (int i = 0; i < 20; ++i) OwnedSprite gone = runtime->sprites.load(path);
    // 1000 by 800 pixels are 500 by 400 units, drawn as 50 by 40. The picture spans x from 7 to 57
    // and changes colour at 32.
    kept.draw(canvas, {.position = {32, 32}, .scale = Vec2(0.1)});
    EXPECT_THAT(at(20, 32), LooksLike(red));
    EXPECT_THAT(at(44, 32), LooksLike(green));
    // And the runtime goes with pictures still being decoded.
    for (int i = 0; i < 20; ++i) OwnedSprite gone = runtime->sprites.load(path);
}

// The browser's decoder looks at no checksum and shows a damaged file as whatever it makes of it,
// so it asks this first.
TEST(Pictures, AWholePngIsToldFromEveryCutOrDamagedOne) {
    const std::string good =
        host::encode_png(make_image(16, 16, [](int x, int y) { return x * y * 0x01030507U; }));
    EXPECT_TRUE(host::png_chunks_intact(good));
    // Bytes after the closing chunk are accepted here, unlike in the check of Ogg pages.
    EXPECT_TRUE(host::png_chunks_intact(good + "after the end"));
    for (std::size_t length = 0; length < good.size(); ++length) {
        EXPECT_FALSE(host::png_chunks_intact(good.substr(0, length))) << length;
        std::string damaged = good;
        damaged[length] ^= 0x10;
        EXPECT_FALSE(host::png_chunks_intact(damaged)) << length;
    }
}

TEST_F(Drawing, AResizedWindowShowsThePictureScaledToFitWithTouchesToMatch) {
    const OwnedSprite sprite = quarters();
    // 20 units times 3.2 fill the view of 64.
    runtime->world.create<engine::Layer>({32, 32}, 0, sprite).set_scale(3.2);
    // The height limits the scale to 32 / 64 = 0.5. The picture is 32 pixels wide and centred,
    // with dark bars of 16 pixels on either side.
    window = {64, 32};
    runtime->handle(host::TouchEvent{host::TouchEvent::Phase::down, 0, 40, 8});
    const host::Image image = shot();
    EXPECT_EQ(pixel_at(image, 14, 8), dark);
    EXPECT_THAT(pixel_at(image, 18, 8), LooksLike(red));
    EXPECT_THAT(pixel_at(image, 46, 8), LooksLike(green));
    EXPECT_THAT(pixel_at(image, 18, 24), LooksLike(blue));
    EXPECT_EQ(pixel_at(image, 50, 8), dark);
    // The bar is taken off before scaling: (40 - 16) / 0.5 = 48 and 8 / 0.5 = 16.
    EXPECT_EQ(runtime->input.finger(0).position, Vec2(48, 16));

    // A window without area must give an empty image, not a division by zero.
    window = {0, 0};
    EXPECT_THAT(shot().rgba, IsEmpty());
}

TEST_F(Drawing, AScreenshotTakenWhileDrawingShowsTheLastWholePicture) {
    OwnedSprite taken;
    runtime->world.create<Painter>({}, 1, [&](Canvas&) { taken = runtime->screen.screenshot(); });
    runtime->world.create<Painter>({}, 0, [](Canvas& room) {
        room.rectangle({0, 0, 9, 9}, {Colour::hex(0xFF0000)});
    });
    // By the second step a whole picture with the red rectangle exists for the screenshot to show.
    step(2);
    taken.draw_stretched(canvas, canvas.view());
    EXPECT_THAT(at(4, 4), LooksLike(red));
    // Where nothing was painted the screenshot is opaque black, not clear.
    EXPECT_THAT(at(4, 60), LooksLike(dark));
}

TEST_F(Drawing, NoticesShowOverTheGameAndGoByThemselves) {
    const host::Image plain = shot();
    runtime->notices.toast("Saved");
    runtime->notices.message_box("Broken");
    EXPECT_NE(shot().rgba, plain.rgba);
    // Both notices must be gone by now, so that the picture equals the plain one in each pixel.
    step(seconds(3));
    EXPECT_EQ(shot().rgba, plain.rgba);
    EXPECT_THAT(log, ElementsAre("Saved", "Broken"));
}

}  // namespace
}  // namespace orbit
