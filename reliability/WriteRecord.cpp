/*
 * Replays a journal of preference writes into two maps, the values known saved and the writes
 * begun but not ended, and answers queries from them. readMore() feeds each complete line to
 * parse(), which moves a write from the second map to the first when its end is recorded. Call
 * readMore() before the queries, and settle() once they are done, because settling replaces the
 * saved values they compare against.
 */
#include "reliability/WriteRecord.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <spdlog/fmt/fmt.h>

namespace reliability {

namespace {

std::string unescaped(const std::string& field) {
    // A lone \x stands for the empty string, which could not appear as a word between spaces.
    // Otherwise \x20 becomes one space, and an escape cut short is copied as it stands.
    if (field == "\\x") return {};
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] == 'x') {
            out += static_cast<char>(std::strtol(field.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

}  // namespace

bool WriteRecord::readMore(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;  // nothing written yet
    in.seekg(static_cast<std::streamoff>(offset_));
    std::string line;
    while (std::getline(in, line)) {
        // Breaking before offset_ moves makes the next call read this line again from its start.
        if (in.eof()) break;  // a line without its newline is still being written
        offset_ += line.size() + 1;
        if (!parse(line, error)) return false;
    }
    return true;
}

bool WriteRecord::parse(const std::string& line, std::string& error) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "open") {
        // A new writer: whatever the last one had under way was settled by the check before it.
        unfinishedWrites_.clear();
        return true;
    }
    unsigned long long seq = 0;
    if (!(words >> seq)) {
        error = "bad line: " + line;
        return false;
    }
    if (kind == "begin") {
        std::string key, type, value;
        if (!(words >> key >> type >> value) || (type != "int" && type != "float")) {
            error = "bad line: " + line;
            return false;
        }
        BegunWrite b{unescaped(key),
                     type == "int" ? Value{std::atoi(value.c_str())} : Value{std::strtof(value.c_str(), nullptr)}};
        everWritten_.insert(b.key);
        // Begin lines that share a number form one transaction, so a single end line settles them
        // all.
        unfinishedWrites_[seq].push_back(std::move(b));
        return true;
    }
    if (kind == "saved" || kind == "failed") {
        const auto it = unfinishedWrites_.find(seq);
        if (it == unfinishedWrites_.end()) {
            error = "end of a write never begun: " + line;
            return false;
        }
        // A failed write is dropped and leaves the earlier saved value in force.
        if (kind == "saved")
            for (const BegunWrite& b : it->second)
                saved_[b.key] = b.value;
        unfinishedWrites_.erase(it);
        return true;
    }
    error = "bad line: " + line;
    return false;
}

std::set<std::string> WriteRecord::keys() const { return everWritten_; }

std::set<std::string> WriteRecord::allowed(const std::string& key) const {
    std::set<std::string> out;
    const auto s = saved_.find(key);
    // With int 5 saved and a write of int 8 unfinished, the result is "int 5" and "int 8".
    out.insert(describe(s == saved_.end() ? std::nullopt : std::optional<Value>(s->second)));
    for (const auto& [seq, writes] : unfinishedWrites_)
        for (const BegunWrite& b : writes)
            if (b.key == key) out.insert(describe(b.value));
    return out;
}

std::vector<std::map<std::string, std::string>> WriteRecord::unfinishedTransactions() const {
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& [seq, writes] : unfinishedWrites_) {
        // A lone write cannot be half applied, so allowed() covers it.
        if (writes.size() < 2) continue;
        auto& keys = out.emplace_back();
        for (const BegunWrite& b : writes)
            keys[b.key] = describe(b.value);
    }
    return out;
}

std::string WriteRecord::lastSaved(const std::string& key) const {
    const auto s = saved_.find(key);
    return describe(s == saved_.end() ? std::nullopt : std::optional<Value>(s->second));
}

void WriteRecord::settle(const std::string& key, const std::optional<Value>& found) {
    if (found)
        saved_[key] = *found;
    else
        saved_.erase(key);
}

std::string WriteRecord::describe(const std::optional<Value>& value) {
    if (!value) return "(none)";
    if (const int* i = std::get_if<int>(&*value)) return fmt::format("int {}", *i);
    // Hexadecimal floats are exact, so values can be compared as text without rounding making two
    // of them look equal.
    return fmt::format("float {:a}", std::get<float>(*value));
}

}  // namespace reliability
