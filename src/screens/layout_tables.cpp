/*
 * Looks up where dialog parts stand in tables kept as script text, and can write a changed row
 * back to the project. A lookup parses the compiled-in source anew at each call, while
 * write_position() edits the file on disk, so a saved position doesn't show in lookups of the
 * running game. Both go through text_read_lines().
 */
#include "screens/layout_tables.h"

#include <cstdio>

#include "frame/helpers.h"
#include "screens/layout_scripts.h"

namespace orbit {
namespace {

/// Far more than a table of the screens' places takes.
constexpr std::size_t max_layout_bytes = 64 << 10;

}  // namespace

const LayoutTable get_btn_pos{"get_btn_pos", layout_scripts::get_btn_pos};
const LayoutTable get_text_pos{"get_text_pos", layout_scripts::get_text_pos};
const LayoutTable get_pic_pos{"get_pic_pos", layout_scripts::get_pic_pos};

// The space that opens the pattern matches a row's tab. From the row case "3": return [120,45.5];
// sscanf fills three values, giving (120, 45.5) for index 3. Other lines fill fewer and are passed
// over; the first matching row wins.
std::optional<Vec2> LayoutTable::operator()(int index) const {
    for (const std::string& line : text_read_lines(source)) {
        int row = 0;
        Vec2 place{};
        const int found =
            std::sscanf(line.c_str(), R"( case "%d": return [%lf,%lf])", &row, &place.x, &place.y);
        if (found == 3 && row == index) return place;
    }
    return std::nullopt;
}

void LayoutTable::write_position(int index, Vec2 position) const {
    if (game().project_directory.empty()) return;
    const host::Path path =
        host::Path(game().project_directory) / "scripts" / name / (std::string(name) + ".layout");
    const std::optional<std::string> text = file_read_text(path);
    if (!text) return;

    const std::string head = "\tcase \"" + std::to_string(index);
    const std::string row =
        head + "\": return [" + to_text(position.x) + "," + to_text(position.y) + "];";
    std::vector<std::string> lines = text_read_lines(*text);
    const auto old_row = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(head) != std::string::npos;
    });
    if (old_row != lines.end()) *old_row = row;
    if (file_write_text(path, text_write_lines(lines))) sd("save: " + row);
}

std::optional<std::string> file_read_text(const host::Path& path) {
    return host::read_file(path, max_layout_bytes);
}

bool file_write_text(const host::Path& path, const std::string& text) {
    return host::replace_file(path, text);
}

// Starting with one line makes an empty text one empty line. "a\nb\n" becomes "a", "b" and "",
// which text_write_lines() joins to the same text by dropping its last added break.
std::vector<std::string> text_read_lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (const char letter : text) {
        if (letter == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += letter;
        }
    }
    return lines;
}

std::string text_write_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    if (!text.empty()) text.pop_back();
    return text;
}

}  // namespace orbit
