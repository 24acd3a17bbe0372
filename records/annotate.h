#ifndef ZOLT_RECORDS_ANNOTATE_H
#define ZOLT_RECORDS_ANNOTATE_H

// Runs the engine over every move of the games in memory (the first
// pgn_game_nr of pgn_game) with the given seconds per move and writes, for
// each move, the engine's assessment of the position before it.
//
// The text form has one line per move and an empty line after each game:
// the move number and the game's move padded to 16 characters, the engine's
// score from White's side, "(depth)" and the engine's line. When the file
// name ends in ".pgn" the games are written as PGN instead: their tags and
// an "Annotator" tag, each move followed by a comment with the score from
// White's side and the depth, and the engine's line as a variation where its
// choice differs from the game's move.
//
// False (with a message) when the file cannot be written. The position on
// the board is kept.
bool annotate(const char* file, int seconds);

#endif
