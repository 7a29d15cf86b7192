#include "host/web/web.h"

namespace host {
namespace {

using emscripten::val;

class Browser final : public Device {
public:
    [[nodiscard]] System system() const override {
        return device_.call<bool>("isIos") ? System::ios : System::android;
    }
    [[nodiscard]] std::string language() const override {
        return device_.call<std::string>("language");
    }
    [[nodiscard]] bool online() const override { return device_.call<bool>("online"); }
    [[nodiscard]] std::chrono::system_clock::time_point now() const override {
        return std::chrono::system_clock::now();
    }
    void open_url(const std::string& url) override { device_.call<void>("open", url); }
    void print(std::string_view line) override {
        val::global("console").call<void>("log", std::string(line));
    }
    void storage_changed() override { web::page("storage").call<void>("changed"); }

private:
    val device_ = web::page("device");
};

}  // namespace

/// Waiting sets the whole call stack aside and returns to the browser, so the frame goes on later
/// as if the file had been there all along.
void await_file(const Path& path) {
    const val arrival = web::page("assets").call<val>("need", path.lexically_normal().string());
    if (!arrival.isNull()) arrival.await();
}

std::unique_ptr<Device> web::make_device() {
    return std::make_unique<Browser>();
}

}  // namespace host
