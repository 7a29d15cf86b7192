#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frame/basics.h"

namespace orbit {

/// The stages whose puzzles have rules of their own.
inline constexpr int globe_stage = 4;
inline constexpr int solar_system_stage = 7;
inline constexpr int food_stage = 10;
inline constexpr int lab_stage = 11;

enum class PuzzleKind { vehicle, space, station };

/// The kind of the current stage's puzzle; nothing outside the first chapter.
std::optional<PuzzleKind> get_puzzle_type();
/// The puzzle of the current information stage; empty on any other.
std::string get_name_puzzle_part();

/// Where one part belongs.
struct puzzle_pack_row {
    /// Parts with the same key are interchangeable.
    int key;
    /// From the puzzle's assembly origin.
    double dx, dy;
    double depth;
};

/// A puzzle's rows, last part first; none for an unknown name.
std::span<const puzzle_pack_row> get_puzzle_pack(std::string_view name);
int get_parts_num(std::string_view name);

/// The name in the pictures of that continent or planet of the current stage; else empty.
std::string get_space_puzzle_name(int index);

/// Sets `rocket_stand_pos`, and gives the skeleton slot that leaves the bare stand when it is
/// hidden. For a name that is no rocket's it sets nothing and gives an empty one.
std::string get_rocket_stand(std::string_view rocket);

}  // namespace orbit
