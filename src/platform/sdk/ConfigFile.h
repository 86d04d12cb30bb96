#pragma once
// A JSON settings file of assets/config, read once with typed field access. A file that is
// missing or malformed, and a field of the wrong type or out of range, each give one log
// line naming the file and the JSON path; the caller's default is used instead. Values are
// never written to the log, since some of these files hold keys and tokens.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class Game;

class ConfigFile {
public:
    /// Reads assets/<relative> ("config/ads.json").
    ConfigFile(Game& game, std::string relative);

    bool loaded() const { return doc_.has_value(); }
    const std::string& name() const { return name_; }

    /// The value at a JSON pointer ("/rewarded/fillRate"), or nullptr when it is absent.
    const nlohmann::json* find(const std::string& pointer) const;
    /// A number in [min, max]; `fallback` when absent or invalid.
    float number(const std::string& pointer, float fallback, float min, float max) const;
    std::string text(const std::string& pointer, const std::string& fallback) const;
    bool flag(const std::string& pointer, bool fallback) const;
    /// One log line: `<file>: field "<pointer>" <problem>`.
    void complain(const std::string& pointer, const std::string& problem) const;

private:
    Game& game_;
    std::string name_;
    std::optional<nlohmann::json> doc_;
};

}  // namespace platform
