#pragma once

#include <array>
#include <map>
#include <memory>

#include "engine/canvas.h"
#include "host/window.h"

namespace engine {

/// Rasterises canvases with OpenGL ES 3. The window's context must be current while it lives.
class Graphics {
public:
    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    /// Replaces the texture's content with the canvas's view.
    void render(const Canvas& canvas, Texture& target);
    /// The canvas's premultiplied pixels, at its density.
    Image render(const Canvas& canvas);

    /// Starts the window's picture from black.
    void clear_window(host::Size window);
    /// Draws the canvas over the pixels of `port`, counted from the window's top left.
    void render_to_window(const Canvas& canvas, host::Size window, const Box& port);
    /// What has been drawn into the window and not yet presented.
    Image read_window(host::Size window);
    /// Waits until all drawing is done.
    void finish();

private:
    /// Throws when the shader does not compile, which is a fault of the build.
    unsigned program(const Shader& shader);
    void draw_batches(const Canvas& canvas, bool top_row_first);

    std::map<const Shader*, unsigned> programs_;
    std::array<unsigned, 3> samplers_{};
    unsigned vertex_array_ = 0;
    unsigned vertex_buffer_ = 0;
};

}  // namespace engine
