#pragma once

#include "frame/basics.h"
#include "texts/text_table.h"

namespace orbit {

/// Lives from the end of the logo to the end of the run. It owns the texts, applies the remote
/// configuration, chooses each room's music, greets the child and offers the rate dialog.
class app_controller : public Instance {
public:
    /// The main menu has not been entered yet in this run.
    bool first_start = true;
    bool showCoords = false;
    TextTable texts;

    void on_create() override;
    void on_timer(int number) override;
    void room_start() override;
    void room_end() override;
    void user_event(int number) override;
    void on_answer(const Values& answer) override;
    void draw_end(Canvas& canvas) override;
    void key_pressed(Key key) override;

private:
    enum TimerNumber { start_advertising = 1, offer_update = 2, apply_configuration = 4 };
    enum UserEvent { greet_chapter = 2 };

    void enter_menu();
    void greet();
};

}  // namespace orbit
