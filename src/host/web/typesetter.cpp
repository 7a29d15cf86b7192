/*
 * Has the page paint text on a canvas and copies the pixels into an `Image` as white RGBA, with
 * the text's shape held in the alpha.
 */
#include "host/web/web.h"

namespace host::web {
namespace {

using emscripten::val;

class CanvasTypesetter final : public Typesetter {
public:
    Image paint(std::string_view text, double size, double wrap) override {
        const val painted =
            page("typesetter").call<val>("paint", std::string(text), size, wrap, max_image_side);
        Image image{painted["width"].as<int>(), painted["height"].as<int>(), {}};
        image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
        // The view aliases `image.rgba`, so it is made after the resize and used at once: growing
        // the heap would detach it.
        val(emscripten::typed_memory_view(image.rgba.size(), image.rgba.data()))
            .call<void>("set", painted["data"]);
        // A canvas keeps no colour where it is clear.
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) std::fill_n(&image.rgba[i], 3, 255);
        return image;
    }
};

}  // namespace

std::unique_ptr<Typesetter> make_typesetter() {
    return std::make_unique<CanvasTypesetter>();
}

}  // namespace host::web
