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
// first and count choose a range of those games (0 the first game; count
// -1: to the last), so that parts of a large collection can be annotated
// by several runs at once and their outputs put together in order
// (merge_annotations). Each game is searched from empty tables, so that a
// game's annotation is the same whichever games were annotated before it.
//
// False (with a message) when the file cannot be written. The position on
// the board is kept.
bool annotate(const char* file, int seconds, int first = 0, int count = -1);

// Puts the outputs of annotation runs together into out, in the order of the
// number at the end of each name (the first game of its range, as the runs
// over a collection name them: part.0, part.100, part.200 ...; names
// without a number keep the order given). A name may be a pattern with "*"
// and "?". When every name ends in a number, each part must begin where the
// one before ends (its number plus the games it holds): a missing or
// unfinished part is told and nothing is written. False with a message then,
// or when a part cannot be read or out cannot be written.
bool merge_annotations(const char* out, const char* const* names, int count);

#endif
