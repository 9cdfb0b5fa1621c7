// Writing the demo as the run goes.
#include "events/demo_writer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "events/grammar.h"

namespace {
// The options of the recorded run, on one comment line whatever they hold.
std::string CommentText(const std::string& text) {
  std::string clean = text;
  for (char& c : clean) {
    if (static_cast<unsigned char>(c) < ' ' || c == 127) c = '?';
  }
  return clean;
}
}  // namespace

bool DemoWriter::Start(const std::string& path, unsigned seed, const std::string& how,
                       std::string& error) {
  std::string unused;
  Stop(unused);
  // Lines end in "\n" on every system, so that the file is the same byte
  // for byte wherever it was written.
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = "cannot write the demo file \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  path_ = path;
  write_failed_ = false;
  buttons_ = 0;
  pending_ = false;
  std::fprintf(file_,
               "# A quibbletronix demo: replay it with --input FILE.\n"
               "# Recorded with: %s\n"
               "0 seed %u\n",
               CommentText(how).c_str(), seed);
  if (std::fflush(file_) != 0) {
    error = "cannot write the demo file \"" + path + "\": " + std::strerror(errno);
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  return true;
}

bool DemoWriter::Stop(std::string& error) {
  if (!file_) return true;
  WritePendingMotion();
  bool ok = !write_failed_ && std::fflush(file_) == 0 && !std::ferror(file_);
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (!ok) error = "the demo file \"" + path_ + "\" could not be written completely";
  return ok;
}

void DemoWriter::WriteLine(const InputEvent& event, bool with_held) {
  std::string line = FormatScriptLine(event, with_held) + "\n";
  if (std::fputs(line.c_str(), file_) == EOF) write_failed_ = true;
}

void DemoWriter::WritePendingMotion(void) {
  if (!pending_) return;
  pending_ = false;
  if (pending_kind_ == EventKind::kMotion && pending_motion_.IsStill()) return;
  WriteLine({.kind = pending_kind_, .frame = pending_frame_, .x = pending_motion_.x,
             .y = pending_motion_.y});
}

void DemoWriter::HoldMotion(EventKind kind, const InputEvent& event) {
  pending_ = true;
  pending_kind_ = kind;
  pending_frame_ = event.frame;
  pending_motion_ = MotionSum();
  pending_motion_.Add(event.x, event.y);
}

bool DemoWriter::PendingInFrame(EventKind kind, long frame) const {
  return pending_ && pending_kind_ == kind && pending_frame_ == frame;
}

// A line, after any motion still waiting.
void DemoWriter::WriteNow(const InputEvent& event, bool with_held) {
  WritePendingMotion();
  WriteLine(event, with_held);
}

// The device's events of x and y, each as the mouse device gets it.
void DemoWriter::WriteMouseAxis(bool y_axis, long long count, long frame) {
  if (y_axis && PendingInFrame(EventKind::kMouse, frame)) {
    pending_motion_.y = count;
    WritePendingMotion();
    return;
  }
  InputEvent line;
  line.kind = EventKind::kMouse;
  line.frame = frame;
  (y_axis ? line.y : line.x) = count;
  if (y_axis) {
    WriteNow(line);
  } else {
    WritePendingMotion();
    HoldMotion(EventKind::kMouse, line);
  }
}

void DemoWriter::Write(const InputEvent& event) {
  if (!file_) return;
  switch (event.kind) {
    case EventKind::kMouse:
      if (event.x != 0) WriteMouseAxis(false, event.x, event.frame);
      if (event.y != 0) WriteMouseAxis(true, event.y, event.frame);
      return;
    case EventKind::kMotion: {
      // A sum that would pass the line's bound is written as it stands and
      // a new line begun: the device sums the lines of a frame alike.
      if (PendingInFrame(EventKind::kMotion, event.frame)) {
        MotionSum joined = pending_motion_;
        joined.Add(event.x, event.y);
        if (std::llabs(joined.x) <= kMaxMotion && std::llabs(joined.y) <= kMaxMotion) {
          pending_motion_ = joined;
          return;
        }
      }
      WritePendingMotion();
      HoldMotion(EventKind::kMotion, event);
      return;
    }
    case EventKind::kButton:
      buttons_ = event.down ? buttons_ | (1u << event.code) : buttons_ & ~(1u << event.code);
      WriteNow(event);
      return;
    case EventKind::kFocus: {
      // The reader takes the buttons its own lines hold; the window system
      // may know better (a button pressed while the window was away).
      InputEvent line = event;
      line.held &= (1u << kMouseButtons) - 1;
      WriteNow(line, event.down && line.held != buttons_);
      return;
    }
    default:
      WriteNow(event);
      return;
  }
}

void DemoWriter::Flush(void) {
  if (!file_) return;
  WritePendingMotion();
  if (std::fflush(file_) != 0) write_failed_ = true;
}
