#pragma once

#include <string>

#include "support/pausing.h"

namespace orbit {

/// Starts a run that has already chosen English and done that many stages, and waits in the menu.
void launch_into_menu(Play& play, int progress = 0);

/// Waits until the carousel stands still, and gives the index at its top.
int let_carousel_settle(Play& play);
/// Taps its way along the carousel until that unlocked button stands at the top.
void turn_carousel_to(Play& play, int index);
/// Closes whatever window is open in the main menu and starts an unlocked stage, by touches.
void start_stage_from_menu(Play& play, int stage);

/// Reads the open parental gate's sum and pushes the right answer, or a wrong one.
void answer_gate(Play& play, bool rightly = true);
/// Pushes the button with that label in the open dialog.
void push_dialog_button(Play& play, const std::string& label);
/// The name of the open dialog; empty when there is none.
std::string open_dialog_name();

}  // namespace orbit
