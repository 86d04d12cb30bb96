#pragma once
// A write-ahead record of the preference store's writes, for the kill tests: before a value
// goes to the store one line says what is about to be written, and after the store answers
// one line says whether it was saved. A checker that kills the game at any moment can then
// tell which value each key must hold after the restart: the last saved one, or the one in
// flight when the kill came.
//
// Switched on by the environment variable GRUBBLE_PREFS_JOURNAL (a file path); the game
// never reads the record back. Each line is one write(2) to a file opened for appending, so
// a SIGKILL never leaves half a line behind a line that was written whole.
//
// Lines, fields separated by one space, keys escaped as in the store's log lines:
//   open <pid>
//   begin <seq> <key> int|float <value>     (a float written exactly, as printf's %a)
//                                           (one line per key; a transaction of several keys
//                                           gives them all the same <seq>, in one write(2))
//   saved <seq>
//   failed <seq>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

namespace platform {

class WriteJournal {
public:
    /// The journal named by GRUBBLE_PREFS_JOURNAL, or null when it is unset or cannot be opened.
    static std::unique_ptr<WriteJournal> fromEnvironment();
    /// Appends to `file`, creating it; null when it cannot be opened.
    static std::unique_ptr<WriteJournal> open(const std::filesystem::path& file);

    ~WriteJournal();
    WriteJournal(const WriteJournal&) = delete;
    WriteJournal& operator=(const WriteJournal&) = delete;

    /// Records that `writes` are about to be saved in one transaction; returns its number.
    std::uint64_t begin(const std::vector<PreferenceStore::Write>& writes);
    /// Records how write `seq` ended.
    void end(std::uint64_t seq, bool saved);

private:
    explicit WriteJournal(int fd);
    void append(std::string_view line);

    int fd_ = -1;
    std::uint64_t next_ = 1;
};

}  // namespace platform
