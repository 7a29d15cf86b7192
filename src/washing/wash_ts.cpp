/*
 * Draws the vehicle and keeps the record of how far its wash has got. At creation the vehicle is
 * rendered once as a silhouette, from which come two grids of points and the pictures of dirt and
 * soap, cut to its shape. After that the tools tick off points and move `dirt_x`, `soap_xa` and
 * `soap_x`, and draw_layers() shows each picture between those bounds. Foam is separate: drops are
 * added at ticked points and taken away at the floor. The end of the leaving animation destroys
 * the vehicle and opens the stage-complete screen.
 */
#include "washing/wash_ts.h"

#include "frame/drawing.h"
#include "frame/helpers.h"
#include "frame/sprites.h"
#include "frame/stages.h"
#include "washing/gwash_pistol.h"
#include "washing/shetka.h"
#include "washing/watergun.h"

namespace orbit {
namespace {

using engine::Blend;

constexpr const char* crew_module = "module_souz_garage";
constexpr int crew_module_stage = 9;
constexpr const char* leaving_animation = "action";

constexpr double floor_y = 495;
constexpr int silhouette_side = 1024;
constexpr int fine_step = 24;
constexpr int coarse_step = 80;

constexpr Colour mud_colour = Colour::hex(0x331F0D);
constexpr int mud_shapes = 4;
/// Pixels to a unit; fine enough for the mud's edges to be as crisp as the vehicle's.
constexpr double layer_density = 1.5;

constexpr Blend add{.destination = Blend::Factor::one};
// Nothing of the source is added, and what is already there is scaled by the source's alpha. A
// silhouette drawn this way therefore acts as a stencil.
constexpr Blend multiply{Blend::Factor::zero, Blend::Factor::source_alpha};
constexpr Blend add_alpha{add.source, add.destination, true};
constexpr Blend multiply_alpha{multiply.source, multiply.destination, true};

/// The vehicle's solid parts, without its shadow. Its origin is the room's.
OwnedSprite take_silhouette(Sprite vehicle, Vec2 position) {
    // Pixels with an alpha under about 0.63 are dropped, which keeps the faint shadow out of the
    // silhouette.
    constexpr double faintest_alpha = 160 / 255.0;
    Canvas canvas({0, 0, silhouette_side, silhouette_side});
    const auto tested = canvas.use(engine::alpha_test, {{"f_reference", faintest_alpha}});
    draw_animation(canvas, vehicle, leaving_animation, 0, {position});
    OwnedSprite silhouette =
        runtime().sprites.from_image("silhouette", runtime().graphics.render(canvas), 1);
    // The canvas starts at the room's corner and has one pixel to a unit, so with this origin a
    // pixel's place in the picture is its place in the room, and sample() needs no conversion.
    silhouette.set_origin({0, 0});
    return silhouette;
}

// Points are listed by columns from left to right and downwards within each, so the last one is
// the lowest in the rightmost column that has any. prog_set() relies on that last point. The fine
// step tries 43 by 43 places, the coarse one 13 by 13.
WashPoints sample(Sprite silhouette, int grid_step) {
    constexpr int alpha_tolerance = 20;
    WashPoints points;
    for (int x = 0; x < silhouette_side; x += grid_step) {
        for (int y = 0; y < silhouette_side; y += grid_step) {
            if (silhouette.covers({x, y}, alpha_tolerance)) points.push_back({{x, y}});
        }
    }
    return points;
}

/// A layer is clear outside the silhouette, so only the part of the room around that is rendered.
Canvas layer_canvas(Sprite silhouette) {
    const Box area = silhouette.bounds().overlap({0, 0, room_width, room_height});
    // The size is rounded up to whole pixels: 100.5 units make 150.75 pixels, so 151 are taken.
    // The lower limit of one pixel keeps the canvas from being empty when the silhouette is.
    const Vec2 size = glm::max(glm::ceil(area.size() * layer_density), 1.0) / layer_density;
    return Canvas(Box::sized(area.corner(), size), layer_density);
}

OwnedSprite layer_sprite(const char* name, engine::Image pixels, Vec2 origin) {
    OwnedSprite layer = runtime().sprites.from_image(name, std::move(pixels), layer_density);
    layer.set_origin(origin);
    return layer;
}

OwnedSprite make_dirt(Sprite silhouette, const WashPoints& points, Vec2 vehicle) {
    Canvas canvas = layer_canvas(silhouette);
    // The canvas starts in the mud's colour at alpha 0, and premultiply() below scales that colour
    // by the alpha that the blobs and the silhouette have left.
    canvas.clear(mud_colour, 0);
    const Sprite blobs = builtin_sprite("spr_dirt", mud_shapes);
    const auto adding = canvas.use(add_alpha);
    for (const wash_point& point : points) {
        blobs.draw(canvas, {point.position, Vec2(0.5)}, chance().whole(0, mud_shapes - 1));
    }
    const auto cutting = canvas.use(multiply_alpha);
    silhouette.draw_at(canvas, {0, 0});
    engine::Image pixels = runtime().graphics.render(canvas);
    engine::premultiply(pixels);
    // The origin is the vehicle's place within the picture, so drawing the layer at the vehicle's
    // position puts it back over the same pixels. With the vehicle at x 450 and the picture's left
    // edge at 200, it is 250.
    return layer_sprite("dirt", std::move(pixels), vehicle - canvas.view().corner());
}

OwnedSprite make_soap(Sprite silhouette, Vec2 vehicle) {
    Canvas canvas = layer_canvas(silhouette);
    const auto adding = canvas.use(add);
    builtin_sprite("spr_foam").draw_at(canvas, vehicle);
    const auto cutting = canvas.use(multiply);
    silhouette.draw_at(canvas, {0, 0});
    return layer_sprite("soap", runtime().graphics.render(canvas),
                        vehicle - canvas.view().corner());
}

int count_done(const WashPoints& points) {
    return static_cast<int>(std::count_if(points.begin(), points.end(),
                                          [](const wash_point& point) { return point.done; }));
}

}  // namespace

std::string washed_vehicle() {
    const bool module_stage = game().cur_chapter == 0 && game().cur_stage == crew_module_stage;
    return module_stage ? crew_module : get_name_ts();
}

double get_wash_offset(std::string_view vehicle) {
    // Since y grows downwards, -20 shows these two vehicles 20 units higher.
    return equals_to_oneof(vehicle, "r2_rocket_shuttle", crew_module) ? -20 : 0;
}

Sprite particle_dot() {
    // Thousands are drawn, all at under a third of the picture's size. A copy with just the pixels
    // for that needs no mipmaps, which a software renderer is slow to filter.
    constexpr double density = 0.6;
    // This is a reference into the game's own table, so the assignment below fills the entry and
    // later calls return at once.
    OwnedSprite& dot = game().builtin_sprites["small_particle_dot"];
    if (dot) return dot;
    const Sprite full = builtin_sprite("particle_dot");
    // The box is widened to whole pixels: a dot 33 units wide needs 19.8, gets 20, and so spans
    // 33.3 units.
    Canvas canvas(Box::around({0, 0}, glm::ceil(full.size() * density) / density), density);
    full.draw_at(canvas, {0, 0});
    dot = runtime().sprites.from_image("particle_dot", runtime().graphics.render(canvas), density);
    return dot;
}

void wash_ts::on_create() {
    depth = standing_depth;
    transport = washed_vehicle();
    // This puts the contour's lowest edge on the floor line: one that reaches 120 below its origin
    // gives y 375. It must be settled before the silhouette is taken, which is drawn at
    // position().
    y = floor_y - loadSprite(contour_path(transport), "spr_contour").bounds().bottom;

    const Sprite vehicle = get_garage_anim(transport);
    const OwnedSprite silhouette = take_silhouette(vehicle, position());
    llist = sample(silhouette, fine_step);
    llist_big = sample(silhouette, coarse_step);
    dirt = make_dirt(silhouette, llist_big, position());
    soap = make_soap(silhouette, position());

    set_sprite(vehicle);
    set_animation("__setup");
    y += get_wash_offset(transport);
}

void wash_ts::step() {
    // Drips run down until they reach the floor, where they soak away.
    constexpr Box floor_drain = Box::sized({0, 500}, {1000, 10});
    foam.step();
    foam.erase(floor_drain);
}

// The count is taken before any ticking, so points won by this call show in the next result: with
// 3 done and 2 more covered it gives 3, and then 5.
int wash_ts::prog_set(const Instance& tool, WashPoints& points, Ticking mode) {
    const int done_before = count_done(points);
    // This is decided before the loop, so the rest of the list falls one call after its last point
    // does. The test for an empty list guards back().
    const bool all = mode == Ticking::plain && !points.empty() && points.back().done;
    for (wash_point& point : points) {
        if (point.done || !(all || tool.covers(point.position))) continue;
        tick_off(point);
        if (mode != Ticking::foaming) continue;
        game().help_destr = true;
        // The burst lands at `xxx` and `yyy`, so tick_off() has to have run for this point first.
        burst_foam();
    }
    return done_before;
}

bool wash_ts::pass_coarse_points(double tool_x) {
    // The test comes before the ticking, so the call that ticks off the last point still gives
    // false and the next one true. An empty list gives true at once.
    if (count_done(llist_big) == std::ssize(llist_big)) return true;
    for (wash_point& point : llist_big) {
        if (!point.done && point.position.x < tool_x) tick_off(point);
    }
    return false;
}

void wash_ts::tick_off(wash_point& point) {
    point.done = true;
    xxx = point.position.x;
    yyy = point.position.y;
}

void wash_ts::burst_foam() {
    constexpr int resting_drops = 4;
    constexpr int spread = 13;
    const auto scattered = [this] {
        return Vec2{xxx + chance().whole(-spread, spread), yyy + chance().whole(-spread, spread)};
    };
    // Each drop is scattered afresh, up to 13 units either way. These four stay where they land;
    // the fifth moves down by 1 to 5 and becomes a drip.
    for (int i = 0; i < resting_drops; ++i) foam.add({scattered(), {}, 0.8});
    foam.add({scattered(), {0, chance().whole(1, 5)}, chance().real(0.3, 0.7)});
}

void wash_ts::drive_off() {
    set_animation(leaving_animation);
}

void wash_ts::animation_end() {
    // Other animations may end too, and must not end the stage.
    if (animation() == leaving_animation) user_event(hand_over);
}

void wash_ts::user_event(int number) {
    if (number == foam_burst) burst_foam();
    if (number != hand_over) return;
    destroy();
    game().wiring.show_stage_complete();
}

void wash_ts::draw(Canvas& canvas) {
    draw_self(canvas);
    // The layers and the foam cannot follow the skeleton, and would be left hanging in the air.
    if (animation() == leaving_animation) return;
    draw_layers(canvas);
    foam.draw(canvas, particle_dot(), {.scale = Vec2(0.3), .alpha = 0.9});
}

void wash_ts::draw_layers(Canvas& canvas) const {
    constexpr double mud = 0.7;
    constexpr double thin_soap = 0.6;
    // One coat of full mud hides 0.7 of what is under it. The second coat, drawn while the foam
    // gun exists, leaves 0.3 × 0.3 = 0.09 showing.
    draw_layer(canvas, dirt, mud, 0, dirt_x);
    if (world().exists<shetka>()) draw_layer(canvas, soap, thin_soap, soap_xa, room_width);
    // The second coat is meant: it is what makes the mud thick.
    if (world().exists<gwash_pistol>()) draw_layer(canvas, dirt, mud, 0, dirt_x);
    if (world().exists<watergun>()) {
        // On the gun's first pass both bounds are at the gun, so thick soap meets thin there. On
        // the way back `soap_x` is at the room's edge and only the thin coat is left to shrink.
        draw_layer(canvas, soap, 1, soap_x, room_width);
        draw_layer(canvas, soap, thin_soap, 0, soap_xa);
    }
}

void wash_ts::draw_layer(Canvas& canvas, Sprite layer, double opacity, double left,
                         double right) const {
    constexpr double soft_edge = 20;
    const Box shown{left, 0, right, room_height};
    // The shader cuts in room units, while draw_part() wants the same box in the picture's. With a
    // left bound of 300, the vehicle at 450 and an origin of 250, the part starts at 100.
    const auto cut = canvas.use(shd_rectCutOutSmooth, {{"v_rect", shown}, {"f_border", soft_edge}});
    layer.draw_part(canvas, {.position = position(), .alpha = opacity},
                    shown.moved(layer.origin() - position()));
}

}  // namespace orbit
