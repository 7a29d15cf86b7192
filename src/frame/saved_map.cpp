#include "frame/saved_map.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <nlohmann/json.hpp>

#include "frame/helpers.h"

namespace orbit {
namespace {

constexpr std::string_view signature = "ORBIT\x01";
/// Far more than any of the six maps takes: the game writes none of more than a few hundred bytes.
constexpr std::size_t max_file_bytes = 64 << 10;

std::string checksum(std::string_view bytes) {
    XXH64_canonical_t digest;
    XXH64_canonicalFromHash(&digest, XXH64(bytes.data(), bytes.size(), 0));
    return {std::begin(digest.digest), std::end(digest.digest)};
}

/// Its own inverse. It keeps the file from being read or edited as text; it hides no secret.
std::string scrambled(std::string_view bytes) {
    std::string result(bytes);
    for (std::size_t i = 0; i < result.size(); ++i) result[i] ^= static_cast<char>(0x80 | i * 37);
    return result;
}

}  // namespace

std::string seal(const Values& values) {
    auto object = nlohmann::json::object();
    for (const auto& entry : values.entries) {
        std::visit([&](const auto& value) { object[entry.first] = value; }, entry.second);
    }
    const std::string body =
        scrambled(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return std::string(signature) + checksum(body) + body;
}

std::optional<Values> unseal(std::string_view bytes) {
    constexpr std::size_t header = signature.size() + sizeof(XXH64_canonical_t);
    if (bytes.size() < header) return std::nullopt;
    const std::string_view body = bytes.substr(header);
    if (bytes.substr(0, header) != std::string(signature) + checksum(body)) return std::nullopt;
    return services::parse_values(scrambled(body));
}

bool SavedMap::load() {
    const auto bytes = host::read_file(runtime().host.saves / file_name_, max_file_bytes);
    const std::optional<Values> loaded = bytes ? unseal(*bytes) : std::nullopt;
    values_ = loaded.value_or(defaults_);
    return loaded.has_value();
}

void SavedMap::save() const {
    // A folder at the map's name would keep the map from ever being saved, and every start would
    // be a first one; it is kept, moved aside.
    if (!host::replace_file(runtime().host.saves / file_name_, seal(values_),
                            host::FolderInPlace::moves_aside)) {
        dlog("save failed: " + file_name_);
    }
    device().storage_changed();
}

double SavedMap::number(std::string_view key) const {
    return values_.number(key).value_or(defaults_.number(key).value_or(0));
}

std::string SavedMap::text(std::string_view key) const {
    return values_.text(key).value_or(defaults_.text(key).value_or(""));
}

void SavedMap::store(const std::string& key, double number) {
    set(key, number);
    save();
}

bool SavedMap::take(const std::string& key) {
    if (!flag(key)) return false;
    store(key, 0);
    return true;
}

}  // namespace orbit
