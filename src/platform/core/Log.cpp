/*
 * Prefixes each message with its level, keeps it in a bounded in-memory ring and hands the bare
 * text to an spdlog logger, whose sinks add their own level and time. The constructor attaches the
 * console sink before trying the file, so a failure to open the file can still be reported there.
 */
#include "platform/core/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace platform {

namespace {
const char* levelName(int level) { return level == 0 ? "info" : level == 1 ? "warn" : "error"; }
spdlog::level::level_enum spdLevel(int level) {
    return level == 0 ? spdlog::level::info : level == 1 ? spdlog::level::warn : spdlog::level::err;
}
}  // namespace

Log::Log(const Options& options) : keepRecent_(options.keepRecent) {
    logger_ = std::make_shared<spdlog::logger>("grubble");
    logger_->set_level(spdlog::level::info);
    if (options.console) {
        auto sink = std::make_shared<spdlog::sinks::stderr_sink_st>();
        sink->set_pattern("[%l] %v");
        // The console shows what needs a person's eye; the file keeps every line.
        sink->set_level(options.consoleInfo ? spdlog::level::info : spdlog::level::warn);
        logger_->sinks().push_back(sink);
    }
    if (!options.file.empty()) openFile(options.file);
}

Log::Log() : Log(Options{.console = false, .consoleInfo = false, .file = {}, .keepRecent = 64}) {}

Log::~Log() = default;

void Log::openFile(const std::filesystem::path& file) {
    try {
        // `false` appends to an existing file instead of truncating it.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(file.string(), false);
        sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        logger_->sinks().push_back(sink);
        // Flushes after each line, so the last ones are not left in a buffer if the process dies.
        logger_->flush_on(spdlog::level::info);
    } catch (const spdlog::spdlog_ex& e) {
        write(1, fmt::format("log: cannot open {}: {}", file.string(), e.what()));
    }
}

std::vector<std::string> Log::recentLines() const {
    std::vector<std::string> out;
    // Until the ring is full the lines already lie oldest first. After that next_ marks the
    // oldest: with room for 3, writing A B C D leaves D B C and next_ at 1, read back as B C D.
    if (recent_.size() < keepRecent_) return recent_;
    for (std::size_t i = 0; i < recent_.size(); ++i)
        out.push_back(recent_[(next_ + i) % recent_.size()]);
    return out;
}

void Log::write(int level, const std::string& text) {
    ++lineCount_;
    std::string line = fmt::format("{}: {}", levelName(level), text);
    if (keepRecent_ > 0) {
        if (recent_.size() < keepRecent_) {
            recent_.push_back(std::move(line));
        } else {
            recent_[next_] = std::move(line);
            next_ = (next_ + 1) % keepRecent_;
        }
    }
    // Passed as plain text, not as a format string, so braces in a message stay as they are.
    logger_->log(spdLevel(level), text);
}

}  // namespace platform
