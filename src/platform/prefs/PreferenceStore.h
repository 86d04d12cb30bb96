#pragma once
// The preference store: small integer and float values by key (settings, gold, the
// level reached, bought items), kept in <data dir>/prefs.sqlite.
//
// Every write is its own durable transaction, finished before the setter returns, so
// a kill -9 or a power cut never loses a value the game has already moved past.
// Reads come from a copy in memory loaded at open; they never touch the disk.
//
// A store belongs to one game and is used from that game's thread. Stores of games
// running side by side are separate connections and share nothing.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class Log;
class WriteJournal;

class PreferenceStore {
public:
    using Value = std::variant<int, float>;
    using Values = std::map<std::string, Value, std::less<>>;

    /// Opens (creating if needed) dir/"prefs.sqlite". `log` must outlive the store.
    /// A file that is not a sound preference store is moved aside as
    /// "prefs.sqlite.damaged-<local time>" (never deleted) and the game starts on defaults;
    /// a dir that cannot be created or written gives a store that lives in memory only.
    /// Either way exactly one log line says what happened; a healthy open logs nothing.
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& dir, Log& log);
    /// A store that never touches the disk, for simulations and tests.
    static std::unique_ptr<PreferenceStore> inMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The value of an integer key; 0 if the key is missing or holds a float.
    int getInt(std::string_view key) const;
    /// The value of a float key; 0.0f if the key is missing or holds an integer.
    float getFloat(std::string_view key) const;
    /// Stores an integer under `key` (replacing a float there) and saves it before returning.
    /// If the save fails the game still reads the new value; the file keeps the old one, one
    /// log line names the key, and the save is retried on the next write and at close.
    void setInt(std::string_view key, int value);
    /// As setInt, for a float.
    void setFloat(std::string_view key, float value);

    /// Every key and its value now (a recording keeps the profile a run started from).
    const Values& values() const { return values_; }

    /// True when nothing reaches the disk (inMemory(), or a data dir that cannot be written).
    bool inMemoryOnly() const { return db_ == nullptr; }
    /// The store's file; empty when the store lives in memory only.
    std::filesystem::path file() const;

    /// Test hook: while on, every save to disk fails as on a full disk, before SQLite is
    /// touched, in every store of the process. The game's reads and the file are as after
    /// any failed write.
    static void failWritesForTesting(bool on);

private:
    struct Database;  // the SQLite connection and its statements; only PreferenceStore.cpp sees SQLite

    PreferenceStore(Values values, std::unique_ptr<Database> db, Log* log);
    void set(std::string_view key, Value value);
    void retryUnsaved();

    Values values_;                               // what the game reads
    std::unique_ptr<Database> db_;                // null: in memory only
    Log* log_ = nullptr;                          // borrowed; null for inMemory()
    std::set<std::string, std::less<>> unsaved_;  // keys whose newest value is not on disk yet
    std::unique_ptr<WriteJournal> journal_;       // null unless GRUBBLE_PREFS_JOURNAL names one
};

}  // namespace platform
