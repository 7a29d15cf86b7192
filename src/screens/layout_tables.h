#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frame/basics.h"

namespace orbit {

/// The positions of one kind of dialog part. Its source is the file scripts/NAME/NAME.layout, which
/// is compiled into the game.
struct LayoutTable {
    const char* name;
    const char* source;

    /// Nothing for an index without a row.
    std::optional<Vec2> operator()(int index) const;
    /// Rewrites that row in the project's file, for the next build. Does nothing where there is no
    /// such file.
    void write_position(int index, Vec2 position) const;
};

extern const LayoutTable get_btn_pos;
extern const LayoutTable get_text_pos;
extern const LayoutTable get_pic_pos;

std::optional<std::string> file_read_text(const host::Path& path);
/// Replaces the file in one step.
[[nodiscard]] bool file_write_text(const host::Path& path, const std::string& text);
/// A text that ends in a line break ends in an empty line, so that joining gives it back exactly.
std::vector<std::string> text_read_lines(const std::string& text);
std::string text_write_lines(const std::vector<std::string>& lines);

}  // namespace orbit
