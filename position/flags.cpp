/*
 * Defines the switches and the state that the program's layers share, with their start values.
 * There is no logic here: modules read and set the variables directly. The initial values are
 * constants, so they are in place before any code runs, and other modules may use them during
 * their own start-up.
 */
#include "position/flags.h"

bool use_auto            = false;
bool use_trans           = false;
bool use_pawn_hash       = false;
bool use_null            = false;
bool use_extensions      = true;
bool use_recap           = false;
bool use_double          = false;
bool use_ponder          = false;
bool use_brain           = false;
bool use_clock           = false;
bool use_book            = false;
bool use_eco             = false;
bool use_tablebase       = false;
bool use_bell            = false;
bool use_revert          = false;
bool use_accent_computer = false;
bool use_accent_from     = false;
bool use_accent_to       = false;
bool use_animation       = false;
bool use_smart           = false;
bool use_drag            = false;
bool use_figurines       = false;
bool use_click_menu      = false;
bool use_online_help     = false;
bool use_resign          = false;
bool use_large           = false;
bool use_selective       = false;

// Has no initialiser, but static storage starts at zero, so all ten are off.
bool debug[10];

Run_Mode run_mode = MODE_GRAPHICS;

bool quit         = false;
bool silent       = false;
bool intro        = true;
int  resign_score = -10;
int  language     = 0;

bool new_pos        = false;
bool calc_new_moves = false;
bool wake_up        = false;
bool new_time       = false;
