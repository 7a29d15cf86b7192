/*
 * Records a frame's drawing as batches over one shared list of vertices. The drawing methods turn
 * shapes into triangles, and begin() decides whether these join the last batch or need a new one
 * because state, texture or sampling differ. use() gives a Scope made from the current state with
 * a new shader or blend. clear() drops what was recorded before it, and region() uses this when a
 * picture hides the whole view. Colours are multiplied by their alpha as vertices are made.
 */
#include "engine/canvas.h"

#include <GLES3/gl3.h>

namespace engine {
namespace {

/// Plain filtering shimmers once a pixel spans more texels than this.
constexpr double most_texels_a_pixel = 2.05;
constexpr Blend overwrite{.destination = Blend::Factor::zero};

std::uint8_t to_byte(double value) {
    // Adding 0.5 rounds to the nearest: 0.5 becomes 127.5 and then 128. Clamping comes first so
    // that the cast stays within a byte.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 1.0) * 255 + 0.5);
}

double cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

/// Cuts away what lies outside a convex window of either winding. `kept` is room to work in.
void clip(std::vector<Vec2>& polygon, const std::vector<Vec2>& window, std::vector<Vec2>& kept) {
    // Sums to twice the window's signed area, whose sign tells the winding. A window without area,
    // or without points, leaves nothing of the polygon.
    double area = 0;
    for (std::size_t i = 0; i < window.size(); ++i) {
        area += cross(window[i], window[(i + 1) % window.size()]);
    }
    if (area == 0) polygon.clear();
    for (std::size_t i = 0; i < window.size() && !polygon.empty(); ++i) {
        // Multiplying by the sign turns the edges of a window wound the other way, so that inside
        // is where the cross product is not negative.
        const Vec2 edge = (window[(i + 1) % window.size()] - window[i]) * sign(area);
        kept.clear();
        // Starting from the last point includes the side that closes the polygon.
        Vec2 from = polygon.back();
        for (const Vec2 to : polygon) {
            const double before = cross(edge, from - window[i]);
            const double after = cross(edge, to - window[i]);
            if ((before < 0) != (after < 0)) {
                // The two values have different signs, so the divisor is never 0. With -1 before
                // and 3 after, the crossing lies at -1 / -4, a quarter of the way.
                kept.push_back(from + (to - from) * (before / (before - after)));
            }
            if (after >= 0) kept.push_back(to);
            from = to;
        }
        polygon.swap(kept);
    }
}

std::array<Vec2, 4> corners(const Box& box) {
    return {{{box.left, box.top},
             {box.right, box.top},
             {box.right, box.bottom},
             {box.left, box.bottom}}};
}

}  // namespace

const Shader alpha_test{
    .name = "alpha_test",
    .uniforms = "uniform float f_reference;",
    .fragment = R"(
        vec4 colour = texel(v_uv) * v_colour;
        if (colour.a <= f_reference) discard;
        return colour;)",
};

Vertex::Vertex(Vec2 place, Vec2 uv, Paint paint)
    : x(float(place.x)), y(float(place.y)), u(float(uv.x)), v(float(uv.y)) {
    // The colour is stored multiplied by its alpha: white at alpha 0.5 becomes 128 in all four
    // channels.
    const double alpha = std::clamp(paint.alpha, 0.0, 1.0);
    colour = {to_byte(paint.colour.r * alpha), to_byte(paint.colour.g * alpha),
              to_byte(paint.colour.b * alpha), to_byte(alpha)};
}

Mesh::~Mesh() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

// Uploads the vertices at the first call and only binds the buffer later, so changes made to them
// after that do not reach the GPU. Needs a current GL context, as does the destructor once a
// buffer exists.
void Mesh::bind() {
    const bool fresh = buffer_ == 0;
    if (fresh) glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (!fresh) return;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STATIC_DRAW);
}

void Canvas::restart(const Box& view, double density) {
    view_ = view;
    density_ = density;
    clear(black, 0);
}

Canvas::Scope Canvas::use(const Shader& shader, std::vector<Uniform> uniforms) {
    // The list is shared so that batches which copy this state need not copy the uniforms. The
    // blend in force is carried over, as the other use() carries over the shader.
    return {*this, State{&shader, std::make_shared<std::vector<Uniform>>(std::move(uniforms)),
                         state_.blend}};
}

Canvas::Scope Canvas::use(Blend blend) {
    return {*this, State{state_.shader, state_.uniforms, blend}};
}

void Canvas::clear(Colour colour, double alpha) {
    ground_ = {colour, alpha};
    batches_.clear();
    vertices_.clear();
}

void Canvas::region(const Region& region, const Transform& place, Paint paint, const Box& part,
                    std::span<const std::vector<Vec2>> windows) {
    const bool lies_over = state_.blend == Blend{};
    // The factor by which areas grow from the region's own coordinates to pixels. At 0 the picture
    // is collapsed and `place` has no inverse, which the windows below need, so the next line
    // returns.
    const double pixels = std::abs(place.determinant()) * density_ * density_;
    if (pixels == 0 || (lies_over && paint.alpha <= 0)) return;
    if (place(region.extent).overlap(view_).empty() && lies_over) return;

    const bool upright = place.b == 0 && place.c == 0;
    const double texels = region.area.width() * region.area.height();
    // Both sides are areas, hence the squared limit: 100 by 100 pixels allow about 42025 texels,
    // so 200 by 200 are drawn plainly and 210 by 210 are mipmapped.
    const bool small = texels > pixels * most_texels_a_pixel * most_texels_a_pixel;
    // Nothing beneath such a picture can show through, so it may overwrite instead of blend. A
    // shader rules this out, since it could change the alpha.
    const bool solid = region.opaque && lies_over && paint.alpha >= 1 && !state_.shader;
    if (solid && upright && windows.empty()) {
        const Box covered = place(part).overlap(view_);
        // What was recorded so far would be hidden, so it is dropped. This has to precede begin(),
        // whose new batch would otherwise be dropped too.
        if (equal(covered.size(), view_.size())) clear(black);
    }
    begin(solid ? State{nullptr, nullptr, overwrite} : state_, region.texture,
          small ? Sampling::mipmapped : Sampling::plain);

    const Transform to_uv =
        Transform::of({0, 0}, 1.0 / region.texture->size()) * Transform::onto(region.area);
    // Converts the paint once; add_fan changes only the place and the texture coordinates.
    Vertex vertex({}, {}, paint);
    const auto add_fan = [&](std::span<const Vec2> polygon) {
        // A polygon of five corners gives the triangles 0-1-2, 0-2-3 and 0-3-4; one with fewer
        // than three corners gives none.
        for (std::size_t last = 2; last < polygon.size(); ++last) {
            for (const Vec2 point : {polygon[0], polygon[last - 1], polygon[last]}) {
                const Vec2 at = place(point);
                const Vec2 uv = to_uv(point);
                vertex.x = float(at.x), vertex.y = float(at.y);
                vertex.u = float(uv.x), vertex.v = float(uv.y);
                vertices_.push_back(vertex);
            }
        }
    };
    const auto add_box = [&](const Box& box) {
        if (!box.empty()) add_fan(corners(box));
    };

    if (!windows.empty()) {
        std::vector<Vec2>& polygon = clipped_;
        polygon.clear();
        // The windows are in the coordinates that `place` leads to, so the polygon is placed, cut
        // by each window in turn and then taken back, because add_fan places its points itself.
        for (const Vec2 corner : corners(region.extent)) polygon.push_back(place(corner));
        for (const auto& window : windows) clip(polygon, window, clipping_);
        const Transform back = place.inverse();
        for (Vec2& point : polygon) point = back(point);
        add_fan(polygon);
    } else if (!lies_over) {
        // Under another blend even clear pixels change what is there.
        add_box(part);
    } else if (upright && !small) {
        for (const Box& patch : region.patches) add_box(patch.overlap(part));
    } else {
        // Turned patches would show hairline cracks where their corners meet other edges.
        add_box(region.extent.overlap(part));
    }
}

void Canvas::strip(std::span<const Vertex> vertices, std::shared_ptr<Texture> texture) {
    begin(state_, texture, Sampling::plain);
    for (std::size_t last = 2; last < vertices.size(); ++last) {
        // Writes a strip out as separate triangles so that strips can share a batch: four vertices
        // become 0-1-2 and 1-2-3, six in all.
        vertices_.insert(vertices_.end(), &vertices[last - 2], &vertices[last] + 1);
    }
}

void Canvas::mesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<Texture> texture) {
    // A mesh brings its own vertices and always gets its own batch. Its repeating sampling, which
    // region() and strip() never ask for, keeps their triangles from joining it.
    batches_.push_back(
        {state_, std::move(texture), Sampling::repeating, std::move(mesh), vertices_.size()});
}

void Canvas::rectangle(const Box& box, Paint paint) {
    if (box.empty()) return;
    const auto [a, b, c, d] = corners(box);
    // The last two corners are swapped from their order round the box, so that the strip's two
    // triangles share a diagonal and fill it.
    strip(std::array<Vertex, 4>{{{a, {}, paint}, {b, {}, paint}, {d, {}, paint}, {c, {}, paint}}});
}

void Canvas::outline(const Box& box, Paint paint) {
    const auto points = corners(box);
    for (std::size_t i = 0; i < points.size(); ++i) line(points[i], points[(i + 1) % 4], paint);
}

void Canvas::line(Vec2 from, Vec2 to, Paint paint) {
    // A line without length has no direction, and normalising it would divide by 0.
    if (from == to) return;
    // Half a unit to each side makes the line one unit wide: from (0, 0) to (10, 0) it covers y
    // from -0.5 to 0.5.
    const Vec2 along = glm::normalize(to - from) / 2.0;
    const Vec2 side(-along.y, along.x);
    strip(std::array<Vertex, 4>{{{from + side, {}, paint},
                                 {from - side, {}, paint},
                                 {to + side, {}, paint},
                                 {to - side, {}, paint}}});
}

void Canvas::circle(Vec2 centre, double radius, Paint paint) {
    constexpr int step = 15;
    for (int angle = 0; angle < 360; angle += step) {
        line(centre + polar(radius, angle), centre + polar(radius, angle + step), paint);
    }
}

void Canvas::begin(const State& state, const std::shared_ptr<Texture>& texture, Sampling sampling) {
    if (!batches_.empty()) {
        const Batch& last = batches_.back();
        if (last.texture == texture && last.sampling == sampling && last.state == state) return;
    }
    // Notes where the batch's vertices start, so begin() has to be called before they are added.
    batches_.push_back({state, texture, sampling, nullptr, vertices_.size()});
}

}  // namespace engine
