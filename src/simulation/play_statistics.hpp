#pragma once
// Play statistics as the game records them. The interface lives below the subsystems so that
// each can count what happens in play without knowing what keeps the counts; the front end's
// database implements it. A run without a keeper (the web build, a scene started without the
// loader) drops the counts.
namespace orrery {

class World;

class PlayStatistics {
  public:
    // The next game opens a new session first: at the start of the run and after an idle
    // return.
    static inline bool needsSession = true;

    virtual ~PlayStatistics() = default;
    virtual void StartSession() = 0;
    virtual void AddGame() = 0;
    virtual void AddObjects(int stars, int objects, int comets) = 0;
    virtual void AddBlackHole() = 0;
};

// The statistics kept on the loader's "Persistent" object, or none when the run has no loader.
PlayStatistics* FindStatistics(const World& world);

}  // namespace orrery
