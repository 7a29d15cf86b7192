/*
 * Turns the batches recorded in a Canvas into OpenGL ES draw calls, aimed at a texture, the window
 * or an image that is read back. A render call binds its framebuffer, sets the viewport and paints
 * the ground where needed; draw_batches then uploads the vertices and draws the batches in order,
 * building programs on first use. The functions share the context's bindings, masks and blend
 * state, so what one leaves behind can reach the next.
 */
#include "engine/graphics.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

constexpr Shader textured{.name = "textured"};
constexpr Shader flat{.name = "flat", .fragment = "return v_colour;"};

constexpr std::string_view preamble = "#version 300 es\nprecision highp float;\n";

// The shader's own body is pasted after the locals `place` and `uv`, so it can reassign them
// before they are projected and passed on. The fixed attribute locations let one vertex format
// serve every program.
std::string vertex_source(const Shader& shader) {
    return std::string(preamble) + std::string(shader.uniforms) + R"(
        layout(location = 0) in vec2 a_place;
        layout(location = 1) in vec2 a_uv;
        layout(location = 2) in vec4 a_colour;
        uniform vec4 u_projection;
        out vec2 v_place;
        out vec2 v_uv;
        out vec4 v_colour;
        void main() {
            vec2 place = a_place;
            vec2 uv = a_uv;
            )" +
           std::string(shader.vertex) + R"(
            v_place = place;
            v_uv = uv;
            v_colour = a_colour;
            gl_Position = vec4(place * u_projection.xy + u_projection.zw, 0.0, 1.0);
        })";
}

/// The bias keeps pictures crisp that are drawn at a little under half their resolution.
std::string fragment_source(const Shader& shader) {
    // At a scale of 0.45 the mipmap level would be log2(1 / 0.45), about 1.15; the bias makes it
    // 0.65, so the full-size level still contributes about a third.
    return std::string(preamble) + std::string(shader.uniforms) + R"(
        uniform sampler2D u_texture;
        in vec2 v_place;
        in vec2 v_uv;
        in vec4 v_colour;
        out vec4 o_colour;
        vec4 texel(vec2 uv) { return texture(u_texture, uv, -0.5); }
        vec4 shade() {)" +
           std::string(shader.fragment) + R"(}
        void main() { o_colour = shade(); })";
}

void attach(GLuint program, GLenum stage, const std::string& source, std::string_view name) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char reason[512] = "";
        glGetShaderInfoLog(shader, sizeof reason, nullptr, reason);
        throw std::runtime_error("shader " + std::string(name) + ": " + reason);
    }
    glAttachShader(program, shader);
    // Deleting an attached shader only marks it, so it lives until its program is deleted.
    glDeleteShader(shader);
}

void set_uniform(GLuint program, const Uniform& uniform) {
    // glUniform writes to the program in use, so `program` must already be current. A name the
    // shader does not use gives location -1, which GL ignores.
    const GLint place = glGetUniformLocation(program, uniform.name);
    if (uniform.count == 1) glUniform1fv(place, 1, uniform.values.data());
    if (uniform.count == 2) glUniform2fv(place, 1, uniform.values.data());
    if (uniform.count == 4) glUniform4fv(place, 1, uniform.values.data());
}

void set_blend(const Blend& blend) {
    // Indexed by Blend::Factor, so the order must match that enum.
    constexpr GLenum factors[] = {GL_ZERO, GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    if (blend.source == Blend::Factor::one && blend.destination == Blend::Factor::zero) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(factors[static_cast<int>(blend.source)],
                    factors[static_cast<int>(blend.destination)]);
    }
    const GLboolean colour = !blend.alpha_only;
    glColorMask(colour, colour, colour, GL_TRUE);
}

/// Points the attributes into the bound buffer.
void set_vertex_format() {
    // Each pointer call captures the buffer bound at that moment, so this must run again whenever
    // another buffer is to be drawn from.
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          at(offsetof(Vertex, colour)));
}

void fill(Paint paint) {
    // glClear obeys the colour mask, which an alpha-only batch may have left closed to red, green
    // and blue.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(float(paint.colour.r), float(paint.colour.g), float(paint.colour.b),
                 float(paint.alpha));
    glClear(GL_COLOR_BUFFER_BIT);
}

Image read_target(int width, int height) {
    Image image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

}  // namespace

Graphics::Graphics() {
    glGenVertexArrays(1, &vertex_array_);
    glBindVertexArray(vertex_array_);
    for (GLuint attribute : {0, 1, 2}) glEnableVertexAttribArray(attribute);
    glGenBuffers(1, &vertex_buffer_);
    glDisable(GL_DITHER);

    glGenSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
    using Sampling = Canvas::Sampling;
    for (auto kind : {Sampling::plain, Sampling::mipmapped, Sampling::repeating}) {
        const GLuint sampler = samplers_[static_cast<int>(kind)];
        // A sampler starts out with a mipmap filter, under which a texture without smaller copies
        // would be incomplete, so the other kinds ask for GL_LINEAR.
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                            kind == Sampling::mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S,
                            kind == Sampling::repeating ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
}

Graphics::~Graphics() {
    for (const auto& [shader, program] : programs_) glDeleteProgram(program);
    glDeleteSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
    glDeleteBuffers(1, &vertex_buffer_);
    glDeleteVertexArrays(1, &vertex_array_);
}

void Graphics::render(const Canvas& canvas, Texture& target) {
    target.bind_as_target();
    glViewport(0, 0, target.width(), target.height());
    fill(canvas.ground_);
    draw_batches(canvas, true);
}

Image Graphics::render(const Canvas& canvas) {
    const Vec2 size = canvas.view().size() * canvas.density();
    Texture target({int(std::lround(size.x)), int(std::lround(size.y)), {}});
    render(canvas, target);
    return read_target(target.width(), target.height());
}

void Graphics::clear_window(host::Size window) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.width, window.height);
    fill({black, 1});
}

void Graphics::render_to_window(const Canvas& canvas, host::Size window, const Box& port) {
    const auto left = static_cast<GLint>(port.left);
    // GL counts rows from the bottom: in a window 720 high, a port whose bottom is at 700 starts
    // at row 20.
    const auto bottom = static_cast<GLint>(window.height - port.bottom);
    const auto width = static_cast<GLsizei>(port.width());
    const auto height = static_cast<GLsizei>(port.height());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(left, bottom, width, height);
    // glClear ignores the viewport, so the scissor confines it to the port. A black or fully
    // transparent ground is skipped and the port keeps its pixels, which are black right after
    // clear_window.
    if (canvas.ground_.alpha > 0 && canvas.ground_.colour != black) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(left, bottom, width, height);
        fill(canvas.ground_);
        glDisable(GL_SCISSOR_TEST);
    }
    draw_batches(canvas, false);
}

Image Graphics::read_window(host::Size window) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Image image = read_target(window.width, window.height);
    const auto row = [&](int y) {
        return image.rgba.begin() + std::ptrdiff_t(y) * image.width * 4;
    };
    // GL reads the lowest row first, so the rows are reversed; with a height of 5, rows 0 and 4
    // trade places, then 1 and 3, and row 2 stays.
    for (int y = 0; y < image.height / 2; ++y) {
        std::swap_ranges(row(y), row(y + 1), row(image.height - 1 - y));
    }
    for (std::size_t alpha = 3; alpha < image.rgba.size(); alpha += 4) image.rgba[alpha] = 255;
    return image;
}

void Graphics::finish() {
    glFinish();
}

unsigned Graphics::program(const Shader& shader) {
    // The key is the shader's address, so equal text at two addresses compiles twice. A new entry
    // starts at 0, which GL never gives to a program, so 0 means not built yet.
    unsigned& program = programs_[&shader];
    if (program) return program;
    program = glCreateProgram();
    attach(program, GL_VERTEX_SHADER, vertex_source(shader), shader.name);
    attach(program, GL_FRAGMENT_SHADER, fragment_source(shader), shader.name);
    glLinkProgram(program);
    return program;
}

void Graphics::draw_batches(const Canvas& canvas, bool top_row_first) {
    if (canvas.batches_.empty()) return;
    // Making smaller copies draws too, so it is done before this canvas's state is set up.
    for (const auto& batch : canvas.batches_) {
        if (batch.texture) batch.texture->bind(batch.sampling == Canvas::Sampling::mipmapped);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvas.vertices_.size() * sizeof(Vertex)),
                 canvas.vertices_.data(), GL_STREAM_DRAW);
    set_vertex_format();

    // Maps the view to the range -1 to 1. For a view from (0, 0) to (200, 100) in a texture, scale
    // is (0.01, 0.02) and offset (-1, -1), so the view's top lands on -1, the first row in memory.
    // For the window, y has scale -0.02 and offset 1, so the top lands on 1, the upper edge.
    const Vec2 scale = Vec2(2, top_row_first ? 2 : -2) / canvas.view_.size();
    const Vec2 offset = -canvas.view_.centre() * scale;
    const Canvas::Batch* previous = nullptr;
    GLuint current = 0;
    for (std::size_t i = 0; i < canvas.batches_.size(); ++i) {
        const Canvas::Batch& batch = canvas.batches_[i];
        const Shader& plain = batch.texture ? textured : flat;
        const GLuint wanted = program(batch.state.shader ? *batch.state.shader : plain);
        // A program keeps its own uniforms, perhaps from a canvas with another view, so each
        // switch sets the projection again.
        if (wanted != current) {
            glUseProgram(current = wanted);
            set_uniform(current, {"u_projection", Box{scale.x, scale.y, offset.x, offset.y}});
        }
        if (batch.state.uniforms) {
            for (const Uniform& uniform : *batch.state.uniforms) set_uniform(current, uniform);
        }
        // The first batch sets its blend regardless, as an earlier canvas may have left another.
        if (!previous || previous->state.blend != batch.state.blend) set_blend(batch.state.blend);
        if (batch.texture) {
            batch.texture->bind(false);
            glBindSampler(0, samplers_[static_cast<int>(batch.sampling)]);
        }
        previous = &batch;

        if (batch.mesh) {
            batch.mesh->bind();
            set_vertex_format();
            glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(batch.mesh->vertices().size()));
            // The mesh drew from its own buffer, so the shared one and its format must return
            // before a later batch draws from `vertices_`.
            glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
            set_vertex_format();
            continue;
        }
        // If batches begin at 0, 6 and 18, the second draws 18 - 6 = 12 vertices, or four
        // triangles.
        const std::size_t end =
            i + 1 < canvas.batches_.size() ? canvas.batches_[i + 1].first : canvas.vertices_.size();
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first),
                     static_cast<GLsizei>(end - batch.first));
    }
    // Otherwise the driver would keep a freed room's last texture alive.
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
