#pragma once

#include <string>

#include "screens/btn.h"

namespace orbit {

/// A button of the main menu that leads, through the parental gate, to a room for grown-ups.
class GatedButton : public btn {
public:
    enum UserEvent { gate_passed = 14 };

    /// What analytics call that room.
    const std::string place;

    void press() override;
    void user_event(int number) override;

protected:
    GatedButton(Room destination, const char* place) : place(place), destination_(destination) {}

private:
    void act() override;

    Room destination_;
};

class btnParental : public GatedButton {
public:
    btnParental() : GatedButton(Room::rm_parental, "parent_corner") {}
    void on_create() override;
};

/// Shows the current language's flag.
class lang_menu : public GatedButton {
public:
    lang_menu() : GatedButton(Room::rm_langSel, "language_menu") {}
    void on_create() override;
};

/// From the parents' corner back to the main menu.
class btnBackParental : public btnBack {
    void act() override;
};

}  // namespace orbit
