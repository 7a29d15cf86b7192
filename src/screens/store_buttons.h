#pragma once

#include "screens/btn.h"

namespace orbit {

/// Opens the maker's page in the device's store.
class btnOther : public btn {
public:
    void on_create() override;
    void draw(Canvas& canvas) override;

private:
    void act() override;
};

class rate_it : public btn {
public:
    void on_create() override;
    void draw(Canvas& canvas) override;

private:
    void act() override;
};

/// Closes the dialogs, opens the game's store page and notes that the game has been rated.
void open_rate_page();
/// Closes the dialogs and opens the address for feedback.
void send_feedback();

}  // namespace orbit
