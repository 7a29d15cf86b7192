#pragma once

#include <string>

#include "services/source.h"

namespace services {

/// Numbers from "config.json", with declared defaults until it has been fetched. It answers
/// {"id": "remote_config", "fetch": 1 or 0} when the fetch has succeeded or failed.
class RemoteConfig {
public:
    RemoteConfig(Source& source, Reply reply) : source_(source), reply_(std::move(reply)) {}

    /// `defaults` holds keys and values in turn, separated by semicolons.
    void initialise(const std::string& defaults);
    /// 0 for a key that was neither declared nor fetched.
    [[nodiscard]] double number(const std::string& key) const;

private:
    Source& source_;
    Reply reply_;
    Values defaults_;
    Values fetched_;
    host::Network::Ticket fetching_;
};

/// Learns the latest version from "update.json". When that is not newer than the running one it
/// answers {"id": "Update", "event": "Last_ver"}.
class Updates {
public:
    Updates(Source& source, Reply reply) : source_(source), reply_(std::move(reply)) {}

    void check(std::string running_version);

private:
    Source& source_;
    Reply reply_;
    host::Network::Ticket fetching_;
};

/// The pieces between the separators, in order.
std::vector<std::string> str_split(std::string_view text, char separator);

/// Compares part by part as numbers, and the first difference decides; a missing part counts as 0.
bool is_newer_version(std::string_view version, std::string_view than);

}  // namespace services
