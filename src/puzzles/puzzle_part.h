#pragma once

#include "frame/analytics.h"
#include "frame/dragging.h"
#include "frame/game.h"

namespace orbit {

class PuzzleControl;

/// Where the assembly puzzles report to.
inline Place assembly() {
    return Place::level("_assemble");
}

/// The outline on which a part belongs. Unless its kind says otherwise, it takes no touches.
class PuzzleSlot : public mtObj {
public:
    /// The key of the parts that fit.
    int ind = 0;

    void on_create() override { mt_enable = false; }
};

/// What the parts of all puzzles share. A part waits in the side bar, is dragged by one finger, and
/// either snaps onto a slot with its key or flies home.
class PuzzlePart : public Draggable {
public:
    enum TimerNumber { report_start = 0 };

    /// How a kind of part differs from the others.
    struct Manner {
        double first_depth;
        double home_depth;
        double held_depth;
        /// From its slot's depth to its own once it is placed.
        double placed_offset;
        /// From one place in the bar to the next.
        double bar_step;
    };

    PuzzlePart(PuzzleControl& control, const Manner& manner) : manner(manner), control_(control) {}

    const Manner manner;
    int ind = 0;
    /// Its place in the bar, from the top.
    int pos = 0;
    Vec2 home = {};
    /// It has snapped, and is on its slot or on the way there.
    bool busy = false;
    double tar_depth = 0;
    double bar_scale = 1;
    /// It is drawn at this scale; its touch area keeps the full size.
    double spr_image_scale = 1;

    void on_create() override;
    void on_timer(int) override;
    void step() override;
    void end_step() override;
    void press() override;
    void global_release() override;
    void resume_after_pause() override;
    void path_end() override;
    void draw(Canvas& canvas) override;

    /// Brings it forward to that depth, with its own picture as its touch area.
    void lift(double to_depth);
    void use_bar_mask();
    /// Stands at its home at once.
    void put_home(double at_depth);
    /// Its home moves up the bar, and it follows as soon as nobody holds it.
    void move_up(double distance, double speed);

protected:
    /// Whether it snaps while it is still held.
    [[nodiscard]] virtual bool snaps_while_held() const { return game().auto_puzzle; }
    [[nodiscard]] virtual bool reports_miss_near(const PuzzleSlot&) const { return true; }
    virtual void on_pick_up() {}
    virtual void on_snap(PuzzleSlot& slot) { slot.destroy(); }
    /// It has come to rest on its slot.
    virtual void on_placed() = 0;

    /// Moves the parts below this one up by one place.
    void close_bar();

private:
    [[nodiscard]] Look drawn_look() const { return {position(), Vec2(spr_image_scale)}; }
    [[nodiscard]] PuzzleSlot* nearest_own_slot() const;
    [[nodiscard]] double distance_to(const Instance& other) const;
    void snap(PuzzleSlot& slot, Vec2 from, double speed);
    void report_miss();
    void fly_home();

    /// It lasts as long as the room.
    PuzzleControl& control_;
    /// The width and height of the banner box.
    Vec2 b_size_ = {};
};

bool any_part_held();

}  // namespace orbit
