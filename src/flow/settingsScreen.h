// The settings screen, in the look of the game's dialogs: the speaker's
// volume (with a test tone) and softening, full screen, how the picture
// fills the window, the controllers, the game's sounds, and a second page
// with the keys of play. Mouse and keys both; each change is in effect at
// once and kept in the settings file. Opened by O in the main menu and F11
// in play; the screen is put back as it was when it closes.
#pragma once

// In play, with the game's keyboard handler stepped aside (as for any dialog).
void showSettings();
