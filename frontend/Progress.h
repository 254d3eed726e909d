// The progress bar of a long run on a terminal: how much of the input is
// read, records so far, their rate and the time left, redrawn at most five
// times a second on one line of err.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>

namespace lxfront {

class Progress {
 public:
  Progress(bool enabled, std::uint64_t total, std::ostream& err);
  // Redraws for bytes of total read and records parsed.
  void Update(std::uint64_t bytes, std::uint64_t records);
  // Clears the line when it was drawn.
  void Finish();

 private:
  bool enabled_;
  std::uint64_t total_;
  std::ostream& err_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_{};
  bool shown_ = false;
};

}  // namespace lxfront
