#include "platform/prefs/WriteJournal.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <spdlog/fmt/fmt.h>

namespace platform {

namespace {

// Keys may hold spaces and newlines; the journal keeps one write a line and one field a word.
std::string escaped(std::string_view key) {
    std::string out;
    for (unsigned char c : key) {
        if (c <= 0x20 || c == 0x7f || c == '\\') {
            out += fmt::format("\\x{:02x}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out.empty() ? "\\x" : out;  // an empty key still takes a field
}

}  // namespace

std::unique_ptr<WriteJournal> WriteJournal::fromEnvironment() {
    const char* path = std::getenv("GRUBBLE_PREFS_JOURNAL");
    if (!path || !*path) return nullptr;
    return open(path);
}

std::unique_ptr<WriteJournal> WriteJournal::open(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    std::unique_ptr<WriteJournal> journal(new WriteJournal(fd));
    journal->append(fmt::format("open {}\n", ::getpid()));
    return journal;
}

WriteJournal::WriteJournal(int fd) : fd_(fd) {}

WriteJournal::~WriteJournal() {
    if (fd_ >= 0) ::close(fd_);
}

std::uint64_t WriteJournal::begin(const std::vector<PreferenceStore::Write>& writes) {
    const std::uint64_t seq = next_++;
    std::string lines;
    for (const auto& [key, value] : writes) {
        if (const int* i = std::get_if<int>(&value)) {
            lines += fmt::format("begin {} {} int {}\n", seq, escaped(key), *i);
        } else {
            lines += fmt::format("begin {} {} float {:a}\n", seq, escaped(key), std::get<float>(value));
        }
    }
    append(lines);
    return seq;
}

void WriteJournal::end(std::uint64_t seq, bool saved) {
    append(fmt::format("{} {}\n", saved ? "saved" : "failed", seq));
}

// One write(2) per call: the kernel has the whole lines once it returns, whatever kills us next.
void WriteJournal::append(std::string_view line) {
    while (!line.empty()) {
        const ssize_t n = ::write(fd_, line.data(), line.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a journal that cannot be written only weakens the check, never the game
        line.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace platform
