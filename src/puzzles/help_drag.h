#pragma once

#include "frame/hint_hand.h"
#include "puzzles/puzzle_part.h"

namespace orbit {

/// What the hint hands of all puzzles share. A hand grips a part in the bar, carries it to its slot
/// and lets go. It removes itself at creation when the child holds a part or has just placed one.
class DragHand : public HintHand {
public:
    enum TimerNumber { grip = 1, removal = 2, report = 3 };
    enum UserEvent { carry = 1 };
    /// A demonstration puts the part back; the tutorial drags it as a finger would, so it snaps.
    enum class Mode { demonstration = 0, tutorial = 1 };

    /// Where the slot is.
    Vec2 tar = {-1, -1};
    Mode mode = Mode::demonstration;
    /// The part that it shows.
    Ref<PuzzlePart> idd;
    /// It has gripped the part.
    bool drag_item = false;

    void on_create() override;
    void on_destroy() override;
    void on_timer(int number) override;
    void user_event(int) override;
    void step() override;
    void path_end() override;

    [[nodiscard]] bool carries(const PuzzlePart& part) const {
        return drag_item && idd.get() == &part;
    }
    /// Stops where it is, and goes shortly.
    void let_go();
    /// The child has pressed a part.
    void give_way_to(PuzzlePart& pressed);

protected:
    [[nodiscard]] virtual double carried_depth() const { return -110; }
    [[nodiscard]] virtual double returned_depth(const PuzzlePart& part) const {
        return part.manner.home_depth;
    }
    virtual void on_tutorial_played() {}

private:
    void return_part();
};

/// The vehicle puzzle's hand. The part that it carries stays just behind it, and the end of its
/// tutorial is reported.
class help_drag_hand : public DragHand {
    [[nodiscard]] double carried_depth() const override { return depth + 1; }
    void on_tutorial_played() override;
};

/// The hand of the solar system and the globe. A part that it puts back keeps its depth.
class help_drag_space : public DragHand {
    [[nodiscard]] double returned_depth(const PuzzlePart& part) const override {
        return part.depth;
    }
};

/// The hand of the puzzles inside the station, which is the common one.
class help_drag_mks : public DragHand {};

/// Makes the hand of the running puzzle's kind, which may have removed itself already.
DragHand& help_drag(Vec2 from, Vec2 target, DragHand::Mode mode, PuzzlePart& part);

/// Switches the touches of every part on or off.
void enable_parts(bool enabled);

}  // namespace orbit
