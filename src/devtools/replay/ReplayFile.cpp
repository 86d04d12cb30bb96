/*
 * Turns a ReplayFile into text and back, and moves that text to and from disk. save() writes what
 * text() builds; load() reads the bytes under a size limit and hands them to parse(), which splits
 * each line into fields and passes them to the small readers above it. Writers and readers mirror
 * each other field by field, so a change to one side needs the same change on the other and a new
 * kVersion. The checksum covers the exact bytes, which is why both streams are opened in binary
 * mode.
 */
#include "devtools/replay/ReplayFile.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace app {

using platform::InputEvent;
using platform::InputFrame;
using Values = platform::PreferenceStore::Values;

namespace {

constexpr const char* kMagic = "grubble-replay";

// Each byte is xored in before the multiplication, the order that makes this FNV-1a; swapping the
// two steps would change the sum and refuse existing recordings.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

// Without a precision argument, to_chars gives the shortest text that reads back to the same
// float, and it ignores the locale, so 0.1f becomes "0.1" and not "0,1". The text is not
// null-terminated, hence the string is built from the end pointer.
std::string number(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A space or line break inside a key would shift the fields of its record, so blanks, control
// characters and the empty key are refused, both when writing and when reading. Bytes above 0x7f
// pass.
bool validKey(const std::string& key) {
    if (key.empty()) return false;
    for (unsigned char c : key)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

void writeValues(std::ostringstream& out, const char* tag, const Values& values) {
    for (const auto& [key, value] : values) {
        if (!validKey(key)) continue;  // the game's keys are plain words; nothing else is written
        if (const int* i = std::get_if<int>(&value))
            out << tag << " i " << key << ' ' << *i << '\n';
        else
            out << tag << " f " << key << ' ' << number(std::get<float>(value)) << '\n';
    }
}

// Enums are written as their plain numbers, so reordering or inserting enumerators changes what
// existing recordings mean. The twelve fields after the tag must keep the order readEvent()
// expects.
void writeEvent(std::ostringstream& out, const InputEvent& e) {
    out << "e " << static_cast<int>(e.type) << ' ' << static_cast<int>(e.key) << ' ' << static_cast<int>(e.mouseButton)
        << ' ' << e.pointer << ' ' << number(e.position.x) << ' ' << number(e.position.y) << ' ' << number(e.delta.x)
        << ' ' << number(e.delta.y) << ' ' << e.pad << ' ' << static_cast<int>(e.padButton) << ' '
        << static_cast<int>(e.padAxis) << ' ' << number(e.value) << '\n';
}

// ---- reading ----

std::vector<std::string_view> split(std::string_view line) {
    // Empty fields are kept: "a  b" with two spaces gives "a", "" and "b", and an empty line gives
    // one empty field. The result therefore has at least one entry, which lets parse() look at
    // f[0] without a check. The views point into the caller's text and must not outlive it.
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i <= line.size()) {
        const std::size_t j = std::min(line.find(' ', i), line.size());
        out.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

template <class T> bool read(std::string_view text, T& out) {
    if (text.empty()) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole field has to be used up, so "12x" fails although its start is a number; a value
    // too large for T fails through the error code.
    return r.ec == std::errc{} && r.ptr == text.data() + text.size();
}

// Reads into a long long first, so that enums can be filled and the range is checked before the
// cast narrows the value. `out` is untouched on failure.
template <class T> bool readInRange(std::string_view text, T& out, long long lo, long long hi) {
    long long v = 0;
    if (!read(text, v) || v < lo || v > hi) return false;
    out = static_cast<T>(v);
    return true;
}

bool readEvent(const std::vector<std::string_view>& f, InputEvent& e) {
    // The tag and its twelve values. The upper bounds come from the enums themselves, so a number
    // with no enumerator behind it is refused before the cast; a pad of -1 is accepted, but a
    // pointer of -1 is not.
    if (f.size() != 13) return false;
    return readInRange(f[1], e.type, 0, static_cast<int>(InputEvent::Type::OverlayKey)) &&
           readInRange(f[2], e.key, 0, static_cast<int>(platform::Key::Count) - 1) &&
           readInRange(f[3], e.mouseButton, 0, static_cast<int>(platform::MouseButton::Count) - 1) &&
           readInRange(f[4], e.pointer, 0, 1 << 20) && read(f[5], e.position.x) && read(f[6], e.position.y) &&
           read(f[7], e.delta.x) && read(f[8], e.delta.y) && readInRange(f[9], e.pad, -1, 1 << 20) &&
           readInRange(f[10], e.padButton, 0, static_cast<int>(platform::PadButton::Count) - 1) &&
           readInRange(f[11], e.padAxis, 0, static_cast<int>(platform::PadAxis::Count) - 1) && read(f[12], e.value);
}

bool readValue(const std::vector<std::string_view>& f, Values& values) {
    // A key that appears twice is an error rather than a silent overwrite, so the order of the
    // lines cannot decide a value.
    if (f.size() != 4 || !validKey(std::string(f[2])) || values.count(f[2])) return false;
    if (f[1] == "i") {
        int v = 0;
        if (!read(f[3], v)) return false;
        values.emplace(std::string(f[2]), v);
        return true;
    }
    float v = 0;
    if (f[1] != "f" || !read(f[3], v)) return false;
    values.emplace(std::string(f[2]), v);
    return true;
}

bool readMatch(const std::vector<std::string_view>& f, MatchResult& m) {
    if (f.size() != 6 || (f[2] != "hide" && f[2] != "seek") || (f[3] != "win" && f[3] != "lose")) return false;
    m.seeker = f[2] == "seek";
    m.win = f[3] == "win";
    return read(f[1], m.level) && read(f[4], m.captures) && read(f[5], m.gold);
}

// NaN differs from itself, and infinity minus infinity is NaN, so both fail one of the two tests.
bool finite(float v) { return v == v && v - v == 0; }

bool readAds(const std::vector<std::string_view>& f, platform::AdNetworkConfig& ads) {
    if (f.size() != 14 || (f[13] != "0" && f[13] != "1")) return false;
    std::size_t i = 1;
    // Takes the next field on each call, starting after the tag, so the order of the calls is the
    // file format. The three formats use up fields 1 to 9 and the three durations 10 to 12, while
    // field 13 is the flag checked above.
    auto next = [&](float& v) { return read(f[i++], v) && finite(v) && v >= 0; };
    for (platform::AdFormatConfig* c : {&ads.banner, &ads.interstitial, &ads.rewarded})
        if (!next(c->latency) || !next(c->fillRate) || !next(c->displayFailRate)) return false;
    ads.autoClose = f[13] == "1";
    return next(ads.interstitialSeconds) && next(ads.rewardedSeconds) && next(ads.bannerRefreshSeconds);
}

}  // namespace

std::string ReplayFile::text() const {
    std::ostringstream out;
    out << kMagic << ' ' << kVersion << '\n';
    out << "seed " << seed << '\n';
    out << "ads";
    for (const platform::AdFormatConfig* f : {&ads.banner, &ads.interstitial, &ads.rewarded})
        out << ' ' << number(f->latency) << ' ' << number(f->fillRate) << ' ' << number(f->displayFailRate);
    out << ' ' << number(ads.interstitialSeconds) << ' ' << number(ads.rewardedSeconds) << ' '
        << number(ads.bannerRefreshSeconds) << ' ' << (ads.autoClose ? 1 : 0) << '\n';
    out << "network " << network << '\n';
    if (uiScale != 1) out << "ui " << number(uiScale) << '\n';
    // An unset step or side is written as "-", because an empty field would be hard to see and
    // parse() expects exactly four fields here.
    out << "run " << (fixedDt ? number(*fixedDt) : "-") << ' ' << (autoplay.empty() ? "-" : autoplay) << ' ' << matches
        << '\n';
    writeValues(out, "pref", profile);
    for (const InputFrame& frame : frames) {
        out << "frame " << number(frame.dt);
        // The size is present only on frames that carry one, which is why a frame line has either
        // two or four fields.
        if (frame.screen) out << ' ' << number(frame.screen->x) << ' ' << number(frame.screen->y);
        out << '\n';
        for (const InputEvent& e : frame.events)
            writeEvent(out, e);
    }
    for (const MatchResult& m : outcome.results)
        out << "match " << m.level << ' ' << (m.seeker ? "seek" : "hide") << ' ' << (m.win ? "win" : "lose") << ' '
            << m.captures << ' ' << m.gold << '\n';
    for (const std::string& name : outcome.events)
        out << "event " << name << '\n';
    writeValues(out, "final", outcome.profile);
    std::string body = out.str();
    char end[64];
    // The sum is taken over everything before this line and padded with zeros to sixteen digits,
    // the width parse() insists on.
    std::snprintf(end, sizeof end, "end %zu %016llx\n", frames.size(), static_cast<unsigned long long>(fnv1a(body)));
    return body + end;
}

std::optional<ReplayFile> ReplayFile::parse(const std::string& text, std::string& error) {
    ReplayFile file;
    file.profile.clear();
    std::size_t at = 0;
    int lineNo = 0;
    bool ended = false;
    // Sections come in the order they are written; `stage` is the furthest one reached.
    enum Stage { Header, Prefs, Frames, Results } stage = Header;
    // Returns nullopt, so a caller can set the message and leave in one statement. lineNo is
    // captured by reference and names the line being read at that moment.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (at < text.size()) {
        const std::size_t nl = text.find('\n', at);
        // Even the last line needs its line break, so a file cut off inside the end line is caught
        // here.
        if (nl == std::string::npos) return fail("the file ends in the middle of a line (cut short?)");
        const std::string_view line(text.data() + at, nl - at);
        ++lineNo;
        const auto f = split(line);
        // Comes before the other tests, so even an empty line after the end line is refused.
        if (ended) return fail("text after the end line");
        if (lineNo == 1) {
            int version = 0;
            if (f.size() != 2 || f[0] != kMagic || !read(f[1], version)) return fail("not a grubble replay");
            // Checked on the first line, so a file of another version is reported as such and not
            // as some bad field further down.
            if (version != kVersion)
                return fail("replay version " + std::string(f[1]) + " (this game plays version " +
                            std::to_string(kVersion) + ")");
        } else if (f[0] == "seed" && stage == Header) {
            if (f.size() != 2 || !read(f[1], file.seed)) return fail("bad seed");
        } else if (f[0] == "ads" && stage == Header) {
            if (!readAds(f, file.ads)) return fail("bad ads line");
        } else if (f[0] == "network" && stage == Header) {
            if (f.size() != 2 || !readInRange(f[1], file.network, 0, 2)) return fail("bad network line");
        } else if (f[0] == "ui" && stage == Header) {
            if (f.size() != 2 || !read(f[1], file.uiScale) || !(file.uiScale >= 0.5f && file.uiScale <= 1))
                return fail("bad ui line");
        } else if (f[0] == "run" && stage == Header) {
            float dt = 0;
            if (f.size() != 4 || !read(f[3], file.matches)) return fail("bad run line");
            if (f[1] != "-") {
                // The comparisons are negated on purpose: from_chars accepts "nan", for which both
                // `dt > 0` and `dt <= kLongestFrame` are false, so this form refuses it. The frame
                // and screen checks below work the same way, except that a frame may have a dt of
                // 0.
                if (!read(f[1], dt) || !(dt > 0) || !(dt <= kLongestFrame)) return fail("bad run line");
                file.fixedDt = dt;
            }
            if (f[2] != "-") file.autoplay = std::string(f[2]);
        } else if (f[0] == "pref" && stage <= Prefs) {
            // Reaching a later stage closes the earlier ones: once a pref has been read, a "seed"
            // line matches no branch and ends as unexpected.
            stage = Prefs;
            if (!readValue(f, file.profile)) return fail("bad profile value");
        } else if (f[0] == "frame" && stage <= Frames) {
            stage = Frames;
            InputFrame frame;
            if ((f.size() != 2 && f.size() != 4) || !read(f[1], frame.dt) || !(frame.dt >= 0) ||
                !(frame.dt <= kLongestFrame))
                return fail("bad frame line");
            if (f.size() == 4) {
                platform::Vec2 s;
                if (!read(f[2], s.x) || !read(f[3], s.y) || !(s.x > 0) || !(s.y > 0)) return fail("bad screen size");
                frame.screen = s;
            }
            file.frames.push_back(std::move(frame));
        } else if (f[0] == "e" && stage == Frames && !file.frames.empty()) {
            InputEvent e;
            if (!readEvent(f, e)) return fail("bad input event");
            file.frames.back().events.push_back(e);
        } else if ((f[0] == "match" || f[0] == "event" || f[0] == "final") && stage >= Prefs) {
            // From here on no further frame is accepted, though match, event and final lines may
            // follow each other in any order.
            stage = Results;
            if (f[0] == "match") {
                MatchResult m;
                if (!readMatch(f, m)) return fail("bad match line");
                file.outcome.results.push_back(m);
            } else if (f[0] == "event") {
                if (f.size() != 2 || f[1].empty()) return fail("bad event line");
                file.outcome.events.emplace_back(f[1]);
            } else if (!readValue(f, file.outcome.profile)) {
                return fail("bad final profile value");
            }
        } else if (f[0] == "end") {
            std::size_t count = 0;
            std::uint64_t sum = 0;
            if (f.size() != 3 || !read(f[1], count) || f[2].size() != 16 ||
                std::from_chars(f[2].data(), f[2].data() + 16, sum, 16).ptr != f[2].data() + 16)
                return fail("bad end line");
            // `at` is still the start of the end line, so this covers the same bytes that text()
            // summed.
            if (sum != fnv1a(std::string_view(text.data(), at))) return fail("the checksum does not match (damaged)");
            if (count != file.frames.size()) return fail("the frame count does not match");
            ended = true;
        } else {
            return fail("unexpected \"" + std::string(f[0]) + "\"");
        }
        at = nl + 1;
    }
    if (!ended) return fail("no end line (the file was cut short)");
    return file;
}

bool ReplayFile::save(const std::filesystem::path& path, std::string& error) const {
    // The temporary file sits in the same directory as `path`, so the rename stays within one file
    // system and needs no copying.
    const std::filesystem::path temp = path.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
        out << text();
        // Buffered data may reach the disk only now, so the stream is tested again after the
        // flush; without it a full disk could go unnoticed until the destructor, which reports
        // nothing. The block then closes the file before it is renamed.
        out.flush();
        if (!out) {
            error = "cannot write " + temp.string();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is built before `ec` is reused for the removal, which would overwrite the
        // reason.
        error = "cannot write " + path.string() + " (" + ec.message() + ")";
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::optional<ReplayFile> ReplayFile::load(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    // Read one byte past the limit, never more: a device that never ends is refused at once.
    std::string text;
    char chunk[1 << 16];
    // The last read usually fills only part of the chunk and sets the fail bit, so the loop goes
    // by gcount(): for 70000 bytes it appends 65536, then 4464, then stops at 0.
    while (text.size() <= kMostBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMostBytes) {
        error = path.string() + " is not a replay this game can play (larger than " + std::to_string(kMostBytes >> 20) +
                " MB: damaged?)";
        return std::nullopt;
    }
    std::string parseError;
    auto file = parse(text, parseError);
    // parse() knows only line numbers, so the path is added here; on success `error` keeps
    // whatever the caller had in it.
    if (!file) error = path.string() + " is not a replay this game can play (" + parseError + ")";
    return file;
}

}  // namespace app
