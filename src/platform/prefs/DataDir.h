#pragma once
// Where the game keeps its save data (preference store, analytics stream, log).

#include <filesystem>
#include <optional>

namespace platform {

/// The data dir: `override_` (--data-dir) if given, else $XDG_DATA_HOME/grubble, else
/// $HOME/.local/share/grubble. An unset, empty or relative $XDG_DATA_HOME is ignored, as
/// the XDG base-directory rules say; without $HOME the account's home from the password
/// database is used. The dir is not created here: PreferenceStore::open does that.
std::filesystem::path resolveDataDir(const std::optional<std::filesystem::path>& override_);

}  // namespace platform
