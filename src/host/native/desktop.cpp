#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "host/native/native.h"

/// Every asset is on the disk from the start.
void host::await_file(const Path&) {}

namespace host::native {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

Path program_folder() {
    const std::unique_ptr<char, void (*)(void*)> folder(SDL_GetBasePath(), SDL_free);
    return folder ? Path(folder.get()).parent_path() : Path(".");
}

Path user_data_folder() {
    // A relative folder would lie wherever the program happened to be started.
    const Path data = environment("XDG_DATA_HOME");
    if (data.is_absolute()) return data / "orbit-crew";
    Path home = environment("HOME");
    if (!home.is_absolute()) {
        const passwd* user = ::getpwuid(::getuid());
        home = user && user->pw_dir ? user->pw_dir : "";
    }
    return home.is_absolute() ? home / ".local/share/orbit-crew" : Path();
}

std::string language_of_locale(std::string_view locale) {
    std::string code(locale.substr(0, locale.find_first_of("_-.@")));
    if (code == "C" || code == "POSIX") return "en";
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

std::string locale_language() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string locale = environment(name);
        if (!locale.empty()) return language_of_locale(locale);
    }
    return "en";
}

std::chrono::system_clock::time_point Desktop::now() const {
    return std::chrono::system_clock::now();
}

void Desktop::open_url(const std::string& url) {
    // SDL passes the address to the opener as one argument, with no shell between.
    if (SDL_OpenURL(url.c_str()) != 0) print(SDL_GetError());
}

void Desktop::print(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace host::native
