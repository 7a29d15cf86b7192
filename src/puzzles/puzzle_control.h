#pragma once

#include <string>
#include <vector>

#include "frame/fsnd.h"
#include "frame/helpers.h"
#include "frame/sound.h"
#include "puzzles/help_drag.h"
#include "puzzles/puzzle_part.h"
#include "puzzles/tables.h"

namespace orbit {

/// The scale at which the whole sprite fits the box.
double sprite_scale_box(double box_width, double box_height, Sprite sprite);

/// What the controllers of all puzzles share: laying out slots and parts from the table, the side
/// bar, and the round of hint voice and hint hand.
class PuzzleControl : public SessionOwner {
public:
    enum TimerNumber { hint = 1, completion = 2, leaving = 3 };
    enum UserEvent { complete = 0, praise_ended = 10, hint_spoken = 14, greeting_ended = 15 };

    static constexpr double bar_item_height = 140;
    double bar_width = 170;
    bool bar_hide = false;

    void on_create() override;
    void on_timer(int number) override;
    void user_event(int number) override;
    void draw(Canvas& canvas) override;

    void wait_for_hint() { timer[hint].start(hint_delay()); }
    void stop_hints() { timer[hint].stop(); }
    void complete_soon() { timer[completion].start(completion_delay); }

protected:
    /// The path of a picture; `prefix` is "spr_p_" for a part and "spr_pc_" for its slot.
    [[nodiscard]] virtual std::string picture_path(const std::string& prefix, int number) const = 0;
    [[nodiscard]] virtual std::string hint_phrase() const;
    /// Whether the hint hand may take this part, which is not placed yet.
    [[nodiscard]] virtual bool suits_hint(const PuzzlePart& part) const {
        return part.pos < places_in_view;
    }
    virtual void show_hint() { send_hand(DragHand::Mode::demonstration); }
    virtual void on_complete() = 0;

    /// Null when there is no part to show.
    DragHand* send_hand(DragHand::Mode mode);
    /// Removes the slots, closes the bar for good and stores that the child knows how to play.
    void put_away();

    /// The part numbers of a puzzle, in order or at random.
    static std::vector<int> part_numbers(const std::string& name);
    static std::vector<int> shuffled_part_numbers(const std::string& name);

    template <class Slot>
    void create_slots(const std::string& name, Vec2 origin) {
        for (const int number : part_numbers(name)) {
            const puzzle_pack_row& row = row_of(name, number);
            furnish(instance_create<Slot>(origin + Vec2(row.dx, row.dy)), row, number);
        }
    }
    /// Fills the bar from the top; the slots must stand already.
    template <class Part, class Control>
    static void create_parts(Control& control, const std::string& name,
                             const std::vector<int>& order) {
        int pos = 0;
        for (const int number : order) {
            PuzzlePart& part = instance_create<Part>(bar_place(pos, Part::kind.bar_step), control);
            part.pos = pos++;
            control.furnish(part, row_of(name, number), number);
        }
    }

private:
    static constexpr double completion_delay = 15;
    /// The places of the bar that every view shows.
    static constexpr int places_in_view = 3;

    static const puzzle_pack_row& row_of(const std::string& name, int number);
    static Vec2 bar_place(int pos, double bar_step);
    void furnish(PuzzleSlot& slot, const puzzle_pack_row& row, int number) const;
    void furnish(PuzzlePart& part, const puzzle_pack_row& row, int number) const;
};

/// The puzzle of an information stage: it stands at a fixed place, and is left after its praise.
class InfoPuzzleControl : public PuzzleControl {
public:
    std::string puzzl_name;
    /// The parts in bar order, until they are placed.
    std::vector<Ref<PuzzlePart>> puzzle_part_list;

    void on_create() override;
    void on_timer(int number) override;
    void user_event(int number) override;

protected:
    static constexpr Vec2 assembly_origin{400, 200};

    template <class Slot, class Part, class Control>
    void lay_out(Control& control, const std::vector<int>& order) {
        create_slots<Slot>(puzzl_name, assembly_origin);
        create_parts<Part>(control, puzzl_name, order);
        for (PuzzlePart& part : world().all<PuzzlePart>()) puzzle_part_list.emplace_back(part);
    }
    [[nodiscard]] std::string folder() const;
    static Phrase greet();
    virtual void report_exit() { assembly().send("exit"); }
};

}  // namespace orbit
