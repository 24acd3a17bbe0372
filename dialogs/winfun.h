#ifndef ZOLT_DIALOGS_WINFUN_H
#define ZOLT_DIALOGS_WINFUN_H

// The two modal pickers: the file selector walks the directories from the
// current one and returns a chosen or typed file name; the game selector
// lists the games of the open PGN file, one line each, and returns the
// chosen game. Both run their own event loop and restore the screen.

// Longest path the file selector builds, directory and name together: what
// Linux allows (a name of 255 characters fits in any directory of the walk).
const int FILESELECT_PATH_LENGTH = 4095;

// The file selector for files ending in "." + ext ("pgn", "htb", "rbm",
// "out"). Returns the directory path and the chosen name (".\game.pgn"), or
// the path alone when the entry was empty; a typed name is returned as
// typed. The text is allocated with malloc and belongs to the caller, who
// releases it with free(). Null when the user cancels or input ends.
char* fileselect(const char* ext);

// The game selector: the 0-based index into pgn_game of the chosen game. It
// opens with the file's current game highlighted and cannot be cancelled;
// when input ends it returns the highlighted game, and with no PGN file open
// it returns 0 without opening.
int   pgn_select();

// The game list line of game i: the nine fields at their columns, each cut
// to its width (blanks for a game that does not exist); buffer of at least
// 61 characters.
void  sprint_game_line(char* buffer, int i);

// The file selector in the form the annotation dialog's " Select " buttons
// call: the chosen name in name (of size characters); false when nothing was
// chosen or the name does not fit.
bool  fileselect_into(const char* ext, char* name, int size);

// Makes the annotation dialog's buttons use the file selector.
void  init_winfun();

#endif
