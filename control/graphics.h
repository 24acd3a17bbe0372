#ifndef ZOLT_CONTROL_GRAPHICS_H
#define ZOLT_CONTROL_GRAPHICS_H

#include <cstdint>

// The main graphical loop: sets up the position, the defaults and the
// screen, then turns once per polled event until the user quits. Also the
// settings file "zolt.set": lines of the command language, replayed when
// loaded and written back from the current options when saved.


// Where the settings live, in the current directory.
extern const char* const settings_file_name;   // "zolt.set"

void main_graphics();
// Plays the legal move in slot index of the current move list as the side
// to move's game move: clock charged, move stored in the game record.
void graphics_playmove(int index);

// The settings.
void default_settings();
// Replays "zolt.set"; without the file, asks for the language and writes it.
void load_settings();
// Writes the current options to "zolt.set"; false (with a warning) when it
// cannot be written.
bool save_settings();
// The first-run window that asks for the language and sets it.
void choose_language();

#endif
