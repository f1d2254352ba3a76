#pragma once
// One piece of work at a time on a thread of its own, for work whose result can wait a frame:
// it runs while the frame draws. The web build runs it on the caller when started.
// The work must touch nothing that the frame thread uses meanwhile: it owns what it works on.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace orrery {

class BackgroundJob {
  public:
    BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;
    ~BackgroundJob();

    // Waits for the work before, then starts this one.
    void Start(std::function<void()> work);
    // Returns once the work last started has run.
    void Wait();
    // Whether the work last started is still running.
    bool Busy();
    bool threaded() const { return thread_.joinable(); }

  private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> work_;
    bool pending_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace orrery
