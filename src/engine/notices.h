#pragma once

#include <deque>
#include <string>

#include "engine/lettering.h"
#include "engine/overlay.h"
#include "host/host.h"

namespace engine {

/// Short texts shown over the game. They go by themselves, take no touches and never hold the game
/// up, and each is also printed on the debug console.
class Notices : public Overlay {
public:
    Notices(host::Device& device, Lettering& lettering) : device_(device), lettering_(lettering) {}

    /// A light remark near the bottom.
    void toast(const std::string& text);
    /// A fault, near the top; several are shown in turn.
    void message_box(const std::string& text);

    void advance() override;
    void draw(Canvas& canvas) override;

private:
    struct Notice {
        std::string text;
        double frames_left;
    };
    void draw(Canvas& canvas, const Notice& notice, double height, Colour ground, Colour ink);

    host::Device& device_;
    Lettering& lettering_;
    std::deque<Notice> toasts_;
    std::deque<Notice> messages_;
};

}  // namespace engine
