/*
 * Gathers news of one kind and words it as a single line. Hear files each piece under its kind in
 * pending_, stamped with now_ when that kind was first heard. Advance moves now_ on and, once the
 * front entry has waited long enough and the last line is far enough back, has LineFor word it and
 * removes it. Time passes only through Advance, and one call gives at most one line.
 */
#include "play/announcements.hpp"

#include <algorithm>
#include <cctype>

namespace orrery {

namespace {

// Names beyond these are counted, not listed: a line stays short enough to hear.
constexpr std::size_t kListedNames = 3;

// Repeats are dropped here while Hear still counts them, so a list shorter than its count tells
// Listed that a name came twice.
void Remember(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) != names.end()) return;
    // One more than can be listed is enough to know the list is too long.
    if (names.size() <= kListedNames) names.push_back(name);
}

std::string Capitalised(std::string line) {
    if (!line.empty())
        line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    return line;
}

std::string Counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "Earth", "Earth and Mars", "Earth, Mars and Venus"; or "4 bodies" when a name came twice or
// there are too many to list.
std::string Listed(const std::vector<std::string>& names, int count) {
    // Earth, Earth and Mars give two names against a count of 3, so the line says "3 bodies".
    if (names.size() != static_cast<std::size_t>(count) || names.size() > kListedNames)
        return Counted(count, "body", "bodies");
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

std::string Times(int count) {
    if (count == 2) return " twice";
    if (count < 2) return "";
    // Built by appending: GCC 12 at -O3 warns falsely of overlapping copies in `" " + text`.
    std::string times = " ";
    times += std::to_string(count);
    times += " times";
    return times;
}

}  // namespace

std::string BodyName(const std::string& title) {
    if (title.empty()) return "a planet";
    if (title == "Sun") return "the Sun";
    if (title == "Star") return "the star";
    return title;
}

void Announcer::Hear(News news) {
    auto same = std::find_if(pending_.begin(), pending_.end(),
                             [&](const Gathered& g) { return g.kind == news.kind; });
    // The wait runs from a kind's first news and later news does not prolong it, so a steady
    // stream cannot hold its line back. Adding at the end keeps the longest waiting entry in
    // front, where Advance looks.
    if (same == pending_.end())
        same = pending_.insert(pending_.end(), Gathered{news.kind, now_, 0, {}, {}});
    same->count += 1;
    Remember(same->subjects, news.subject);
    Remember(same->intos, news.into);
}

std::optional<std::string> Announcer::Advance(double seconds) {
    now_ += seconds;
    if (pending_.empty() || now_ - pending_.front().since < kGatherSeconds) return std::nullopt;
    // Kinds first heard at 0 and 0.2 seconds are told at about 1 and 2: the second is ripe at 1.2
    // but waits out the gap, still gathering news.
    if (lastLine_ && now_ - *lastLine_ < kLineGapSeconds) return std::nullopt;
    std::string line = LineFor(pending_.front());
    pending_.erase(pending_.begin());
    lastLine_ = now_;
    return line;
}

std::string Announcer::LineFor(const Gathered& g) {
    bool oneName = g.subjects.size() == 1;
    switch (g.kind) {
        case News::Kind::kPlaced:
            if (oneName) return Capitalised(g.subjects.front() + " placed" + Times(g.count));
            return Capitalised(Listed(g.subjects, g.count) + " placed");
        case News::Kind::kLaunched:
            return g.count == 1 ? "Comet launched"
                                : Counted(g.count, "comet", "comets") + " launched";
        case News::Kind::kMerged: {
            std::string what =
                oneName && g.count == 1 ? g.subjects.front() : Listed(g.subjects, g.count);
            // The target is named only when every merger of the entry went into the same name.
            std::string into = g.intos.size() == 1 ? " into " + g.intos.front() : "";
            return Capitalised(what + " merged" + into);
        }
        case News::Kind::kCollapsed:
            return g.count == 1 ? "The star collapsed into a black hole"
                                : std::to_string(g.count) + " stars collapsed into black holes";
        case News::Kind::kAsteroidLost:
            return Counted(g.count, "asteroid", "asteroids") + " lost";
        case News::Kind::kCometLost:
            return g.count == 1 ? "Comet lost" : Counted(g.count, "comet", "comets") + " lost";
        case News::Kind::kBodyLost:
            if (oneName && g.count == 1) return Capitalised(g.subjects.front() + " lost");
            return Capitalised(Listed(g.subjects, g.count) + " lost");
    }
    return {};
}

}  // namespace orrery
