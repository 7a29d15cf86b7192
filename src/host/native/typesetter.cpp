/*
 * Turns a text into a white picture whose alpha channel holds the shapes of the letters. The first
 * text loads the font folder into a Fontconfig configuration of its own and keeps the Pango
 * context made from it; later texts reuse that context. Each text gets a fresh layout, whose inked
 * area is drawn into an 8-bit mask and then copied into RGBA.
 */
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <set>

#include "host/native/native.h"

namespace host::native {
namespace {

template <class T>
using Owned = std::unique_ptr<T, void (*)(void*)>;

class PangoTypesetter final : public Typesetter {
public:
    explicit PangoTypesetter(Path fonts) : fonts_(std::move(fonts)) {}

    Image paint(std::string_view text, double size, double wrap) override {
        if (!context_) open();
        const Owned<PangoLayout> layout(pango_layout_new(context_.get()), g_object_unref);
        PangoFontDescription* font = pango_font_description_from_string("Noto Sans Bold");
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_layout_set_font_description(layout.get(), font);
        pango_font_description_free(font);
        pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
        PangoAttrList* attributes = pango_attr_list_new();
        // The list takes over the attribute, so only the list is released below. A size of 20
        // gives 20 * 1.25 * 1024 = 25600 Pango units, which is 25 pixels.
        pango_attr_list_insert(attributes, pango_attr_line_height_new_absolute(
                                               static_cast<int>(size * line_height * PANGO_SCALE)));
        pango_layout_set_attributes(layout.get(), attributes);
        pango_attr_list_unref(attributes);
        // Without a width, lines break only where the text itself has a line break.
        if (wrap > 0) pango_layout_set_width(layout.get(), static_cast<int>(wrap * PANGO_SCALE));
        // Pango wants valid UTF-8, so broken bytes are replaced first. The copy also ends in a
        // zero, which a string view need not, and that is what lets the length below be -1.
        const Owned<char> valid(g_utf8_make_valid(text.data(), std::ssize(text)), g_free);
        pango_layout_set_text(layout.get(), valid.get(), -1);
        return rasterise(layout.get());
    }

private:
    /// One for every script: the Arabic font's own would set its lines twice as far apart.
    static constexpr double line_height = 1.25;

    /// Fonts are opened by the first text, which keeps them out of the start-up time.
    void open() {
        const Owned<PangoFontMap> map(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT),
                                      g_object_unref);
        FcConfig* config = FcConfigCreate();
        std::error_code missing;
        // The set sorts the paths, so fonts are added in the same order whatever order the disk
        // lists them in. A folder that cannot be opened gives an empty set, not an exception.
        const std::set<Path> files(std::filesystem::directory_iterator(fonts_, missing), {});
        for (const Path& file : files) {
            FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));
        }
        // The font map takes its own reference to the configuration, so the next line gives up
        // only ours.
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map.get()), config);
        FcConfigDestroy(config);
        // The context keeps the font map alive after `map` goes out of scope.
        context_.reset(pango_font_map_create_context(map.get()));
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context_.get(), options);
        cairo_font_options_destroy(options);
    }

    /// Cropped to the ink, so that a text centred on a button looks centred in every script.
    static Image rasterise(PangoLayout* layout) {
        PangoRectangle ink;
        pango_layout_get_pixel_extents(layout, &ink, nullptr);
        // One clear pixel on each side: ink of 100 by 20 makes a picture of 102 by 22, and a text
        // without ink one of 2 by 2. Ink beyond the largest side is cut off at the right and
        // bottom.
        Image image{
            std::min(ink.width + 2, max_image_side), std::min(ink.height + 2, max_image_side), {}};
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_A8, image.width, image.height);
        cairo_t* cairo = cairo_create(surface);
        // Puts the ink's top left corner at (1, 1): with `ink.x` at 3 the layout starts at -2.
        cairo_move_to(cairo, 1 - ink.x, 1 - ink.y);
        pango_cairo_show_layout(cairo, layout);
        cairo_destroy(cairo);
        cairo_surface_flush(surface);

        image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 255);
        const unsigned char* alpha = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // Cairo pads its rows to whole words, so a row 102 pixels wide takes 104 bytes;
                // the picture's rows have no padding.
                image.rgba[(y * image.width + x) * 4 + 3] = alpha[y * stride + x];
            }
        }
        cairo_surface_destroy(surface);
        return image;
    }

    Path fonts_;
    Owned<PangoContext> context_{nullptr, g_object_unref};
};

}  // namespace

std::unique_ptr<Typesetter> make_typesetter(const Path& fonts) {
    return std::make_unique<PangoTypesetter>(fonts);
}

}  // namespace host::native
