#pragma once
// The preference store: small integer and float values by key (settings, gold, the
// level reached, bought items), kept in <data dir>/prefs.sqlite.
//
// Every write is its own durable transaction, finished before the setter returns, so
// a kill -9 or a power cut never loses a value the game has already moved past. Values that
// belong together (a level advance, a purchase) go in one transaction with setAll: the file
// holds all of them or none. The write-ahead log is folded back after every transaction, so
// it never holds more than the last one and a nearly full disk keeps whatever fits.
// Reads come from a copy in memory loaded at open; they never touch the disk.
//
// One copy of the game at a time owns a data dir: the store holds a lock for its lifetime,
// and a second copy on the same dir plays from the saved values without saving.
//
// A store belongs to one game and is used from that game's thread. Stores of games
// running side by side are separate connections and share nothing.

#include <filesystem>
#include <initializer_list>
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
    struct Write {
        std::string_view key;
        Value value;
    };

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
    /// log line names the key, and the save is retried with the next write, every few seconds
    /// while the game runs (retryFromTimeToTime) and at close.
    void setInt(std::string_view key, int value);
    /// As setInt, for a float.
    void setFloat(std::string_view key, float value);
    /// Stores every value in one transaction: after a kill or a failed save the file holds
    /// all of them or none of them.
    void setAll(std::initializer_list<Write> writes);

    /// Retries the values whose save failed, every few seconds of `now` (the game's unscaled
    /// clock); the game calls it every frame, so a disk that frees up is written without
    /// waiting for the next change.
    void retryFromTimeToTime(double now);
    /// How many keys hold a value that is not on disk yet.
    std::size_t unsavedCount() const { return unsaved_.size(); }

    /// Every key and its value now (a recording keeps the profile a run started from).
    const Values& values() const { return values_; }

    /// True when nothing reaches the disk (inMemory(), or a data dir that cannot be written).
    bool inMemoryOnly() const { return db_ == nullptr; }
    /// The store's file; empty when the store lives in memory only.
    std::filesystem::path file() const;

    /// Test hook: while on, every save to disk fails as on a full disk, before SQLite is
    /// touched, in every store of the process. The game's reads and the file are as after
    /// any failed write. With `after` > 0 that many more statements succeed first (a failure
    /// in the middle of a transaction).
    static void failWritesForTesting(bool on, int after = 0);

private:
    struct Database;  // the SQLite connection and its statements; only PreferenceStore.cpp sees SQLite

    PreferenceStore(Values values, std::unique_ptr<Database> db, Log* log, int lockFd);
    void saveAll(std::initializer_list<Write> writes);
    void retryUnsaved();
    bool retryUnsaved(std::string& error);

    Values values_;                               // what the game reads
    std::unique_ptr<Database> db_;                // null: in memory only
    Log* log_ = nullptr;                          // borrowed; null for inMemory()
    std::set<std::string, std::less<>> unsaved_;  // keys whose newest value is not on disk yet
    std::unique_ptr<WriteJournal> journal_;       // null unless GRUBBLE_PREFS_JOURNAL names one
    int lockFd_ = -1;                             // the data dir's lock, held while the store lives
    double nextRetry_ = 0;                        // retryFromTimeToTime: the game time of the next retry
};

}  // namespace platform
