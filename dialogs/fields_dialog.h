#ifndef ZOLT_DIALOGS_FIELDS_DIALOG_H
#define ZOLT_DIALOGS_FIELDS_DIALOG_H

class PGN;

// The dialog that edits the nine header fields of a game record: a window of
// 29 columns and 9 rows, the field names at column 0 and an entry of 20
// characters for each at column 9. Up and Down choose the entry (a left
// click too), Enter ends, F1 shows the help line; other keys edit. The
// record's fields get the entries' texts when it ends. The screen must be
// open.
void show_fields(PGN& game);

// The dialog on the game on the board, then its fields in the fields window:
// the menu item "Edit PGN fields" and a double click on the fields window.
void edit_our_fields();

#endif
