#pragma once

#include "engine/canvas.h"
#include "engine/graphics.h"
#include "engine/sprite.h"
#include "host/window.h"

namespace engine {

/// What the window shows: the game picture, which is the camera's part of the room at the port's
/// size, and what is drawn over it. The port stands in the middle of the window, scaled to fit.
class Screen {
public:
    Screen(host::Window& window, Graphics& graphics, Sprites& sprites);

    /// The camera in room units, the port in pixels.
    void set_view(const Box& camera, host::Size port);
    [[nodiscard]] const Box& camera() const { return camera_; }
    [[nodiscard]] Vec2 port() const { return {port_.width, port_.height}; }
    [[nodiscard]] host::Size window_size() const { return window_.size(); }

    /// From window pixels to the port's pixels, and to room units.
    [[nodiscard]] Transform window_to_port() const;
    [[nodiscard]] Transform window_to_room() const;

    /// Starts this frame's drawing of the room, in room units.
    Canvas& begin_room();
    /// Starts this frame's drawing over the game picture, in the port's pixels.
    Canvas& begin_overlay();

    /// Draws this frame's game picture into the overlay. In a frame in which this is called, the
    /// game picture is not put into the window by itself.
    void draw_game_picture(Canvas& overlay, const Box& over, double alpha = 1);
    /// The game picture as it was last drawn, a pixel to a unit; empty before the first frame.
    OwnedSprite screenshot();
    /// Forgets the game picture drawn last, and so lets go of its textures. Afterwards the
    /// screenshot is black until the room is drawn again.
    void forget_game_picture();

    /// Rasterises the frame into the window, ready to be read or presented.
    void render();
    Image read() { return graphics_.read_window(window_.size()); }

private:
    /// Where the port lies in the window.
    [[nodiscard]] Box placement() const;

    host::Window& window_;
    Graphics& graphics_;
    Sprites& sprites_;
    Box camera_{0, 0, 1, 1};
    host::Size port_{1, 1};
    Canvas room_{Box{}};
    /// The last frame's picture, kept while this frame's is half drawn. The two trade places
    /// every frame, so that neither is copied and both keep their storage.
    Canvas earlier_room_{Box{}};
    bool keeps_earlier_ = false;
    Canvas overlay_{Box{}};
    /// Exists only while the overlay draws the game picture.
    std::shared_ptr<Texture> game_picture_;
    bool overlay_draws_game_ = false;
};

}  // namespace engine
