#pragma once
// The game log: one line per message, to the console and to a file in the data dir.
// Each Game owns its own Log (nothing is registered process-wide), so games that
// run side by side on separate threads never share a sink.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/fmt/fmt.h>

namespace spdlog {
class logger;
}

namespace platform {

class Log {
public:
    struct Options {
        bool console = true;          ///< also write warnings and errors to stderr
        bool consoleInfo = false;     ///< and the info lines too
        std::filesystem::path file;   ///< empty: no file sink
        std::size_t keepRecent = 64;  ///< lines kept in memory for tests and the debug overlay
    };

    explicit Log(const Options& options);
    Log();  // console off, no file: a quiet log that only keeps recent lines
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    template <class... Args> void info(fmt::format_string<Args...> f, Args&&... args) {
        write(0, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args> void warn(fmt::format_string<Args...> f, Args&&... args) {
        write(1, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args> void error(fmt::format_string<Args...> f, Args&&... args) {
        write(2, fmt::format(f, std::forward<Args>(args)...));
    }

    /// Starts (or moves) the file sink once the data dir is known.
    void openFile(const std::filesystem::path& file);
    /// The most recent lines, oldest first, without time stamps ("warn: text").
    std::vector<std::string> recentLines() const;
    /// Number of lines written since creation.
    std::size_t lineCount() const { return lineCount_; }

private:
    void write(int level, const std::string& text);
    std::shared_ptr<spdlog::logger> logger_;
    std::vector<std::string> recent_;
    std::size_t keepRecent_ = 64;
    std::size_t next_ = 0;
    std::size_t lineCount_ = 0;
};

}  // namespace platform
