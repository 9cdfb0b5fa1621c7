/*
 * Compares two readings of the window's placement and hands the settings writer just the entries
 * that differ, so a setting the player left alone is not rewritten.
 */
#include "shell/save_settings.h"

#include <cstdio>
#include <string>

#include "events/tape.h"
#include "host/host.h"
#include "settings/write_whole.h"
#include "shell/options.h"

void SaveChangedSettings(void) {
  std::string path;
  // A replay and a headless run change nothing the player chose.
  if (!SettingsFileToWrite(path) || g_platformConfig.headless || InputTape().Replaying()) return;
  const WindowPlacement shown = WindowPlacementShown(), now = WindowPlacementNow();
  // Without both readings a difference would mean nothing, so nothing is saved.
  if (!shown.known || !now.known) return;
  settings::Changes changes;
  if (now.full_screen != shown.full_screen) {
    changes.push_back({"full_screen", settings::FlagText(now.full_screen)});
  }
  // Width and height share one entry, so a change in either writes both.
  if (now.width != shown.width || now.height != shown.height) {
    changes.push_back({"window_size", settings::SizeText(now.width, now.height)});
  }
  if (now.x != shown.x || now.y != shown.y) {
    changes.push_back({"window_place", settings::PlaceText(now.x, now.y)});
  }
  if (changes.empty()) return;
  std::string error;
  if (!settings::SaveChanges(path, changes, error)) {
    std::fprintf(stderr, "quibbletronix: the settings were not saved: %s\n", error.c_str());
  }
}
