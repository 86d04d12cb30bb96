/*
 * Checks where resolveDataDir puts the data directory as its sources drop out one by one: a
 * non-empty override, an absolute XDG_DATA_HOME, HOME, and last the home in the account's password
 * entry. A table holds the inputs and the wanted path. For each row two EnvGuards set or unset
 * both variables, so the environment of the test run has no say, and they put the old values back
 * before the next row.
 */
#include "platform/prefs/DataDir.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

using platform::resolveDataDir;
namespace fs = std::filesystem;

// Sets (or unsets, with nullopt) an environment variable for the life of the guard.
class EnvGuard {
public:
    EnvGuard(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string before the variable changes, because setenv and unsetenv may
        // invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvGuard() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    // Holds just the pointer, so the name must outlive the guard; the test passes string literals.
    const char* name_;
    // Stays empty when the variable was unset, so the destructor can tell that from a variable set
    // to an empty string.
    std::optional<std::string> old_;
};

fs::path passwordHome() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry ? fs::path(entry->pw_dir) : fs::path(".");
}

TEST(DataDir, OverrideThenXdgDataHomeThenHome) {
    struct Case {
        const char* name;
        std::optional<fs::path> override_;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path want;
    };
    const std::vector<Case> cases = {
        {"override wins over everything", fs::path("/saves/here"), "/xdg", "/home/p", "/saves/here"},
        {"relative override kept as given", fs::path("saves"), "/xdg", "/home/p", "saves"},
        {"empty override is no override", fs::path(), "/xdg", "/home/p", "/xdg/grubble"},
        {"xdg data home", std::nullopt, "/xdg/data", "/home/p", "/xdg/data/grubble"},
        {"empty xdg data home is ignored", std::nullopt, "", "/home/p", "/home/p/.local/share/grubble"},
        {"relative xdg data home is ignored", std::nullopt, "data", "/home/p", "/home/p/.local/share/grubble"},
        {"no xdg data home", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/grubble"},
        {"no home: the account's home", std::nullopt, std::nullopt, std::nullopt,
         passwordHome() / ".local/share/grubble"},
        {"empty home: the account's home", std::nullopt, std::nullopt, "", passwordHome() / ".local/share/grubble"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvGuard xdg("XDG_DATA_HOME", c.xdg);
        EnvGuard home("HOME", c.home);
        EXPECT_EQ(resolveDataDir(c.override_), c.want);
    }
}

}  // namespace
