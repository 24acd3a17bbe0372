// Static exchange evaluation on the 0x88 board.
#ifndef ZOLT_POSITION_SEE_H
#define ZOLT_POSITION_SEE_H

#include <cstdint>

// Value of a king in an exchange: no exchange can gain it back, so a side
// never lets its king take a man that is still defended.
constexpr int SEE_KING_VALUE = 100000;

// What the side to move gains in material (thousandths of a pawn, the
// evaluation's piece values) when it plays `move` and both sides then go on
// taking on the move's to-square, each with its cheapest man and each free to
// stop when going on would lose. Men behind a capturer on the same line join
// in as the line opens. Pins and checks are not looked at. A promotion gains
// the new piece less the pawn; en passant takes a pawn.
int see(uint32_t move);

#endif
