/*
 * Runs the foam gun and the hit area that turns its spray into progress. While the gun is held,
 * its end_step() sprays droplets and makes sure that a hit area exists; the hit area follows the
 * gun and asks the vehicle how many points are foamed. Enough foam ends the phase, and nearly full
 * foam also sends the gun away for good. The flag busy separates that last flight, which ends in
 * destruction, from the others.
 */
#include "washing/gwash_pistol.h"

#include "frame/helpers.h"
#include "frame/sprites.h"
#include "washing/wash_controll.h"
#include "washing/wash_help.h"
#include "washing/wash_ts.h"

namespace orbit {
namespace {

constexpr Vec2 cone_offset{-100, -20};
constexpr double enough_foam = 0.8;
constexpr double all_foam = 0.98;

/// The two streams of the spray, which curl toward each other.
struct Stream {
    double min_direction, max_direction, curl;
};
constexpr Stream streams[] = {{150, 270, 2}, {160, 280, -2}};

engine::ParticleType droplet_of(const Stream& stream) {
    return {.sprite = particle_dot(),
            .size = 0.05,
            .size_wiggle = 0.2,
            .min_speed = 15,
            .max_speed = 25,
            .speed_change = -1,
            .speed_wiggle = 1,
            .min_direction = stream.min_direction,
            .max_direction = stream.max_direction,
            .direction_change = stream.curl,
            .min_life = 5,
            .max_life = 15};
}

/// A gun that is held still widens its spray; moving narrows it again.
double next_cone_scale(double scale, bool still) {
    constexpr double change = 0.05;
    constexpr double widest = 1.5;
    // A scale of 1.2 becomes 1.25 when still and 1.15 when moving. The lower bound of 1 applies
    // only to moving, so the first move lifts the starting 0.3 straight to 1.
    return std::min(still ? scale + change : std::max(1.0, scale - change), widest);
}

void end_foam_phase(gwash_pistol& gun, wash_ts& vehicle, double foamed) {
    // The exchange reports the end of the phase once, although this function runs again in each
    // step above the threshold.
    if (!std::exchange(gun.finish, true)) tell_wash(wash_controll::foam_over);
    // With 50 points, 40 foamed ones end the phase, but the gun stays in use until 49 are foamed.
    if (!at_least(foamed, all_foam)) return;
    // The few points still missing are counted as done, because the gun that could foam them is
    // leaving.
    for (wash_point& point : vehicle.llist) point.done = true;
    gun.md = false;
    gun.user_event(gwash_pistol::leave);
    // This makes path_end() destroy the gun and its hose. A gun sent off by the brush does not get
    // busy set there and so outlives its flight.
    gun.busy = true;
}

}  // namespace

void gwash_pistol::on_create() {
    depth = -100;
    set_sprite(loadSprite("minigames/game_wash/pistolet.png", "spr_gwash_pistol"));
    // It has no passes; this one makes the hint hand carry it toward the vehicle.
    stage = Pass::second;
    hose_ = instance_create<hose_wash>(position(), *this);
    droplets_ = world().create<engine::ParticleSystem>({}, -101, chance());
    if (auto* wash = world().first<wash_controll>()) wash->greet();
}

void gwash_pistol::step() {
    if (busy) return;
    if (md) return follow_finger();
    y += bobbing_.next_step();
}

void gwash_pistol::end_step() {
    if (!md) return;
    keep_in_reach(*this, box().value_or(Box()), get_banner_size());
    // The hit area stays after a release and idles until the gun is held again, so a new one is
    // needed only when none is left.
    if (!world().exists<g2_foamTriangle>()) {
        instance_create<g2_foamTriangle>(position() + cone_offset);
    }
    spray();
}

void gwash_pistol::spray() {
    engine::ParticleSystem* droplets = droplets_.get();
    if (!droplets) return;
    for (const Stream& stream : streams) {
        droplets->burst(droplet_of(stream), position() + Vec2(-75, 10),
                        position() + Vec2(-175, -30), 40);
    }
}

void gwash_pistol::press() {
    if (busy || on_path()) return;
    report_press("start_soap", anl_pistol, "after_tutorial_success_1");
    dismiss_hands();
    stop_wash_hint();
    // A further press on a held gun has still been reported and has still dismissed the hands, but
    // it must not grab again or restart the sound.
    if (md) return;
    bobbing_.cnn = 0;
    grab();
    if (!is_playing(Sfx::gc_wash_soapspray)) soap_s = snd(Sfx::gc_wash_soapspray, Repeat::loop);
    soap_s.set_gain(1, 0.1);
}

void gwash_pistol::global_release() {
    if (!std::exchange(md, false)) return;
    soap_s.stop();
    fly_home(*this);
}

void gwash_pistol::user_event(int number) {
    if (number == leave) fly_off();
}

void gwash_pistol::fly_off() {
    for (wash_help& hand : world().all<wash_help>()) {
        // Hands that point at another tool are left alone.
        if (hand.idd.get() == this) hand.destroy();
    }
    world().destroy_all<g2_foamTriangle>();
    soap_s.stop();
    move_straight(position() + Vec2(2000, -100), 60);
    hide = true;
}

void gwash_pistol::path_end() {
    // This also runs after a plain flight home, so the idle hint starts again whenever the gun
    // comes to rest.
    restart_wash_hint();
    if (!busy) return;
    hose_.destroy();
    destroy();
}

void gwash_pistol::draw_end(Canvas& canvas) {
    // From far away the hose would still cross a corner of the tallest and widest views.
    if (finish && !on_path()) return;
    if (const hose_wash* hose = hose_.get()) hose->draw_curve(canvas);
    draw_self(canvas);
}

void gwash_pistol::notice_hand() {
    // A hand that turns up after the gun was sent off is removed. The exchange drops hide, so this
    // happens once for each time the gun is sent away.
    if (!md && std::exchange(hide, false)) world().destroy_all<wash_help>();
}

Sound gwash_pistol::begin_demonstration() {
    anl_pistol = true;
    car_wash().send("tutorial_action_1");
    return snd(Sfx::gc_wash_soapspray);
}

void g2_foamTriangle::on_create() {
    set_sprite(builtin_sprite("g2_foamTriangle"));
    angle = 345;
    depth = -101;
    set_scale(0.3);
    // The picture serves only as the shape that prog_set() tests, and its scale sets how wide the
    // gun foams.
    alpha = 0;
}

void g2_foamTriangle::end_step() {
    auto* gun = world().first<gwash_pistol>();
    auto* vehicle = world().first<wash_ts>();
    if (!gun || !gun->md || !vehicle) return;
    set_position(gun->position() + cone_offset);
    // The comparison needs the position set just above; a gun that has not moved since the last
    // step counts as still.
    set_scale(next_cone_scale(scale.x, equal(position(), previous_position)));

    WashPoints& points = vehicle->llist;
    const double done = vehicle->prog_set(*this, points, wash_ts::Ticking::foaming);
    // A vehicle without points counts as fully foamed, which avoids dividing by zero and lets the
    // phase end.
    const double foamed = points.empty() ? 1 : done / static_cast<double>(points.size());
    // This comes last because it can destroy this very hit area by way of fly_off().
    if (at_least(foamed, enough_foam)) end_foam_phase(*gun, *vehicle, foamed);
}

}  // namespace orbit
