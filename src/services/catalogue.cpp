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
constexpr std::size_t max_pack_bytes = 32 << 20;
constexpr std::size_t max_pack_files = 1000;
/// A language's listing, "sound/<code>.json", names each file of its pack with its size and hash:
/// room for the most files that a pack may have, each with the longest plain name and the largest
/// size (135 bytes), and a little beside. The cap also bounds how long a server that never says
/// how long its answer is may keep the first launch waiting for the listing.
constexpr std::size_t max_listing_bytes = max_pack_files * 160;
/// A pack's manifest names each of its files with its size: room for the most files, each with
/// the longest plain name and the largest size (92 bytes), and a little beside.
constexpr std::size_t max_manifest_bytes = max_pack_files * 96;
/// The language codes that have packs.
constexpr std::size_t max_languages_bytes = 4 << 10;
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

/// The files of one language in a listing; none when anything about them is amiss.
std::vector<PackFile> files_in(const std::string& listing, const std::string& code) try {
    const json parsed = json::parse(listing);
    std::vector<PackFile> files;
    std::set<std::string> names;
    std::size_t total = 0;
    for (const json& language : parsed.at("languages")) {
        if (!language.contains("code") || language["code"] != code) continue;
        for (const json& file : language.at("files")) {
            if (!file.at("size").is_number_unsigned() || file["size"] > max_voice_bytes) return {};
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

std::string manifest_of(const std::vector<PackFile>& files) {
    json manifest;
    for (const PackFile& file : files) manifest[file.name] = file.size;
    return manifest.dump();
}

/// A file of at most that size, read without following a link in its place or in the folder's;
/// what is not a plain file, such as a pipe, is refused without waiting on it.
std::optional<std::string> read_plain(const host::Path& folder, const std::string& name,
                                      std::size_t size) {
    std::error_code error;
    const bool plain = fs::symlink_status(folder, error).type() == fs::file_type::directory &&
                       fs::symlink_status(folder / name, error).type() == fs::file_type::regular;
    return plain ? host::read_file(folder / name, size) : std::nullopt;
}

/// The file when it is whole: of the listing's size and hash.
std::optional<std::string> checked(std::optional<std::string> bytes, const PackFile& file) {
    return bytes && bytes->size() == file.size && hash_of(*bytes) == file.hash ? bytes
                                                                               : std::nullopt;
}

std::optional<std::string> read_whole(const host::Path& folder, const PackFile& file) {
    return checked(read_plain(folder, file.name, file.size), file);
}

/// Whether the installed pack holds exactly these files, each checked again.
bool is_installed(const host::Path& place, const std::vector<PackFile>& files) {
    const std::string manifest = manifest_of(files);
    return read_plain(place, manifest_name, manifest.size()) == manifest &&
           std::all_of(files.begin(), files.end(),
                       [&](const PackFile& file) { return read_whole(place, file).has_value(); });
}

/// The files of a listing that must still be fetched. Each that a download before has left whole
/// in the part folder is kept there, and each that lies whole in the installed pack is copied
/// there, so that the part folder alone becomes the pack. Whatever else stands at a file's name
/// in the part folder, even a link or a pipe, is replaced unopened when the file is written.
std::vector<std::size_t> files_to_fetch(const host::Path& place, const host::Folder* part,
                                        const std::vector<PackFile>& files) {
    std::vector<std::size_t> missing;
    for (std::size_t index = 0; index < files.size(); ++index) {
        const PackFile& file = files[index];
        if (part && checked(part->read(file.name, file.size), file)) continue;
        const auto installed = read_whole(place, file);
        if (!part || !installed || !part->write(file.name, *installed)) missing.push_back(index);
    }
    return missing;
}

bool is_whole(const host::Path& pack) {
    const auto manifest =
        parse_values(host::read_file(pack / manifest_name, max_manifest_bytes).value_or(""));
    if (!manifest || manifest->entries.empty() || manifest->entries.size() > max_pack_files) {
        return false;
    }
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
        // Neither folder is followed where a link stands in its place; a failure shows when the
        // first file cannot be written. What an earlier download left in the part folder stays:
        // its files are checked again before they are used.
        packs = host::Folder::make(saves / sound_folder);
        if (packs) part = packs->subfolder(beside.filename());
    }
    ~Download() {
        // Files that arrived whole stay for the next try; a folder that none came into goes.
        if (packs) (void)packs->remove(beside.filename());
    }

    std::string code;
    host::Path place;
    host::Path beside;
    /// Held from their making, so that the pack is written into the folder that this download
    /// made and only that folder moves into place, whatever is put at their names meanwhile.
    std::optional<host::Folder> packs;
    std::optional<host::Folder> part;
    std::vector<PackFile> files;
    /// Indices of `files` that were not found whole, in the order that they are fetched.
    std::vector<std::size_t> missing;
    std::size_t next_missing = 0;
    std::size_t total_bytes = 0;
    /// Of the files that lie whole in the part folder, found there or fetched.
    std::size_t kept_bytes = 0;
    /// What has come of each file in flight.
    std::map<std::size_t, std::size_t> arriving;
    std::size_t reported_bytes = 0;
    host::Network::Ticket listing_ticket;
    /// By file.
    std::map<std::size_t, host::Network::Ticket> tickets;
};

Catalogue::Catalogue(host::Host& host, Source& source, Reply reply)
    : host_(host), source_(source), reply_(std::move(reply)) {}

Catalogue::~Catalogue() = default;

std::vector<std::string> Catalogue::list(std::string_view folder) const {
    std::vector<std::string> codes;
    if (folder != "./sound/") return codes;
    const auto text =
        host::read_file(host_.assets / sound_folder / "languages.json", max_languages_bytes);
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
    download_->listing_ticket =
        source_.fetch(std::string(sound_folder) + *code + ".json", max_listing_bytes,
                      [this](const auto& body) { take_listing(body); });
    return std::string(started);
}

void Catalogue::cancel() {
    // What came is kept for the next try, also on a device that keeps its storage elsewhere.
    if (download_ && download_->kept_bytes > 0) host_.device->storage_changed();
    download_.reset();
}

void Catalogue::take_listing(const std::optional<std::string>& body) {
    Download& download = *download_;
    if (body) download.files = files_in(*body, download.code);
    if (download.files.empty()) return fail();
    if (is_installed(download.place, download.files)) return complete();

    download.missing =
        files_to_fetch(download.place, download.part ? &*download.part : nullptr, download.files);
    std::vector<bool> kept(download.files.size(), true);
    for (const std::size_t index : download.missing) kept[index] = false;
    for (std::size_t index = 0; index < download.files.size(); ++index) {
        download.total_bytes += download.files[index].size;
        if (kept[index]) download.kept_bytes += download.files[index].size;
    }
    report_progress();
    if (download.missing.empty()) return finish();
    for (int i = 0; i < parallel_fetches; ++i) fetch_next();
}

void Catalogue::fetch_next() {
    if (download_->next_missing == download_->missing.size()) return;
    const std::size_t index = download_->missing[download_->next_missing++];
    const PackFile& file = download_->files[index];
    download_->tickets[index] = source_.fetch(
        std::string(sound_folder) + download_->code + "/" + file.name, file.size,
        [this, index](const auto& body) { take_file(index, body); }, parallel_fetches,
        [this, index](std::size_t bytes) {
            download_->arriving[index] = std::min(bytes, download_->files[index].size);
            report_progress();
        });
}

void Catalogue::report_progress() {
    std::size_t bytes = download_->kept_bytes;
    for (const auto& [index, arrived] : download_->arriving) bytes += arrived;
    // A file that arrived in flight is counted once, whether it is kept or fails.
    if (bytes <= download_->reported_bytes) return;
    download_->reported_bytes = bytes;
    reply_({{"id", "remote_assets"},
            {"status", "download"},
            {"total_size", double(download_->total_bytes)},
            {"downloaded_size", double(bytes)}});
}

void Catalogue::take_file(std::size_t index, const std::optional<std::string>& body) {
    const PackFile& file = download_->files[index];
    if (!body || body->size() != file.size || hash_of(*body) != file.hash || !download_->part ||
        !download_->part->write(file.name, *body)) {
        return fail();
    }
    download_->arriving.erase(index);
    download_->kept_bytes += file.size;
    report_progress();
    download_->tickets.erase(index);
    fetch_next();
    if (download_->tickets.empty()) finish();
}

void Catalogue::finish() {
    if (!download_->part ||
        !download_->part->replace(manifest_name, manifest_of(download_->files))) {
        return fail();
    }

    // An older pack is moved aside in one step, so that no kill can leave half of it in place.
    // All of it happens within the folder of packs that the download holds.
    const std::string& code = download_->code;
    const std::string old = code + ".old";
    const host::Folder& packs = *download_->packs;
    (void)packs.remove_all(old);
    const bool aside = packs.rename(code, old);
    if (!download_->part->move_to(code)) {
        if (aside) (void)packs.rename(old, code);
        return fail();
    }
    (void)packs.remove_all(old);
    host_.device->storage_changed();
    complete();
}

void Catalogue::complete() {
    download_.reset();
    reply_({{"id", "remote_assets"}, {"status", "complete"}});
}

void Catalogue::fail() {
    cancel();
    reply_({{"id", "remote_assets"}, {"status", "error"}});
}

}  // namespace services
