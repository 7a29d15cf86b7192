/*
 * Queues short texts, counts them down frame by frame and draws the first of each queue as a
 * capsule with lettering on it. Only the front notice loses time, so one that waits still gets its
 * full showing.
 */
#include "engine/notices.h"

namespace engine {
namespace {

constexpr double shown_frames = seconds(2.5);
constexpr double fade_frames = 6;
constexpr std::size_t most_waiting = 4;
constexpr Colour dark = Colour::hex(0x252845);
constexpr Colour light = Colour::hex(0xFFF8E8);

/// A box with half-round ends, as one strip from its left end to its right.
void draw_capsule(Canvas& canvas, const Box& box, Paint paint) {
    const double radius = box.height() / 2;
    std::vector<Vertex> strip;
    // Each angle gives a point above and its mirror below. The left end runs from its tip at 180
    // degrees to 90, the right end from 90 to its tip at 0, so the strip fills the middle between
    // them.
    const auto add_end = [&](double x, int from) {
        for (int angle = from; angle >= from - 90; angle -= 10) {
            for (const int side : {1, -1}) {
                strip.emplace_back(Vec2(x, box.centre().y) + polar(radius, angle * side), Vec2(),
                                   paint);
            }
        }
    };
    add_end(box.left + radius, 180);
    add_end(box.right - radius, 90);
    canvas.strip(strip);
}

}  // namespace

void Notices::toast(const std::string& text) {
    device_.print(text);
    // Replaces the toast on show, so toasts never wait.
    toasts_ = {{text, shown_frames}};
}

void Notices::message_box(const std::string& text) {
    device_.print(text);
    // The limit counts the one on show; a text beyond it is only printed.
    if (messages_.size() < most_waiting) messages_.push_back({text, shown_frames});
}

void Notices::advance() {
    for (auto* queue : {&toasts_, &messages_}) {
        if (!queue->empty() && --queue->front().frames_left <= 0) queue->pop_front();
    }
}

void Notices::draw(Canvas& canvas) {
    if (!toasts_.empty()) draw(canvas, toasts_.front(), 0.93, dark, light);
    if (!messages_.empty()) draw(canvas, messages_.front(), 0.2, light, dark);
}

void Notices::draw(Canvas& canvas, const Notice& notice, double height, Colour ground, Colour ink) {
    // Text is always set at the same size and scaled here, so the view's width does not change its
    // cache key. A view 512 wide gives 0.5.
    const double scale = canvas.view().width() / 1024;
    // Full until the last 6 frames; 3 left gives 0.5.
    const double alpha = std::min(1.0, notice.frames_left / fade_frames);
    const Vec2 centre = canvas.view().size() * Vec2(0.5, height);
    const Sprite text = lettering_.get(notice.text, 22, 800);
    draw_capsule(canvas, Box::around(centre, (text.size() + Vec2(64, 28)) * scale),
                 {ground, alpha * 0.94});
    text.draw(canvas, {.position = centre, .scale = Vec2(scale), .colour = ink, .alpha = alpha});
}

}  // namespace engine
