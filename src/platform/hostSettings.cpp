/*
 * Holds the current HostSettings and two hooks. changeHostSettings, the game's path, also pushes
 * the screenshot scale and calls the applier; hostChangedSettings, the backend's path, calls only
 * the listener. Each hook receives the previous settings and runs only when something actually
 * changed.
 */
#include "platform/hostSettings.h"

#include "platform/screenshot.h"

namespace platform {

namespace {
HostSettings current;
SettingsHook applier = nullptr, listener = nullptr;
}  // namespace

const HostSettings& hostSettings() { return current; }

void changeHostSettings(const HostSettings& settings) {
  const HostSettings before = current;
  current = settings;
  setScreenshotScale(current.screenshotScale);
  if (applier && !(before == current)) applier(before);
}

void hostChangedSettings(const HostSettings& settings) {
  const HostSettings before = current;
  current = settings;
  if (listener && !(before == current)) listener(before);
}

void setSettingsApplier(SettingsHook apply) { applier = apply; }
void setSettingsListener(SettingsHook hook) { listener = hook; }

void resetHostSettings() {
  current = HostSettings{};
  applier = listener = nullptr;
}

}  // namespace platform
