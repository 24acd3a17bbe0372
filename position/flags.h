#ifndef ZOLT_POSITION_FLAGS_H
#define ZOLT_POSITION_FLAGS_H

// The option flags: the program's switches, all off at start except
// use_extensions. Data only, so that every module from the engine up may
// read them. The command language, the menus and the settings file set them
// (the option table of dialogs/options.h names each once); the modules below
// only read them.

extern bool use_auto;            // the computer plays automatically
extern bool use_trans;           // mark the root in, and report, the transposition table
extern bool use_pawn_hash;       // the evaluation caches pawn terms in the pawn hash
extern bool use_null;            // null-move pruning
extern bool use_extensions;      // the search extends checks, recaptures and pawns to the seventh (starts set)
extern bool use_recap;           // recapture extension
extern bool use_double;          // double-move mode
extern bool use_ponder;          // think on the opponent's time after "play"
extern bool use_brain;           // "brain" option (stored only)
extern bool use_clock;           // the game is played on a clock
extern bool use_book;            // consult the opening book
extern bool use_eco;             // classify the opening
extern bool use_tablebase;       // probe endgame tablebases
extern bool use_bell;            // beeps sound only when set
extern bool use_revert;          // board drawn from Black's side
extern bool use_accent_computer; // accent the computer's last move
extern bool use_accent_from;     // accent the from-square while entering a move
extern bool use_accent_to;       // accent the possible to-squares while entering a move
extern bool use_animation;       // animate the computer's moves
extern bool use_smart;           // a click on a square with one legal move plays it
extern bool use_drag;            // pieces may be dragged
extern bool use_figurines;       // figurine panels beside the board
extern bool use_click_menu;      // menus open on a click instead of on hover
extern bool use_online_help;     // one-line help under the pointer
extern bool use_resign;          // the computer may resign
extern bool use_large;           // the large-board view
extern bool use_selective;       // the selective search (search/selective.h) instead of the full-width one

extern bool debug[10];           // developer debug switches, "set debug N on"

// The state of the program that the layers share, also data only.

// The program's modes, chosen on the command line.
enum Run_Mode { MODE_GRAPHICS, MODE_CONSOLE, MODE_UCI, MODE_BENCH };
extern Run_Mode run_mode;

extern bool quit;                // the user asked to leave; the main loop ends on it
extern bool silent;              // suppresses the text print of the board
extern bool intro;               // start-up still in progress; cleared when the main loop starts
extern int  resign_score;        // the computer resigns below this many pawns (starts at -10)

const int LANGUAGES = 2;
extern int  language;            // of the screen texts and the move notation: 0 English, 1 Dutch

// Main-loop flags, set by many modules and acted on by the main loop.
extern bool new_pos;             // the board must be redrawn
extern bool calc_new_moves;      // the legal moves must be regenerated
extern bool wake_up;             // the computer has just moved: beep once
extern bool new_time;            // the clocks must be redrawn in full

#endif
