#include "shell/sound_events.h"

#include <cmath>
#include <vector>

#include "audio/cue.h"
#include "render/view.h"
#include "shell/3dstart.h"
#include "records/camera.h"
#include "shell/sound_output.h"
#include "shell/winstuff.h"
#include "world/ball.h"
#include "world/bricks.h"

namespace {

struct Records {
  long score;
  float x, y, z, dx, dy, dz;
  int pause;
  int gone[146];
};
Records g_before;
long g_frameMs = 0;  // the clock's reading that this frame's step was made for
bool g_firstFrame = true;
std::vector<audio::Cue> g_cues;

const float kStartX = 0, kStartY = 0, kStartZ = -40;  // where every serve starts

bool TurnedRound(float before, float after) {
  return (before < 0 && after > 0) || (before > 0 && after < 0);
}

// Where a point of the world is heard: across the screen as the camera
// shows it, and louder the nearer it is.
void Place(audio::Cue& cue, float x, float y, float z) {
  GrVertex v = {};
  v.x = x;
  v.y = y;
  v.z = z;
  TransformToView(&v);
  float across = v.x > 0 ? 1.0f : -1.0f;  // beside or behind the eye: that side
  if (v.z > 1.0f) across = v.x * Camera.zoom / v.z / wHWidth;
  cue.pan = across < -1 ? -1 : across > 1 ? 1 : across;
  const float distance = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  const float kHalfAt = 400;  // units from the eye at which a sound is half as loud
  cue.loudness = kHalfAt / (kHalfAt + distance);
}

void Add(audio::Sound sound, float x, float y, float z, int note = 0) {
  audio::Cue cue;
  cue.sound = sound;
  cue.note = note;
  Place(cue, x, y, z);
  g_cues.push_back(cue);
}

// The brick's note: higher up the field is higher up the scale, its depth
// a step more. The field's lowest row stands at y = -40, a row every 16.
int NoteOf(const brick_t& b) {
  const int row = static_cast<int>(std::floor((b.y + 40) / 16));
  const int layer = static_cast<int>(std::floor(b.z / 16));
  return 2 * row + layer / 2;
}

}  // namespace

void NoteRecordsBeforeStep(void) {
  g_frameMs = g_firstFrame ? startime : endtime;
  g_firstFrame = false;
  g_before.score = Score;
  g_before.x = Ball.eye.x;
  g_before.y = Ball.eye.y;
  g_before.z = Ball.eye.z;
  g_before.dx = Ball.dx;
  g_before.dy = Ball.dy;
  g_before.dz = Ball.dz;
  g_before.pause = Pause;
  for (int i = 0; i < Paddle; i++) g_before.gone[i] = Bricks[i].gone;
}

void TakeContactSounds(void) {
  bool cleared = false;
  for (int i = 0; i < Paddle; i++) {
    if (g_before.gone[i] != 0 || Bricks[i].gone == 0) continue;
    cleared = true;
    Add(audio::Sound::kBrick, Bricks[i].x, Bricks[i].y, Bricks[i].z, NoteOf(Bricks[i]));
  }
  // Only the serve of a lost ball takes from the score here.
  const bool lost = Score < g_before.score;
  if (lost) {
    Add(audio::Sound::kLostBall, g_before.x, g_before.y, g_before.z);
    Add(audio::Sound::kServe, kStartX, kStartY, kStartZ);
  } else if (!cleared) {
    // The wall behind the paddle loses the ball: only the paddle sends it
    // back towards the bricks without clearing one.
    if (g_before.dz < 0 && Ball.dz > 0) {
      Add(audio::Sound::kPaddle, Ball.eye.x, Ball.eye.y, Ball.eye.z);
    } else if (TurnedRound(g_before.dx, Ball.dx) || TurnedRound(g_before.dy, Ball.dy) ||
               TurnedRound(g_before.dz, Ball.dz)) {
      Add(audio::Sound::kWall, Ball.eye.x, Ball.eye.y, Ball.eye.z);
    }
  }
  // The frame's end answers the S key (the player's, or the contacts' when
  // the field is cleared) with a new field and a serve.
  if (keys['S']) Add(audio::Sound::kServe, kStartX, kStartY, kStartZ);
}

void TakeFrameEndSounds(void) {
  if (Pause != g_before.pause) {
    audio::Cue cue;
    cue.sound = Pause ? audio::Sound::kPause : audio::Sound::kResume;
    g_cues.push_back(cue);
  }
  PlayFrameSounds(g_cues, g_frameMs, endtime);
  g_cues.clear();
}
