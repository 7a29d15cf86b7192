/*
 * Turns a command line into Options and an Options into a host. run_program() declares the
 * options, refuses values given to flags, parses, and only then calls the program's body; the body
 * is expected to call make_host(), which checks the storage area before it opens a window.
 * Failures travel as exceptions from any of these steps up to run_program(), which alone prints
 * them and picks the exit status.
 */
#include "app/native/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

namespace orbit {
namespace {

constexpr int largest_window_side = 8192;

host::Size parse_size(const std::string& text) {
    host::Size size;
    char rest = 0;
    // The `%c` catches anything left over, so only a result of exactly 2 is good: "1280x720" gives
    // 2 and "1280x720p" gives 3. Five characters a side cannot overflow an int; "123456x720" stops
    // at the 6, where an x is due, and gives 1.
    const bool read = std::sscanf(text.c_str(), "%5dx%5d%c", &size.width, &size.height, &rest) == 2;
    if (!read || std::min(size.width, size.height) < 1 ||
        std::max(size.width, size.height) > largest_window_side) {
        throw CLI::ValidationError("--size", "expected WxH, such as 1280x720");
    }
    return size;
}

/// An address with its scheme in lowercase, as schemes are not case-sensitive: "HTTPS://" is
/// "https://".
std::string with_lowercase_scheme(std::string url) {
    // Without "://", find() gives npos, which min() turns into the end of the text; the address
    // then comes back unchanged, for the check that follows to judge.
    const auto end =
        url.begin() + static_cast<std::ptrdiff_t>(std::min(url.find("://"), url.size()));
    if (end != url.end() &&
        std::all_of(url.begin(), end, [](unsigned char c) { return std::isalpha(c); })) {
        std::transform(url.begin(), end, url.begin(),
                       [](unsigned char c) { return std::tolower(c); });
    }
    return url;
}

/// A check that fails with "expected " and `what`.
CLI::Validator expecting(const std::string& what, bool (*valid)(std::string_view)) {
    // CLI11 takes a non-empty result as the failure message. The captures are copies because the
    // option keeps this function long after expecting() has returned.
    return {[=](const std::string& value) { return valid(value) ? "" : "expected " + what; }, ""};
}

// The callbacks keep references to `options` and run during the parse, so it has to outlive
// `app`'s parsing. `systems` is static for the same reason: a callback still reads it after this
// function has returned.
void declare(CLI::App& app, Program program, Options& options) {
    static const std::map<std::string, host::System> systems{{"android", host::System::android},
                                                             {"ios", host::System::ios},
                                                             {"windows", host::System::windows}};
    // The defaults reach only options that are added later, so this comes first. When an option is
    // repeated, its last value wins.
    app.option_defaults()->take_last();
    app.add_option_function<std::string>(
           "--saves", [&](const std::string& folder) { options.saves = folder; },
           "The storage area: saved maps, voice packs, logs")
        ->type_name("DIR")
        ->check(expecting("a folder", [](std::string_view folder) { return !folder.empty(); }));
    app.add_option("--services", options.addresses.services,
                   "Where configuration, advertisements and voice packs come from")
        ->type_name("URL")
        ->transform(with_lowercase_scheme)
        ->check(expecting("an http:// or https:// address, or a file:// one of this machine",
                          [](std::string_view url) {
                              return (services::is_web_address(url) ||
                                      url.starts_with("file://")) &&
                                     host::native::is_readable_address(std::string(url));
                          }));
    app.add_option("--analytics", options.addresses.analytics,
                   "Also post the analytics events there")
        ->type_name("URL")
        ->transform(with_lowercase_scheme)
        ->check(expecting("an http:// or https:// address", [](std::string_view url) {
            return services::is_web_address(url) &&
                   host::native::is_readable_address(std::string(url));
        }));
    // at() throws for a name that is not in the map, but the membership check runs before the
    // callback and turns such names away with a proper message.
    app.add_option_function<std::string>(
           "--system", [&](const std::string& name) { options.system = systems.at(name); },
           "The system kind that the game sees; windows is the developer's run")
        ->check(CLI::IsMember(systems));
    app.add_option_function<std::string>(
           "--lang",
           [&](const std::string& locale) {
               options.language = host::native::language_of_locale(locale);
           },
           "The device language, read as a locale is: fr, pt-BR and de_DE.UTF-8 will do")
        ->type_name("CODE")
        ->check(expecting("a language code, such as fr", [](std::string_view locale) {
            // Converts the locale just as the callback does, so that what is checked is what will
            // be stored.
            return services::is_language_code(host::native::language_of_locale(locale));
        }));
    app.add_flag("--offline", options.offline, "Report no network");
    app.add_option_function<std::string>(
           "--size", [&](const std::string& text) { options.size = parse_size(text); },
           "The window's size")
        ->type_name("WxH");
    app.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
    // The game itself never declares the two options below, so it rejects them as unknown.
    if (program != Program::playtest) return;
    app.add_option("--seed", options.seed, "The seed of every random choice")->type_name("N");
    app.add_flag("--draw", options.draw, "Rasterise every frame");
}

/// Refuses a value given to an option that takes none, such as "--offline=2", which would
/// otherwise be read as the option alone or as its opposite.
void refuse_flag_values(const CLI::App& app, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--") return;
        const std::size_t equals = word.find('=');
        if (!word.starts_with("--") || equals == std::string_view::npos) continue;
        const std::string name(word.substr(2, equals - 2));
        for (const CLI::Option* option : app.get_options()) {
            // An option that expects at most 0 items is a flag. "--offline=2" is cut to the name
            // "offline" and refused, while "--size=800x600" passes, as that option takes a value.
            if (option->check_lname(name) && option->get_items_expected_max() == 0) {
                throw CLI::ValidationError("--" + name, "takes no value");
            }
        }
    }
}

[[noreturn]] void refuse_storage_area(const host::Path& folder, std::error_code error) {
    throw CLI::ValidationError("--saves", "cannot use " + folder.string() + ": " + error.message());
}

/// Refuses, before anything opens, a storage area that could never be made: none at all, or one
/// whose nearest existing folder is a file.
void check_storage_area(const host::Path& folder) {
    if (folder.empty()) {
        throw CLI::ValidationError("--saves", "no home folder to keep the game's data in");
    }
    std::error_code error;
    host::Path existing = std::filesystem::absolute(folder, error);
    // Climbs to the nearest folder that exists: with only /a present, /a/b/c becomes /a/b and then
    // /a. A bare root has no relative part, which ends the loop even if the root cannot be found.
    while (!std::filesystem::exists(existing, error) && existing.has_relative_path()) {
        existing = existing.parent_path();
    }
    if (!std::filesystem::is_directory(existing, error)) {
        refuse_storage_area(folder, std::make_error_code(std::errc::not_a_directory));
    }
}

}  // namespace

std::string Options::file_url(const host::Path& folder) {
    std::string url = "file://";
    // The bytes are read as unsigned because isalnum() is undefined for negative values, which
    // plain chars beyond ASCII can have.
    for (const unsigned char c : std::filesystem::absolute(folder).string()) {
        char escaped[4];
        // Four bytes hold the percent sign, two hex digits and the closing zero. A space becomes
        // %20, so "/my dir" ends as "/my%20dir"; slashes stay, as they separate the folders.
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        url += std::isalnum(c) || c == '/' ? std::string(1, static_cast<char>(c)) : escaped;
    }
    return url;
}

int run_program(Program program, int argc, char** argv, int (*body)(const Options&)) {
    const char* name = program == Program::game ? "orbit-crew" : "playtest";
    CLI::App app("Orbit Crew: build a space station", name);
    try {
        Options options;
        declare(app, program, options);
        // Needs the declared options to look names up in, and has to come before parse(), which
        // would accept such a value.
        refuse_flag_values(app, argc, argv);
        app.parse(argc, argv);
        return body(options);
    } catch (const CLI::Success& help) {
        // Success, which a request for help raises, is itself a ParseError and a std::exception.
        // It has to be caught first, or asking for help would be reported as an error with status
        // 2.
        return app.exit(help);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        // ParseError covers the ValidationErrors thrown here, also those that make_host() throws
        // from inside the body; any other exception counts as a failure to run.
        return dynamic_cast<const CLI::ParseError*>(&error) ? 2 : 1;
    }
}

host::Host make_host(const Options& options, host::native::WindowMode mode) {
    check_storage_area(options.saves);
    host::Host host;
    host.assets = options.assets;
    host.saves = options.saves;
    host.window = host::native::open_window(options.size, mode);
    host.typesetter = host::native::make_typesetter(options.assets / "fonts");
    host.network = host::native::make_network(options.stall_limit, options.slowest_rate);
    // Only now that the game can start, so that a run that cannot leaves no folder behind.
    std::error_code error;
    std::filesystem::create_directories(options.saves, error);
    if (error) refuse_storage_area(options.saves, error);
    return host;
}

}  // namespace orbit
