// The window's remembered place: where the file lives, round trips, a damaged file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "RenderTestSupport.h"
#include "platform/core/Log.h"
#include "platform/render/WindowSettings.h"

using namespace platform;

namespace {

// Holds an environment variable at a value for one scope and puts the earlier state back on
// destruction. A null value removes the variable, which is a different case from setting it to an
// empty string. The environment belongs to the whole process, so without the restore a changed
// HOME would leak into later tests.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before the change, because the pointer from getenv
        // may stop being valid once setenv or unsetenv runs.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    // Empty means the variable did not exist before, so the destructor removes it instead of
    // leaving it set to an empty string.
    std::optional<std::string> old_;
};

// The temporary stream is flushed and closed at the end of the statement, so a load on the next
// line sees the whole text. Earlier content is replaced, and the parent folder must already exist.
void write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(WindowSettings, FileLivesUnderTheXdgConfigHomeElseUnderHome) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/tmp/cfg", "/tmp/cfg/grubble/settings.json"},
        {nullptr, "/home/someone/.config/grubble/settings.json"},
        {"", "/home/someone/.config/grubble/settings.json"},
        {"relative/dir", "/home/someone/.config/grubble/settings.json"},  // not absolute: ignored
    };
    EnvVar home("HOME", "/home/someone");
    for (const Case& c : cases) {
        // Built inside the loop so that one case's value is undone before the next case sets its
        // own.
        EnvVar xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(WindowSettings::defaultPath(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(WindowSettings, SavedValuesComeBackAndOtherKeysOfTheFileSurvive) {
    const auto dir = rendertest::freshDir("settings-roundtrip");
    // The grubble folder does not exist yet either, so the first load meets a missing folder as
    // well as a missing file.
    const auto file = dir / "grubble" / "settings.json";
    Log log;
    EXPECT_EQ(WindowSettings::load(file, log), WindowSettings{}) << "a missing file gives the defaults";
    std::filesystem::create_directories(file.parent_path());
    write(file, R"({"audio": {"volume": 0.5}})");

    WindowSettings s;
    s.width = 1600;
    s.height = 900;
    s.x = 40;
    s.y = -20;  // on a monitor left of or above the main one
    s.fullscreen = true;
    s.vsync = false;
    s.antialiasing = 8;
    s.uiScale = 0.8f;
    // 0.25 and 0.5 are exact in float and double alike, so the parsed JSON numbers can be compared
    // with plain equality below.
    s.musicVolume = 0.25f;
    s.effectsVolume = 0.5f;
    ASSERT_TRUE(s.save(file, log));
    EXPECT_EQ(WindowSettings::load(file, log), s);
    std::ifstream in(file);
    const auto doc = nlohmann::json::parse(in);
    EXPECT_EQ(doc.at("audio").at("volume"), 0.5) << "a key of its own beside the volumes";
    EXPECT_EQ(doc.at("audio").at("music"), 0.25);
    // Covers both loads and the save: neither the missing file nor the unknown volume key is worth
    // a log line.
    EXPECT_EQ(log.lineCount(), 0u);
    std::filesystem::remove_all(dir);
}

TEST(WindowSettings, ADamagedFileIsMovedAsideWithOneLogLineAndDefaultsAreUsed) {
    struct Case {
        const char* what;
        const char* text;
    };
    // The first text does not parse at all. The others are valid JSON that goes wrong one level
    // deeper each time: the root, the window object, then a single field.
    const Case cases[] = {
        {"not JSON", "{\"window\": {\"width\": 16"},
        {"not an object", "[1, 2, 3]"},
        {"window is not an object", R"({"window": 7})"},
        {"a value of the wrong type", R"({"window": {"width": "wide"}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = rendertest::freshDir("settings-damaged");
        const auto file = dir / "settings.json";
        write(file, c.text);
        Log log;
        EXPECT_EQ(WindowSettings::load(file, log), WindowSettings{});
        EXPECT_FALSE(std::filesystem::exists(file));
        int aside = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            // The name's ending varies, so only its start is checked: rfind with position 0 can
            // match nowhere but at the beginning.
            EXPECT_EQ(e.path().filename().string().rfind("settings.json.damaged-", 0), 0u) << e.path();
            std::ifstream in(e.path());
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text) << "kept as it was";
            ++aside;
        }
        EXPECT_EQ(aside, 1);
        ASSERT_EQ(log.lineCount(), 1u);
        EXPECT_NE(log.recentLines().back().find("damaged"), std::string::npos);
        std::filesystem::remove_all(dir);
    }
}

TEST(WindowSettings, SizesBelowTheSmallestWindowAreRaised) {
    const auto dir = rendertest::freshDir("settings-small");
    const auto file = dir / "settings.json";
    // Width 10 becomes 320 and height 5 becomes 240, while a null x reads as no remembered
    // position.
    write(file, R"({"window": {"width": 10, "height": 5, "x": null}})");
    Log log;
    const WindowSettings s = WindowSettings::load(file, log);
    EXPECT_EQ(s.width, 320);
    EXPECT_EQ(s.height, 240);
    EXPECT_FALSE(s.x.has_value());
    std::filesystem::remove_all(dir);
}

TEST(WindowSettings, AntialiasingRoundsDownToASampleCountTheSceneTargetTakes) {
    // Pairs of written and read values. The result stays within 1 to 8 and drops to the next lower
    // power of two: 3 gives 2, 7 gives 4, 64 gives 8 and -3 gives 1.
    const std::pair<int, int> cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {7, 4}, {8, 8}, {64, 8}};
    const auto dir = rendertest::freshDir("settings-samples");
    const auto file = dir / "settings.json";
    for (const auto& [written, read] : cases) {
        SCOPED_TRACE(written);
        write(file, R"({"window": {"antialiasing": )" + std::to_string(written) + "}}");
        Log log;
        EXPECT_EQ(WindowSettings::load(file, log).antialiasing, read);
        // An odd sample count is adjusted silently; it does not count as a damaged file.
        EXPECT_EQ(log.lineCount(), 0u);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
