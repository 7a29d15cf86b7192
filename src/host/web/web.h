#pragma once

#include <emscripten/val.h>

#include <memory>

#include "host/host.h"

/// The host in a browser. Each part is a thin cover over its namesake in page/.
namespace host::web {

/// One of the objects that page/main.js hands to the program.
inline emscripten::val page(const char* part) {
    return emscripten::val::module_property("page")[part];
}

std::unique_ptr<Window> open_window();
std::unique_ptr<Device> make_device();
std::unique_ptr<Typesetter> make_typesetter();
std::unique_ptr<Network> make_network();

}  // namespace host::web
