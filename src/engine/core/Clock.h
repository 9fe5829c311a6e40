#pragma once
// Game time, sampled once per frame by the engine's frame function and read by everyone.
// Scaled time stands still at time scale 0; unscaled time does not. Neither moves while the
// application is paused (no frame runs then); the device's real time does: it is what the
// platform's services (the SDKs' timelines, the device clock) run on.

namespace engine {

class Clock {
 public:
  // Scaled seconds since the engine started.
  double Now() const { return now_; }
  double UnscaledNow() const { return unscaled_now_; }
  // Seconds of the device's real time since the engine started: unscaled time plus the time
  // the application spent paused.
  double RealNow() const { return real_now_; }
  // Seconds the current frame advanced, scaled and unscaled.
  double FrameSeconds() const { return frame_seconds_; }
  double UnscaledFrameSeconds() const { return unscaled_frame_seconds_; }
  // The current frame's number: 0 during the first frame.
  long long FrameCount() const { return frame_count_; }
  float TimeScale() const { return time_scale_; }
  void SetTimeScale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }

  // Tolerance for "has this time been reached": frame times are summed in doubles.
  static constexpr double kEpsilon = 1e-6;
  bool Reached(double deadline) const { return now_ + kEpsilon >= deadline; }

  // The frame function's step: the first call starts frame 0 at time 0.
  void BeginFrame(double frame_seconds) {
    if (started_) {
      ++frame_count_;
      unscaled_frame_seconds_ = frame_seconds;
      frame_seconds_ = frame_seconds * time_scale_;
      now_ += frame_seconds_;
      unscaled_now_ += unscaled_frame_seconds_;
      real_now_ += frame_seconds;
    }
    started_ = true;
  }

  // A step of the device's time while the application is paused: no frame, no game time.
  void AdvanceRealTime(double seconds) { real_now_ += seconds; }

 private:
  double now_ = 0;
  double unscaled_now_ = 0;
  double real_now_ = 0;
  double frame_seconds_ = 0;
  double unscaled_frame_seconds_ = 0;
  long long frame_count_ = 0;
  float time_scale_ = 1.0f;
  bool started_ = false;
};

}  // namespace engine
