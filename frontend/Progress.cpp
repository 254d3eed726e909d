/*
 * Draws a one-line progress bar on err from bytes read against a known total, the record count,
 * the record rate and an estimated time left. Update redraws at most every 200 ms, and Finish
 * blanks the line only if something was drawn.
 */
#include "Progress.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

namespace lxfront {

using Clock = std::chrono::steady_clock;

Progress::Progress(bool enabled, std::uint64_t total, std::ostream& err)
    : enabled_(enabled && total > 0), total_(total), err_(err), start_(Clock::now()) {}

void Progress::Update(std::uint64_t bytes, std::uint64_t records) {
  if (!enabled_) return;
  const auto now = Clock::now();
  // last_ starts at the clock's epoch, so the first Update draws at once.
  if (now - last_ < std::chrono::milliseconds(200)) return;
  last_ = now;
  const double secs = std::chrono::duration<double>(now - start_).count();
  const double frac = std::min(1.0, static_cast<double>(bytes) / static_cast<double>(total_));
  const double rate = secs > 0 ? static_cast<double>(records) / secs : 0;
  // Time left scales elapsed time by the unread share, e.g. 30 s at 25% read gives 30 × 0.75 /
  // 0.25 = 90 s, shown as 1:30.
  const double eta = frac > 0 ? secs * (1 - frac) / frac : 0;
  const int width = 30;
  const int filled = static_cast<int>(frac * width);
  char line[160];
  std::snprintf(line, sizeof line, "\r[%s%s] %3d%% %llu records  %.0f records/s  ETA %d:%02d ",
                std::string(static_cast<std::size_t>(filled), '=').c_str(),
                std::string(static_cast<std::size_t>(width - filled), ' ').c_str(),
                static_cast<int>(frac * 100), static_cast<unsigned long long>(records), rate,
                static_cast<int>(eta) / 60, static_cast<int>(eta) % 60);
  err_ << line << std::flush;
  shown_ = true;
}
void Progress::Finish() {
  // Ninety blanks overwrite the drawn line before the cursor returns to its start.
  if (shown_) err_ << "\r" << std::string(90, ' ') << "\r" << std::flush;
}

}  // namespace lxfront
