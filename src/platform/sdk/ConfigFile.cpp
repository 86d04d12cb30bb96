/*
 * Loads a JSON document once, in the constructor, and serves typed fields from it by JSON pointer.
 * The typed readers share one lookup: an absent field gives the fallback silently, an invalid one
 * is logged first. If loading failed the lookup finds nothing, so they all return their fallbacks
 * and the load warning is the only one.
 */
#include "platform/sdk/ConfigFile.h"

#include "platform/core/Game.h"

namespace platform {

ConfigFile::ConfigFile(Game& game, std::string relative) : game_(game), name_(std::move(relative)) {
    const std::optional<std::string> text = game_.resources().readText(name_);
    if (!text) {
        game_.log().warn("{}: cannot be read; the built-in defaults are used", name_);
        return;
    }
    try {
        // Assigned only after a successful parse, so an error leaves the document empty.
        doc_ = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's message names the position only, never the text around it.
        game_.log().warn("{}: not valid JSON at byte {}; the built-in defaults are used", name_, e.byte);
    }
}

const nlohmann::json* ConfigFile::find(const std::string& pointer) const {
    if (!doc_) return nullptr;
    // A non-empty pointer must begin with '/', or this constructor throws; the empty one means the
    // whole document.
    const nlohmann::json::json_pointer p(pointer);
    // at() throws on a missing path, hence the test first. The result points into the document and
    // lives only as long as this object.
    return doc_->contains(p) ? &doc_->at(p) : nullptr;
}

void ConfigFile::complain(const std::string& pointer, const std::string& problem) const {
    game_.log().warn("{}: field \"{}\" {}", name_, pointer, problem);
}

float ConfigFile::number(const std::string& pointer, float fallback, float min, float max) const {
    const nlohmann::json* v = find(pointer);
    if (!v) return fallback;
    // The type test must come first, since get<double>() throws on a string. Both bounds are
    // allowed and nothing is clamped: 1.5 in [0, 1] gives the fallback, not 1.
    if (!v->is_number() || v->get<double>() < min || v->get<double>() > max) {
        complain(pointer, fmt::format("must be a number in [{}, {}]", min, max));
        return fallback;
    }
    return v->get<float>();
}

std::string ConfigFile::text(const std::string& pointer, const std::string& fallback) const {
    const nlohmann::json* v = find(pointer);
    if (!v) return fallback;
    if (!v->is_string()) {
        complain(pointer, "must be a string");
        return fallback;
    }
    return v->get<std::string>();
}

bool ConfigFile::flag(const std::string& pointer, bool fallback) const {
    const nlohmann::json* v = find(pointer);
    if (!v) return fallback;
    // Numbers are not converted, so 0 and 1 are rejected too.
    if (!v->is_boolean()) {
        complain(pointer, "must be true or false");
        return fallback;
    }
    return v->get<bool>();
}

}  // namespace platform
