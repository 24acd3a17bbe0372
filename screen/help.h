#ifndef ZOLT_SCREEN_HELP_H
#define ZOLT_SCREEN_HELP_H

// Text windows: a shadowed window centred on the screen, sized to its text,
// with the title in its top margin; modal, and the screen is exactly as
// before once it closes. A text is a title and a null-terminated list of
// lines. Also the one-line online help in the menu band.

extern int current_online_help;   // help line on screen, -1 none

// Names and time of the annotation dialog, kept from one opening to the next.
const int ANNOTATE_NAME_SIZE = 256;
extern char annotate_input_file[ANNOTATE_NAME_SIZE];    // "game.pgn" at first
extern char annotate_output_file[ANNOTATE_NAME_SIZE];   // "game.out" at first
extern int  annotate_seconds;                           // seconds per move of the last Ok

// The file selector of the annotation dialog's " Select " buttons: given the
// extension ("pgn" or "out"), it writes the chosen name and returns true, or
// returns false when nothing was chosen. Null: the buttons choose nothing.
extern bool (*annotate_select_file)(const char* extension, char* name, int size);

// Shows the text until a left click or a key.
void text_window(const char* title, const char* const* lines);
// The same with every line centred.
void text_window_center(const char* title, const char* const* lines);
// The text window of two groups of the texts table in the current language:
// the first line of title_group as the title, the lines of lines_group.
void text_window_group(int title_group, int lines_group, bool centred = false);
// The text with the buttons " English " and " Nederlands "; closes when one
// is pressed and returns 0 (English) or 1 (Dutch); -1 when input ended first.
int  text_window_button(const char* title, const char* const* lines);
// The annotation dialog: input and output file, seconds per move. True when
// left with "   Ok   " (the names and seconds above then hold the choice),
// false when cancelled.
bool text_window_button_annotate(const char* title, const char* const* lines);

// The error window of a file that could not be written: the message, the
// file's name, the reason (from the errno value; 0 for none known) and, when
// kept is set, that the file is left as it was.
void text_window_unwritten(const char* name, int error_number, bool kept = true);

// Help line of an area of the main screen: 0 board, 1 book window, 2 move
// list, 3 PGN tags, -1 none. Draws only when use_online_help is set and the
// area differs from the one shown.
void show_online_help(int area);

#endif
