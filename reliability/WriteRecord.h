#pragma once
// Reads the preference store's write-ahead record (see platform/prefs/WriteJournal.h) and
// says which values a store may hold after the writer was killed: for each key, the last
// value saved, or one whose write had begun and not ended when the kill came.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace reliability {

class WriteRecord {
public:
    using Value = std::variant<int, float>;

    /// Reads the lines appended since the last call (the whole file the first time).
    /// False, with `error` set, on a line that does not parse.
    bool readMore(const std::filesystem::path& file, std::string& error);

    /// Every key ever written.
    std::set<std::string> keys() const;
    /// The values `key` may hold now: the last saved (or none, when never saved) and any
    /// whose write was under way when the writer stopped.
    std::set<std::string> allowed(const std::string& key) const;
    /// The transactions of several keys under way when the writer stopped: each key with the
    /// value it was being given. The store must hold all of one's values or none of them.
    std::vector<std::map<std::string, std::string>> unfinishedTransactions() const;
    /// The last saved value of `key`, shown as describe() shows it; a key never saved reads as
    /// missing ("(none)").
    std::string lastSaved(const std::string& key) const;
    /// Takes what the store was found to hold as the key's saved value, so the next writer's
    /// record starts from it.
    void settle(const std::string& key, const std::optional<Value>& found);

    static std::string describe(const std::optional<Value>& value);

private:
    struct BegunWrite {
        std::string key;
        Value value;
    };
    bool parse(const std::string& line, std::string& error);

    std::uintmax_t offset_ = 0;
    std::map<std::string, Value> saved_;
    std::map<unsigned long long, std::vector<BegunWrite>> unfinishedWrites_;  // begun and not ended, by number
    std::set<std::string> everWritten_;
};

}  // namespace reliability
