/*
 * Answers lookups about the puzzles from constant tables: which kind a stage has, where a puzzle's
 * parts belong, and which names its pictures go by. The stage lookups read the current chapter and
 * stage from the game state, while the pack lookups depend on the name alone. A lookup that finds
 * nothing gives an empty result rather than an error. Only the rocket stand lookup also writes to
 * the game state.
 */
#include "puzzles/tables.h"

#include "frame/helpers.h"

namespace orbit {
namespace {

// There is room for six rows, and `parts` says how many of them count. "lab" fills 4 and
// "sun_system" 5; their remaining rows are zeroes, which would pass for real parts with key 0 if
// `parts` were too large.
struct Pack {
    std::string_view name;
    std::size_t parts;
    puzzle_pack_row rows[6];
};

// clang-format off
constexpr Pack packs[] = {
    {"g1_concrete_mixer", 6, {{5, 19, 124, -173}, {4, 156, 128, -172}, {3, 268, 23, -171},
        {2, -139, 127, -167}, {1, -94, -66, -167}, {0, -100, -66, -50}}},
    {"g2_truck_crane", 6, {{5, -210, 73, -2}, {4, 67, 79, 1}, {3, -99, -32, -1},
        {2, 177, -33, 1}, {1, -170, -89, 1}, {0, -10, -84, 2}}},
    {"g3_truck_red", 6, {{5, -156, 102, -45}, {4, 126, 104, -45}, {3, 198, 129, -49},
        {2, 243, -3, -49}, {1, -14, 109, -49}, {0, -88, -67, -49}}},
    {"g4_truck_blue", 6, {{4, -125, 86, -45}, {4, 256, 87, -45}, {3, 40, 58, -45},
        {2, 271, 26, -43}, {1, 177, -25, -43}, {0, -119, -14, -42}}},
    {"g6_huge_truck", 6, {{5, 150, 130, -46}, {4, -154, 108, -43}, {3, 223, 31, -45},
        {2, 128, -19, -43}, {1, 155, -121, -6}, {0, 31, 107, -42}}},
    {"g8_transfer", 6, {{3, 242, 129, -94}, {4, 105, 2, -175}, {3, -175, 129, -177},
        {2, 0, 4, -138}, {0, -117, -161, -138}, {0, 52, -161, -174}}},
    {"r1_rocket_proton", 6, {{5, -219, 8, -133}, {4, 199, -46, -131}, {3, -227, 66, -134},
        {2, -239, -29, -134}, {1, 29, -25, -94}, {0, 307, -53, -130}}},
    {"r2_rocket_shuttle", 6, {{5, -10, -7, -244}, {4, -172, 22, -245}, {3, -16, 106, -244},
        {2, -67, -103, -244}, {1, 196, -53, -182}, {0, -14, -17, -243}}},
    {"r3_rocket_souz", 6, {{5, 275, -58, -94}, {4, -236, 8, -200}, {3, -52, -21, -177},
        {2, 118, -43, -6}, {1, -228, 66, -1}, {0, -242, -70, -1}}},
    {"food", 6, {{5, -17, -5, -1}, {4, -17, 165, -1}, {3, 120, 67, -1},
        {2, 124, -64, -1}, {1, 255, 83, -1}, {0, 124, 215, -1}}},
    {"lab", 4, {{3, 435, 122, -100}, {2, 32, 180, -100}, {1, 19, 174, -151},
        {0, 106, -45, -100}}},
    {"globe", 6, {{5, 242, 160, -133}, {4, 217, -10, -133}, {3, 145, 103, -89},
        {2, 192, -63, -89}, {1, 191, 140, -45}, {0, 192, -30, -45}}},
    {"sun_system", 5, {{4, -82, 188, -221}, {3, 366, 31, -177}, {2, -154, -3, -177},
        {1, 253, 227, -133}, {0, 104, 54, -133}}},
};
// clang-format on

constexpr std::pair<int, const char*> information_puzzles[] = {{globe_stage, "globe"},
                                                               {solar_system_stage, "sun_system"},
                                                               {food_stage, "food"},
                                                               {lab_stage, "lab"}};

constexpr const char* continents[] = {"america_north", "america_south", "europe",
                                      "africa",        "asia",          "australia"};
constexpr const char* planets[] = {"sun", "merkury", "mars", "zemlya", "venera"};

struct Stand {
    std::string_view rocket;
    Vec2 position;
    const char* hidden_slot;
};

constexpr Stand stands[] = {
    {"r1_rocket_proton", {594, 373}, "r1_rocket_proton"},
    {"r2_rocket_shuttle", {621, 310}, "r3_rocket_souz"},
    {"r3_rocket_souz", {567, 373}, "r3_rocket_souz"},
};

}  // namespace

// Anything in chapter 0 that is neither in the vehicle list nor a space stage falls through to
// `station`. Stage 10 does so, for example, and a newly added stage would too until it is listed
// here.
std::optional<PuzzleKind> get_puzzle_type() {
    if (game().cur_chapter != 0) return std::nullopt;
    const int stage = game().cur_stage;
    if (equals_to_oneof(stage, 0, 1, 2, 3, 5, 6, 8, 9)) return PuzzleKind::vehicle;
    if (equals_to_oneof(stage, globe_stage, solar_system_stage)) return PuzzleKind::space;
    return PuzzleKind::station;
}

// The table holds stage numbers alone, and chapters number their stages from 0, so the chapter has
// to be tested as well.
std::string get_name_puzzle_part() {
    for (const auto& [stage, name] : information_puzzles) {
        if (game().cur_chapter == 0 && game().cur_stage == stage) return name;
    }
    return "";
}

// The span points into the constant table, so it stays valid after the call and the caller owns
// nothing.
std::span<const puzzle_pack_row> get_puzzle_pack(std::string_view name) {
    for (const Pack& pack : packs) {
        if (pack.name == name) return {pack.rows, pack.parts};
    }
    return {};
}

// Counts rows, not different keys: "g8_transfer" has the keys 3, 4, 3, 2, 0, 0 and gives 6. An
// unknown name gives 0.
int get_parts_num(std::string_view name) {
    return static_cast<int>(get_puzzle_pack(name).size());
}

// On a stage without such names the span stays empty, so the range test rejects any index. Index 5
// is "australia" on the globe stage but empty on the solar system stage, which has five names.
std::string get_space_puzzle_name(int index) {
    std::span<const char* const> names;
    if (game().cur_stage == globe_stage) names = continents;
    if (game().cur_stage == solar_system_stage) names = planets;
    return index >= 0 && index < std::ssize(names) ? names[index] : "";
}

// The position is a side effect on the shared game state. An unknown name leaves the position of
// the previous call standing, so test the result before using it.
std::string get_rocket_stand(std::string_view rocket) {
    for (const Stand& stand : stands) {
        if (stand.rocket != rocket) continue;
        game().rocket_stand_pos = stand.position;
        return stand.hidden_slot;
    }
    return "";
}

}  // namespace orbit
