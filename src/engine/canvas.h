#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/geometry.h"
#include "engine/texture.h"

namespace engine {

/// A GLSL ES program, given as two function bodies. Define it once, as a constant.
struct Shader {
    std::string_view name;
    /// Declarations, such as uniforms, for both stages.
    std::string_view uniforms = {};
    /// May move `vec2 place` (in the canvas's units) and `vec2 uv` of each vertex.
    std::string_view vertex = {};
    /// Returns the premultiplied colour from `v_place`, `v_uv`, `v_colour` and `texel(uv)`.
    std::string_view fragment = "return texel(v_uv) * v_colour;";
};

/// Drops the pixels whose alpha is not above the uniform "f_reference" (0 to 1).
extern const Shader alpha_test;

/// A value for a shader's `float`, `vec2` or `vec4`; a colour is a `vec4` with alpha 1.
struct Uniform {
    Uniform(const char* name, double x) : name(name), count(1), values{float(x)} {}
    Uniform(const char* name, Vec2 v) : name(name), count(2), values{float(v.x), float(v.y)} {}
    Uniform(const char* name, const Box& b)
        : name(name), values{float(b.left), float(b.top), float(b.right), float(b.bottom)} {}
    Uniform(const char* name, Colour c)
        : name(name), values{float(c.r), float(c.g), float(c.b), 1} {}

    const char* name;
    int count = 4;
    std::array<float, 4> values;
};

/// How drawn pixels combine with those already there; by default they lie over them.
struct Blend {
    enum class Factor { zero, one, source_alpha, inverse_source_alpha };
    Factor source = Factor::one;
    Factor destination = Factor::inverse_source_alpha;
    bool alpha_only = false;
    bool operator==(const Blend&) const = default;
};

/// A tint and an opacity.
struct Paint {
    Colour colour = white;
    double alpha = 1;
};

struct Vertex {
    Vertex(Vec2 place, Vec2 uv = {}, Paint paint = {});

    float x, y, u, v;
    /// Premultiplied.
    std::array<std::uint8_t, 4> colour;
};

/// A triangle strip that is sent to the graphics processor once and never changes.
class Mesh {
public:
    explicit Mesh(std::vector<Vertex> strip) : vertices_(std::move(strip)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    [[nodiscard]] const std::vector<Vertex>& vertices() const { return vertices_; }
    void bind();

private:
    std::vector<Vertex> vertices_;
    unsigned buffer_ = 0;
};

/// A record of drawing, gathered into as few batches as its order allows. Nothing is rasterised
/// until `Graphics` renders it, and it keeps alive whatever it shows.
class Canvas {
public:
    /// Puts the shader and blend back as they were when it goes out of scope.
    class Scope;

    /// `view` is the part of the plane that is shown, `density` its pixels to a unit.
    explicit Canvas(const Box& view, double density = 1) { restart(view, density); }
    /// Forgets what was drawn.
    void restart(const Box& view, double density);

    [[nodiscard]] const Box& view() const { return view_; }
    [[nodiscard]] double density() const { return density_; }

    Scope use(const Shader& shader, std::vector<Uniform> uniforms = {});
    Scope use(Blend blend);

    /// Forgets what was drawn and starts from this colour, stored as it is given.
    void clear(Colour colour, double alpha = 1);

    /// `place` maps the unit square to where the region goes. `part` is the fraction of it to
    /// draw, and it is seen only through all of the convex `windows`.
    void region(const Region& region, const Transform& place, Paint paint,
                const Box& part = {0, 0, 1, 1}, std::span<const std::vector<Vec2>> windows = {});
    /// A null texture draws the vertices' colours alone.
    void strip(std::span<const Vertex> vertices, std::shared_ptr<Texture> texture = {});
    /// The texture repeats along its width.
    void mesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<Texture> texture);

    void rectangle(const Box& box, Paint paint);
    /// Outlines and lines are one unit wide.
    void outline(const Box& box, Paint paint);
    void line(Vec2 from, Vec2 to, Paint paint);
    void circle(Vec2 centre, double radius, Paint paint);

private:
    friend class Graphics;

    struct State {
        const Shader* shader = nullptr;
        std::shared_ptr<const std::vector<Uniform>> uniforms;
        Blend blend;
        bool operator==(const State&) const = default;
    };
    enum class Sampling { plain, mipmapped, repeating };
    struct Batch {
        State state;
        std::shared_ptr<Texture> texture;
        Sampling sampling;
        std::shared_ptr<Mesh> mesh;
        /// Where its triangles begin in `vertices_`; they end where the next batch begins.
        std::size_t first;
    };

    void begin(const State& state, const std::shared_ptr<Texture>& texture, Sampling sampling);

    Box view_;
    double density_ = 1;
    Paint ground_;
    State state_;
    std::vector<Batch> batches_;
    std::vector<Vertex> vertices_;
    /// Room for clipping a region to its windows, kept from one region to the next.
    std::vector<Vec2> clipped_, clipping_;
};

class [[nodiscard]] Canvas::Scope {
public:
    Scope(Canvas& canvas, State state) : canvas_(canvas), before_(canvas.state_) {
        canvas.state_ = std::move(state);
    }
    ~Scope() { canvas_.state_ = before_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Canvas& canvas_;
    State before_;
};

}  // namespace engine
