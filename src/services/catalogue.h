#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/source.h"

namespace services {

/// The largest file that one voice line can need. The longest lines take six seconds and 37 KB;
/// this leaves room for lines seven times as long, in other languages or recorded at a higher
/// rate, and a file of this size opens in a fraction of a millisecond, as the real ones do. A
/// larger file, which can only be padding, is neither fetched nor read.
inline constexpr std::size_t max_voice_bytes = 256 << 10;

/// The voice packs: which there are, which are on the device, and their download. An entry is
/// "sound/" + a language code. Its answers carry "id": "remote_assets" and a "status": "download"
/// (with "total_size" and "downloaded_size"), "complete" or "error".
class Catalogue {
public:
    static constexpr std::string_view ready = R"({"r":"ready"})";
    static constexpr std::string_view started = R"({"r":"start"})";

    Catalogue(host::Host& host, Source& source, Reply reply);
    ~Catalogue();

    /// The language codes under "./sound/". The list ships with the game, so it is known offline.
    [[nodiscard]] std::vector<std::string> list(std::string_view folder) const;
    /// `ready` when the pack lies whole in the storage area.
    [[nodiscard]] std::string state(const std::string& entry) const;
    /// `started` when the download has begun, in the place of any that was running. The pack is
    /// gathered beside its place and moves there only when every file has been verified. Files
    /// that an earlier download left whole, or that lie whole in the installed pack, are taken
    /// from there rather than fetched again; a pack that is already whole needs no file.
    std::string download(const std::string& entry);
    /// Stops the download without an answer. What arrived whole is kept for the next one, beside
    /// the pack's place; the pack itself is left as it was.
    void cancel();

private:
    struct Download;

    void take_listing(const std::optional<std::string>& body);
    void fetch_next();
    /// Tells how much has come when that has grown: the files kept and what has come of those in
    /// flight.
    void report_progress();
    void take_file(std::size_t index, const std::optional<std::string>& body);
    void finish();
    void complete();
    void fail();

    host::Host& host_;
    Source& source_;
    Reply reply_;
    std::unique_ptr<Download> download_;
};

}  // namespace services
