/*
 * Turns a line of text into calls on the driver, and the state that follows into JSON. The first
 * word picks the command, and the same reader then takes its arguments, checking them as it goes.
 * A successful answer empties what the driver has gathered since the last one; a refused command
 * leaves that for the next answer.
 */
#include "playtest/protocol.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace orbit {
namespace {

using Json = nlohmann::ordered_json;

// Carries the text of an "error" answer; answer() catches this type alone, so other exceptions
// pass on to its caller.
struct BadCommand : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The words of a command line, read in turn.
class Words {
public:
    explicit Words(const std::string& line) : stream_(line) {}

    // Gives an empty string once the line is used up, which end() relies on and number() refuses.
    std::string word() {
        std::string word;
        stream_ >> word;
        return word;
    }
    // The type of the bounds decides how the word is read. With int bounds "12" passes, while
    // "12x" and "1.5" stop short of the word's end and are refused, as is a number too large for
    // the type.
    template <class Number>
    Number number(const char* what, Number low, Number high) {
        std::istringstream digits(word());
        Number value{};
        if (!(digits >> value) || !digits.eof() || value < low || value > high) {
            throw BadCommand(std::string("expected ") + what);
        }
        return value;
    }
    int finger() { return number("a finger from 0 to 4", 0, host::max_fingers - 1); }
    Vec2 point() {
        constexpr double far = 1e6;
        const double x = number("an x in room units", -far, far);
        return {x, number("a y in room units", -far, far)};
    }
    /// The rest of the line, which may hold blanks.
    std::string rest(const char* what) {
        std::string text;
        std::getline(stream_ >> std::ws, text);
        // For text of blanks alone the search gives npos, and adding 1 wraps it to 0, so
        // everything is erased and the check below refuses it.
        text.erase(text.find_last_not_of(" \t\r") + 1);
        if (text.empty()) throw BadCommand(std::string("expected ") + what);
        return text;
    }
    // Called before the driver is, so that a surplus word stops the command from acting.
    void end() {
        if (!word().empty()) throw BadCommand("too many arguments");
    }

private:
    std::istringstream stream_;
};

/// Whole numbers are written bare.
Json number(double value) {
    // Four decimals are kept: 2.71828 becomes 2.7183, and 3.00001 becomes a bare 3. The 1e15 limit
    // keeps the cast within 64 bits.
    const double rounded = std::round(value * 1e4) / 1e4;
    return rounded == std::trunc(rounded) && std::abs(rounded) < 1e15 ? Json(std::int64_t(rounded))
                                                                      : Json(rounded);
}

// An instance without a box gets null there, otherwise left, top, right and bottom as an array.
Json describe(const Instance& instance) {
    const std::optional<Box> box = instance.box();
    return {{"id", instance.id()},
            {"object", instance.object_name()},
            {"x", number(instance.x)},
            {"y", number(instance.y)},
            {"depth", number(instance.depth)},
            {"visible", instance.visible},
            {"box", box ? Json{number(box->left), number(box->top), number(box->right),
                               number(box->bottom)}
                        : Json()},
            {"sprite", instance.sprite().name()},
            {"animation", instance.animation()}};
}

void shoot(Driver& driver, const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    // A path that can't be opened is found before a frame is run for the picture; the flush brings
    // out write errors in time for the check below.
    if (file) file << host::encode_png(driver.shot()) << std::flush;
    if (!file) throw BadCommand("cannot write " + path);
}

void carry_out(Driver& driver, const std::string& command, Words& words) {
    if (command == "step") {
        const int frames = words.number("a number of frames", 0, 100'000'000);
        words.end();
        driver.step(frames);
    } else if (command == "down" || command == "move") {
        const int finger = words.finger();
        const Vec2 point = words.point();
        words.end();
        command == "down" ? driver.down(finger, point) : driver.move(finger, point);
    } else if (command == "up") {
        const int finger = words.finger();
        words.end();
        driver.up(finger);
    } else if (command == "key") {
        const std::string name = words.rest("a key's name");
        const auto key = host::native::key_named(name);
        if (!key) throw BadCommand("no such key: " + name);
        // The outer optional is empty for an unknown name; an empty inner one is a known name that
        // presses nothing, and is accepted.
        if (*key) driver.key(**key);
    } else if (command == "shot") {
        shoot(driver, words.rest("a file name"));
    } else if (command == "list") {
        // Runs no frame; answer() adds the instances afterwards.
        words.end();
    } else {
        throw BadCommand("no such command: " + command);
    }
}

Json answer(Driver& driver, const std::string& line) try {
    Words words(line);
    const std::string command = words.word();
    carry_out(driver, command, words);

    // Exchanging resets the time, log and sounds, so each answer holds only what came after the
    // last. The time keeps two decimals: 16.6667 becomes 16.67.
    Json answer{{"frame", runtime().frames()},
                {"room", world().room_name()},
                {"ended", driver.ended()},
                {"ms", std::round(std::exchange(driver.longest_frame_ms, 0) * 100) / 100},
                {"log", std::exchange(driver.log, {})},
                {"heard", std::exchange(driver.heard, {})}};
    if (command == "list") {
        Json& instances = answer["instances"] = Json::array();
        for (const Instance& instance : world().all()) instances.push_back(describe(instance));
    }
    return answer;
} catch (const BadCommand& bad) {
    return {{"error", bad.what()}};
}

}  // namespace

std::string answer_command(Driver& driver, const std::string& line) {
    // An indent of -1 keeps the JSON on one line, and bytes that aren't valid UTF-8 are replaced
    // where dump() would otherwise throw.
    return answer(driver, line).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace orbit
