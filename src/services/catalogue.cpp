#include "services/catalogue.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace services {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr std::string_view sound_folder = "sound/";
/// Lies in a finished pack and names its files with their sizes.
constexpr const char* manifest_name = "pack.json";
constexpr std::size_t max_index_bytes = 2 << 20;
constexpr std::size_t max_pack_bytes = 32 << 20;
constexpr std::size_t max_pack_files = 1000;
constexpr int parallel_fetches = 4;

struct PackFile {
    std::string name;
    std::size_t size;
    std::string hash;
};

std::optional<std::string> language_of(const std::string& entry) {
    if (!entry.starts_with(sound_folder)) return std::nullopt;
    const std::string code = entry.substr(sound_folder.size());
    return is_language_code(code) ? std::optional(code) : std::nullopt;
}

std::string hash_of(const std::string& bytes) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx",
                  static_cast<unsigned long long>(XXH64(bytes.data(), bytes.size(), 0)));
    return digits;
}

/// The files of one language in an index; none when anything about them is amiss.
std::vector<PackFile> files_in(const std::string& index, const std::string& code) try {
    const json parsed = json::parse(index);
    std::vector<PackFile> files;
    std::set<std::string> names;
    std::size_t total = 0;
    for (const json& language : parsed.at("languages")) {
        if (!language.contains("code") || language["code"] != code) continue;
        for (const json& file : language.at("files")) {
            if (!file.at("size").is_number_unsigned() || file["size"] > max_pack_bytes) return {};
            const PackFile& added = files.emplace_back(
                PackFile{file.at("name").get<std::string>(), file["size"].get<std::size_t>(),
                         file.at("xxh64").get<std::string>()});
            total += added.size;
            if (!is_plain_name(added.name) || !added.name.ends_with(".ogg") ||
                !names.insert(added.name).second || total > max_pack_bytes ||
                files.size() > max_pack_files) {
                return {};
            }
        }
    }
    return files;
} catch (const json::exception&) {
    return {};
}

bool is_whole(const host::Path& pack) {
    const auto manifest = parse_values(host::read_file(pack / manifest_name).value_or(""));
    if (!manifest || manifest->entries.empty()) return false;
    return std::all_of(manifest->entries.begin(), manifest->entries.end(), [&](const auto& file) {
        std::error_code missing;
        return is_plain_name(file.first) &&
               manifest->number(file.first) == double(fs::file_size(pack / file.first, missing));
    });
}

}  // namespace

struct Catalogue::Download {
    Download(std::string code, const host::Path& saves)
        : code(std::move(code)),
          place(saves / sound_folder / this->code),
          beside(place.string() + ".part") {
        // Neither folder is followed where a link stands in its place, not even to clear away an
        // old download; a failure shows when the first file cannot be written.
        packs = host::Folder::make(saves / sound_folder);
        if (!packs) return;
        std::error_code error;
        fs::remove_all(beside, error);
        part = packs->subfolder(beside.filename());
    }
    ~Download() {
        std::error_code error;
        fs::remove_all(beside, error);
    }

    std::string code;
    host::Path place;
    host::Path beside;
    /// Held from their making, so that the pack is written into the folder that this download
    /// made and only that folder moves into place, whatever is put at their names meanwhile.
    std::optional<host::Folder> packs;
    std::optional<host::Folder> part;
    std::vector<PackFile> files;
    std::size_t next_file = 0;
    std::size_t total_bytes = 0;
    std::size_t fetched_bytes = 0;
    host::Network::Ticket index_ticket;
    /// By file.
    std::map<std::size_t, host::Network::Ticket> tickets;
};

Catalogue::Catalogue(host::Host& host, Source& source, Reply reply)
    : host_(host), source_(source), reply_(std::move(reply)) {}

Catalogue::~Catalogue() = default;

std::vector<std::string> Catalogue::list(std::string_view folder) const {
    std::vector<std::string> codes;
    if (folder != "./sound/") return codes;
    const auto text = host::read_file(host_.assets / sound_folder / "languages.json");
    for (const json& entry : json::parse(text.value_or("[]"), nullptr, false)) {
        if (entry.is_string() && is_language_code(entry.get<std::string>())) {
            codes.push_back(entry.get<std::string>());
        }
    }
    return codes;
}

std::string Catalogue::state(const std::string& entry) const {
    const bool present = language_of(entry) && is_whole(host_.saves / entry);
    return std::string(present ? ready : R"({"r":"absent"})");
}

std::string Catalogue::download(const std::string& entry) {
    const std::optional<std::string> code = language_of(entry);
    if (!code || !host_.device->online()) return R"({"r":"error"})";
    cancel();
    download_ = std::make_unique<Download>(*code, host_.saves);
    download_->index_ticket =
        source_.fetch(std::string(sound_folder) + "index.json", max_index_bytes,
                      [this](const auto& body) { take_index(body); });
    return std::string(started);
}

void Catalogue::cancel() {
    download_.reset();
}

void Catalogue::take_index(const std::optional<std::string>& body) {
    if (body) download_->files = files_in(*body, download_->code);
    if (download_->files.empty()) return fail();
    for (const PackFile& file : download_->files) download_->total_bytes += file.size;
    for (int i = 0; i < parallel_fetches; ++i) fetch_next();
}

void Catalogue::fetch_next() {
    if (download_->next_file == download_->files.size()) return;
    const std::size_t index = download_->next_file++;
    const PackFile& file = download_->files[index];
    download_->tickets[index] = source_.fetch(
        std::string(sound_folder) + download_->code + "/" + file.name, file.size,
        [this, index](const auto& body) { take_file(index, body); }, parallel_fetches);
}

void Catalogue::take_file(std::size_t index, const std::optional<std::string>& body) {
    const PackFile& file = download_->files[index];
    if (!body || body->size() != file.size || hash_of(*body) != file.hash || !download_->part ||
        !download_->part->write(file.name, *body)) {
        return fail();
    }
    download_->fetched_bytes += file.size;
    reply_({{"id", "remote_assets"},
            {"status", "download"},
            {"total_size", double(download_->total_bytes)},
            {"downloaded_size", double(download_->fetched_bytes)}});
    download_->tickets.erase(index);
    fetch_next();
    if (download_->tickets.empty()) finish();
}

void Catalogue::finish() {
    json manifest;
    for (const PackFile& file : download_->files) manifest[file.name] = file.size;
    if (!download_->part->replace(manifest_name, manifest.dump())) return fail();

    // An older pack is moved aside in one step, so that no kill can leave half of it in place.
    const std::string& code = download_->code;
    const host::Path old = download_->place.string() + ".old";
    std::error_code error;
    fs::remove_all(old, error);
    const bool aside = download_->packs->rename(code, old.filename());
    if (!download_->part->move_to(code)) {
        if (aside) (void)download_->packs->rename(old.filename(), code);
        return fail();
    }
    fs::remove_all(old, error);
    download_.reset();
    host_.device->storage_changed();
    reply_({{"id", "remote_assets"}, {"status", "complete"}});
}

void Catalogue::fail() {
    download_.reset();
    reply_({{"id", "remote_assets"}, {"status", "error"}});
}

}  // namespace services
