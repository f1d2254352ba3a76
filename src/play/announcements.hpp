#pragma once
// What happens in play, told in short lines: "Earth placed", "Jupiter merged into the Sun",
// "The star collapsed into a black hole", "3 asteroids lost". News of one kind is gathered for
// a second and told as one line, and lines come at most one a second, so that a listener (a
// screen reader, a caption) keeps up when a belt breaks up.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orrery {

struct News {
    enum class Kind : std::uint8_t {
        kPlaced,     // `subject` put into the system from the dock
        kLaunched,   // a comet
        kMerged,     // `subject` merged into `into`
        kCollapsed,  // a star became a black hole
        kAsteroidLost,
        kCometLost,
        kBodyLost,  // `subject` went beyond the escape distance
    };
    Kind kind;
    std::string subject;
    std::string into;
};

class Announcer {
  public:
    static constexpr double kGatherSeconds = 1;
    static constexpr double kLineGapSeconds = 1;

    // News heard at the announcer's present time.
    void Hear(News news);
    // Moves the present on; returns the line that is due, if one is.
    std::optional<std::string> Advance(double seconds);
    bool quiet() const { return pending_.empty(); }

    // Where the page's live region takes the lines; empty elsewhere.
    static inline std::function<void(const std::string&)> onLine;

  private:
    struct Gathered {
        News::Kind kind;
        double since;
        int count = 0;
        std::vector<std::string> subjects;  // distinct, in the order heard, a few at most
        std::vector<std::string> intos;
    };
    static std::string LineFor(const Gathered& g);

    std::vector<Gathered> pending_;  // in the order their first news came
    double now_ = 0;
    std::optional<double> lastLine_;
};

// How a body's title reads in a line: "the Sun", "the star", "Earth", or "a planet" untitled.
std::string BodyName(const std::string& title);

}  // namespace orrery
