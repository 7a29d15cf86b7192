#pragma once

#include <string>

#include "screens/btn_close.h"
#include "screens/screen_locker.h"

namespace orbit {

/// The window of the dialogs and of the parental gate.
inline constexpr const char* window_frame_path = "UI/dlg/spr_base_dlg7_7.png";

/// A modal window in the middle of the room. Its content comes a step after its frame, by its name:
/// "no_inet", "exit", "rate_us", "start_lang" or "cooming_soon". Closing one closes them all.
class dlg : public mtObj {
public:
    enum UserEvent { close = 0, build = 1 };

    std::string name;
    Ref<screen_locker> scr;
    Ref<btn_close> ist;
    /// The last network toast is long enough ago.
    bool toast = true;

    void on_create() override;
    void on_destroy() override;
    void on_timer(int number) override;
    void user_event(int number) override;
    void back_key() override { user_event(close); }

    /// Asks the parent to check the connection, unless it has just done so.
    void show_network_toast();

private:
    enum TimerNumber { build_content = 1, allow_toast = 2 };
};

dlg& open_dialog(const std::string& name);

/// Gives the dialog the parts, and the peculiarities, that go with its name.
void get_dialog(dlg& dialog);

void close_dialog();
void cancel_exit();
void quit_game();

}  // namespace orbit
