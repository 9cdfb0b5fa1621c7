// A demo's clock readings, taken in the order they were made in place of
// the clock's own.
#pragma once
#include <utility>
#include <vector>

#include "events/script.h"

class ClockReadings {
 public:
  void Load(std::vector<ClockReading> readings) {
    readings_ = std::move(readings);
    next_ = 0;
  }
  // Whether readings take the clock's place (a demo plays).
  bool Replace(void) const { return !readings_.empty(); }
  // The next reading; false when none is left, and `reading` is the last
  // one then: past it the clock stands still.
  bool Take(ClockReading& reading) {
    if (next_ >= readings_.size()) {
      reading = readings_.back();
      return false;
    }
    reading = readings_[next_++];
    return true;
  }
  // The first reading not yet taken; false when none is left.
  bool Next(ClockReading& reading) const {
    if (next_ >= readings_.size()) return false;
    reading = readings_[next_];
    return true;
  }
  const ClockReading& Last(void) const { return readings_.back(); }

 private:
  std::vector<ClockReading> readings_;
  size_t next_ = 0;
};
