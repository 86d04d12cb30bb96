/*
 * Turns the JSON text of a level template into checked LevelTemplateData, or into a LevelError
 * naming the file, the JSON path and the rule broken. parseLevelTemplate parses the text and hands
 * the root to read, which goes down the document through Reader objects that check type and range
 * before a value is stored. The first bad value throws Bad and ends the read, so a half-filled
 * result is never returned. The Readers of one document share a set of the keys asked for, and
 * read compares the document with it at the very end to fill unknownKeys.
 */
#include "levels/LevelTemplateData.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

using nlohmann::json;
using platform::Vec3;

namespace {

// The keys of a level template, as the level designers write them.
// The level's own values:
constexpr std::string_view kNameKey = "name";
constexpr std::string_view kMatchTimeKey = "timeGamePlayOfLevel";
constexpr std::string_view kHidersSparedKey = "offsetWin";
constexpr std::string_view kLightColorKey = "colorLightMap";
// Keys are compared exactly and this one is required, so changing the spelling here alone makes
// templates written with it fail with "is missing".
constexpr std::string_view kPursuitConeRangeKey = "rangeFoward";
constexpr std::string_view kPursuitRadiusKey = "radiusRadaFollowPlayerOfGrubble";
// Its lists and objects:
constexpr std::string_view kFloorsKey = "floors";
constexpr std::string_view kObstaclesKey = "obstacles";
constexpr std::string_view kPuddlesKey = "puddles";
constexpr std::string_view kGoldKey = "gold";
constexpr std::string_view kPatrolPointsKey = "patrolPoints";
constexpr std::string_view kHidersKey = "hiders";
constexpr std::string_view kSeekersKey = "seekers";
constexpr std::string_view kBlueSeekerKey = "blue";
constexpr std::string_view kPinkSeekerKey = "pink";
constexpr std::string_view kCameraKey = "camera";
// A floor or an obstacle:
constexpr std::string_view kKindKey = "kind";
constexpr std::string_view kCenterKey = "center";
constexpr std::string_view kSizeKey = "size";
constexpr std::string_view kYawKey = "yaw";
constexpr std::string_view kColorKey = "color";
constexpr std::string_view kBlocksSightKey = "blocksSight";
// A character, a seeker's own values:
constexpr std::string_view kPositionKey = "position";
constexpr std::string_view kSearchRadiusKey = "radiusGrubble";
constexpr std::string_view kPursuitDurationKey = "timeGrubbleFollowPlayer";
constexpr std::string_view kVisionRangeKey = "visionRange";
constexpr std::string_view kVisionAngleKey = "visionAngle";
constexpr std::string_view kForwardAngleKey = "forwardAngle";
// A puddle, a gold pickup, the camera:
constexpr std::string_view kRadiusKey = "radius";
constexpr std::string_view kGoldValueKey = "goldPlus";
constexpr std::string_view kLookAtKey = "lookAt";

// The most items a list may hold: many times what any level needs, few enough that a file with
// thousands of characters is refused instead of played for minutes.
constexpr std::size_t kMostFloors = 32;
constexpr std::size_t kMostObstacles = 1000;
constexpr std::size_t kMostPuddles = 100;
constexpr std::size_t kMostGold = 200;
constexpr std::size_t kMostPatrolPoints = 500;
constexpr std::size_t kMostHiders = 32;

/// The JSON path of a key of the document's root, for messages.
std::string rootPath(std::string_view key) { return "$." + std::string(key); }

/// Thrown inside the parser only; parseLevelTemplate turns it into a LevelError.
struct Bad {
    std::string path;
    std::string what;
};

/// Walks the document keeping the JSON path of where it is, for messages.
/// Every key it is asked for is remembered, so the keys nobody asked for can be listed after.
class Reader {
public:
    // Starts a new set of asked keys, so it is for the root only; child readers use the private
    // constructor, which shares the set. The node is held by reference and must outlive the
    // reader.
    Reader(const json& node, std::string path)
        : node_(node), path_(std::move(path)), asked_(std::make_shared<std::set<std::string>>()) {}

    // Goes down to a required key. The error for an absent key carries the child's path, not the
    // parent's, so a first puddle without a radius gives "$.puddles[0].radius: is missing".
    Reader at(std::string_view key) const {
        if (!node_.is_object()) throw Bad{path_, "must be an object"};
        asked_->insert(child(key));
        auto it = node_.find(std::string(key));
        if (it == node_.end()) throw Bad{child(key), "is missing"};
        return Reader(*it, child(key), asked_);
    }
    // Optional keys are tested here first, since at() throws on an absent one. Asking counts as
    // knowing the key. A node that is not an object gives false, and the next at() on it reports
    // the wrong type.
    bool has(std::string_view key) const {
        asked_->insert(child(key));
        return node_.is_object() && node_.contains(std::string(key));
    }
    // The size is checked before any reader is built. Each element has its index in its path, such
    // as "$.hiders[2]", and holds its own path and share of the set, so it stays usable after the
    // list's reader is gone.
    std::vector<Reader> items(std::size_t most) const {
        if (!node_.is_array()) throw Bad{path_, "must be an array"};
        if (node_.size() > most) throw Bad{path_, "must hold at most " + std::to_string(most) + " items"};
        std::vector<Reader> out;
        for (std::size_t i = 0; i < node_.size(); ++i)
            out.push_back(Reader(node_[i], path_ + "[" + std::to_string(i) + "]", asked_));
        return out;
    }
    /// The paths of the keys under this node that were never asked for.
    void unasked(std::vector<std::string>& out) const { unasked(node_, path_, out); }
    float number(float low, float high) const {
        if (!node_.is_number()) throw Bad{path_, "must be a number"};
        const float v = node_.get<float>();
        // A negated range test, so that NaN, which fails every comparison, is refused as well.
        // Both ends are allowed.
        if (!(v >= low && v <= high)) throw Bad{path_, "must be between " + fmt(low) + " and " + fmt(high)};
        return v;
    }
    int integer(int low, int high) const {
        // A whole number written with a decimal point, such as 5.0, is a float to the JSON library
        // and is refused here.
        if (!node_.is_number_integer()) throw Bad{path_, "must be an integer"};
        const auto v = node_.get<long long>();
        if (v < low || v > high)
            throw Bad{path_, "must be between " + std::to_string(low) + " and " + std::to_string(high)};
        return static_cast<int>(v);
    }
    std::string text() const {
        if (!node_.is_string()) throw Bad{path_, "must be a string"};
        return node_.get<std::string>();
    }
    // Each component gets a reader of its own, so an error names the element: a string in second
    // place is reported at "$.camera.position[1]". By default each must lie within -1000 to 1000.
    Vec3 vec3(float limit = 1000) const {
        if (!node_.is_array() || node_.size() != 3) throw Bad{path_, "must be an array of 3 numbers"};
        Vec3 v;
        for (int i = 0; i < 3; ++i)
            v[i] = Reader(node_[static_cast<std::size_t>(i)], path_ + "[" + std::to_string(i) + "]", asked_)
                       .number(-limit, limit);
        return v;
    }
    platform::Color color() const {
        if (!node_.is_array() || (node_.size() != 3 && node_.size() != 4))
            throw Bad{path_, "must be an array of 3 or 4 numbers in [0, 1]"};
        // Alpha stays 1 when only three numbers are given.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < node_.size(); ++i)
            c[i] = Reader(node_[i], path_ + "[" + std::to_string(i) + "]", asked_).number(0, 1);
        return {c[0], c[1], c[2], c[3]};
    }
    const std::string& path() const { return path_; }

private:
    Reader(const json& node, std::string path, std::shared_ptr<std::set<std::string>> asked)
        : node_(node), path_(std::move(path)), asked_(std::move(asked)) {}
    // Walks the whole document again and lists the keys absent from the asked set. An unknown key
    // is listed once, without its contents: for an unknown object "extra" holding "a", only
    // "$.extra" appears. Array elements are not keys, so they are just walked through.
    void unasked(const json& node, const std::string& path, std::vector<std::string>& out) const {
        if (node.is_array())
            for (std::size_t i = 0; i < node.size(); ++i)
                unasked(node[i], path + "[" + std::to_string(i) + "]", out);
        if (!node.is_object()) return;
        for (const auto& [key, value] : node.items()) {
            const std::string at = path + "." + key;
            if (asked_->count(at) == 0) {
                out.push_back(at);
            } else {
                unasked(value, at, out);
            }
        }
    }
    std::string child(std::string_view key) const { return path_ + "." + std::string(key); }
    // Trims the six decimals of to_string for messages: 0.5 goes from "0.500000" to "0.5", and 100
    // from "100.000000" through "100." to "100". The decimal point stops the trimming, so the
    // zeros of 100 itself survive.
    static std::string fmt(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    const json& node_;
    std::string path_;
    std::shared_ptr<std::set<std::string>> asked_;  // shared by every reader of one document
};

LevelBox::Kind boxKind(const Reader& r) {
    const std::string k = r.text();
    if (k == "wall") return LevelBox::Kind::Wall;
    if (k == "crate") return LevelBox::Kind::Crate;
    if (k == "pillar") return LevelBox::Kind::Pillar;
    if (k == "furniture") return LevelBox::Kind::Furniture;
    if (k == "shelf") return LevelBox::Kind::Shelf;
    if (k == "tree") return LevelBox::Kind::Tree;
    if (k == "bush") return LevelBox::Kind::Bush;
    if (k == "table") return LevelBox::Kind::Table;
    throw Bad{r.path(), "must be one of wall, crate, pillar, furniture, shelf, tree, bush, table"};
}

// A floor takes its kind from the list it is in, so "kind" and "blocksSight" are never asked for
// on a floor and end up among the unknown keys if written there.
LevelBox box(const Reader& r, bool floor) {
    LevelBox b;
    b.kind = floor ? LevelBox::Kind::Floor : boxKind(r.at(kKindKey));
    b.center = r.at(kCenterKey).vec3();
    b.size = r.at(kSizeKey).vec3();
    // vec3 lets zero and negative numbers through, so the size needs a test of its own.
    if (b.size.x <= 0 || b.size.y <= 0 || b.size.z <= 0)
        throw Bad{r.path() + "." + std::string(kSizeKey), "must be positive"};
    if (r.has(kYawKey)) b.yaw = r.at(kYawKey).number(-360, 360);
    if (r.has(kColorKey)) b.color = r.at(kColorKey).color();
    // An obstacle blocks sight unless the key is present and 0. The value must be the number 0 or
    // 1; JSON true and false are refused by integer().
    b.blocksSight = !floor && (!r.has(kBlocksSightKey) || r.at(kBlocksSightKey).integer(0, 1) == 1);
    return b;
}

LevelSeeker seeker(const Reader& r) {
    LevelSeeker s;
    s.position = r.at(kPositionKey).vec3();
    if (r.has(kYawKey)) s.yaw = r.at(kYawKey).number(-360, 360);
    s.searchRadius = r.at(kSearchRadiusKey).number(0.5f, 100);
    s.pursuitDuration = r.at(kPursuitDurationKey).number(0, 120);
    s.visionRange = r.at(kVisionRangeKey).number(0.5f, 100);
    s.visionAngle = r.at(kVisionAngleKey).number(1, 180);
    if (r.has(kForwardAngleKey)) s.forwardAngle = r.at(kForwardAngleKey).number(1, 180);
    return s;
}

LevelTemplateData read(const Reader& root, std::string_view file) {
    LevelTemplateData d;
    d.file = std::string(file);
    // Of these values only the name has a fallback; the five below use at() without has(), so
    // leaving one out rejects the template.
    d.name = root.has(kNameKey) ? root.at(kNameKey).text() : d.file;
    d.matchTime = root.at(kMatchTimeKey).number(5, 3600);
    d.hidersSpared = root.at(kHidersSparedKey).integer(0, 100);
    d.lightColor = root.at(kLightColorKey).color();
    d.pursuitConeRange = root.at(kPursuitConeRangeKey).number(0, 100);
    d.pursuitRadius = root.at(kPursuitRadiusKey).number(0, 100);

    for (const Reader& f : root.at(kFloorsKey).items(kMostFloors))
        d.floors.push_back(box(f, true));
    if (d.floors.empty()) throw Bad{rootPath(kFloorsKey), "must hold at least one floor"};
    for (const Reader& o : root.at(kObstaclesKey).items(kMostObstacles))
        d.obstacles.push_back(box(o, false));
    // Puddles and gold may be left out, which gives empty lists. Floors, obstacles, patrol points
    // and hiders must be present, and of these only obstacles may be an empty array.
    if (root.has(kPuddlesKey))
        for (const Reader& p : root.at(kPuddlesKey).items(kMostPuddles)) {
            LevelPuddle pd;
            pd.center = p.at(kCenterKey).vec3();
            pd.radius = p.at(kRadiusKey).number(0.2f, 20);
            pd.footprintColor = p.at(kColorKey).color().to32();
            d.puddles.push_back(pd);
        }
    if (root.has(kGoldKey))
        for (const Reader& g : root.at(kGoldKey).items(kMostGold))
            d.gold.push_back({g.at(kPositionKey).vec3(), g.at(kGoldValueKey).integer(0, 100000)});
    for (const Reader& p : root.at(kPatrolPointsKey).items(kMostPatrolPoints))
        d.patrolPoints.push_back(p.vec3());
    if (d.patrolPoints.size() < 2) throw Bad{rootPath(kPatrolPointsKey), "must hold at least two points"};
    for (const Reader& h : root.at(kHidersKey).items(kMostHiders)) {
        LevelCharacter c;
        c.position = h.at(kPositionKey).vec3();
        if (h.has(kYawKey)) c.yaw = h.at(kYawKey).number(-360, 360);
        d.hiders.push_back(c);
    }
    if (d.hiders.empty()) throw Bad{rootPath(kHidersKey), "must hold at least one hider"};
    // This waits until the hiders are read: with three hiders, 0, 1 or 2 may be spared and 3 is
    // refused.
    if (d.hidersSpared >= static_cast<int>(d.hiders.size()))
        throw Bad{rootPath(kHidersSparedKey), "must be smaller than the number of hiders"};
    const Reader seekers = root.at(kSeekersKey);
    d.blueSeeker = seeker(seekers.at(kBlueSeekerKey));
    d.pinkSeeker = seeker(seekers.at(kPinkSeekerKey));
    // Without a camera object the default points stay; with one, both points are required.
    if (root.has(kCameraKey)) {
        const Reader cam = root.at(kCameraKey);
        d.overviewCameraPosition = cam.at(kPositionKey).vec3();
        d.overviewCameraLookAt = cam.at(kLookAtKey).vec3();
    }
    // Must stay last: a key first looked up after this call would be listed as unknown although it
    // is used.
    root.unasked(d.unknownKeys);
    return d;
}

}  // namespace

std::variant<LevelTemplateData, LevelError> parseLevelTemplate(std::string_view text, std::string_view file) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number too large for a double
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> keep from "line".
        if (auto at = what.find("line"); at != std::string::npos) what = what.substr(at);
        return LevelError{std::string(file) + ": not valid JSON: " + what};
    }
    // Only Bad needs catching here: Reader tests a node's type before converting it, so the
    // library's own type errors do not arise.
    try {
        return read(Reader(doc, "$"), file);
    } catch (const Bad& bad) {
        return LevelError{std::string(file) + ": " + bad.path + ": " + bad.what};
    }
}
