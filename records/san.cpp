/*
 * Turns move words into standard notation and text back into move words, both against the current
 * position. Writing spells the move out, then plays it to look for check or mate and takes it
 * back. Reading matches a token against the generated moves, and play_move_token leaves the move
 * on the board only if the mover's king is not left in check. Normalising a token works on its
 * text alone.
 */
#include "records/san.h"
#include <cstdio>

#include <cctype>
#include <cstring>

#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"



static char piece_letter(int code) {
  switch (code) {
    case KNIGHT: return 'N';
    case BISHOP: return 'B';
    case ROOK: return 'R';
    case QUEEN: return 'Q';
    case KING: return 'K';
  }
  return 0;
}

// Whether a generated move leaves the mover's king safe.
static bool legal(uint32_t move) {
  // The flag describes the position after the move, so it is read before undomove.
  if (!playmove(move)) return false;
  bool ok = !stp->moved_into_check;
  undomove();
  return ok;
}

// Whether the side to move has a legal move (the current list is replaced).
static bool any_legal_move() {
  movegen();
  for (int i = stp->first_move; i < stp->last_move; i++)
    if (legal(movelist[i])) return true;
  return false;
}

void sprint_san(char* buffer, uint32_t move) {

  char* p = buffer;
  int from = move_from(move), to = move_to(move);
  int piece = move_piece(move);
  if (is_castling(move)) {
    strcpy(p, file_of(to) == 6 ? "O-O" : "O-O-O");
    p += strlen(p);
  } else {
    // A pawn that changes file has captured even when the move word names no captured man, as e5
    // to d6 en passant.
    bool capture = move_captured(move) != 0 || (piece == PAWN && file_of(from) != file_of(to));
    if (piece == PAWN) {
      if (capture) *p++ = (char)('a' + file_of(from));
    } else {
      *p++ = piece_letter(piece);
      // another piece of the same kind that can reach the square
      bool other = false, same_file = false, same_rank = false;
      // The list may hold pseudo-legal moves, so a pinned twin is passed over and causes no
      // disambiguation.
      for (int i = stp->first_move; i < stp->last_move; i++) {
        uint32_t m = movelist[i];
        if (m == move || move_to(m) != to || move_piece(m) != piece || move_from(m) == from ||
            !legal(m))
          continue;
        other = true;
        if (file_of(move_from(m)) == file_of(from)) same_file = true;
        if (rank_of(move_from(m)) == rank_of(from)) same_rank = true;
      }
      if (other) {
        // The file is preferred: knights on b1 and f3 give "Nbd2". Rooks on a1 and a5 share a
        // file, so the rank decides: "R1a3".
        if (!same_file) {
          *p++ = (char)('a' + file_of(from));
        } else if (!same_rank) {
          *p++ = (char)('1' + rank_of(from));
        } else {
          *p++ = (char)('a' + file_of(from));
          *p++ = (char)('1' + rank_of(from));
        }
      }
    }
    if (capture) *p++ = 'x';
    *p++ = (char)('a' + file_of(to));
    *p++ = (char)('1' + rank_of(to));
    int promoted = promotion_piece(move);
    if (promoted) {
      *p++ = '=';
      *p++ = piece_letter(promoted);
    }
  }
  // check or mate: play the move and look at the reply
  if (playmove(move)) {
    // Check is tested first, so stalemate gets no mark.
    if (stp->in_check) *p++ = any_legal_move() ? '+' : '#';
    undomove();
  }
  *p = 0;
}

void normalise_move_token(char* t) {
  if (t[0] == '0' && t[1] == '-' && t[2] == '0') {
    bool queen_side = t[3] == '-' && t[4] == '0';
    const char* rest = t + (queen_side ? 5 : 3);
    // The rest is copied out first because snprintf must not read from the buffer it writes.
    char tail[16];
    snprintf(tail, sizeof tail, "%s", rest);
    snprintf(t, 24, "%s%s", queen_side ? "O-O-O" : "O-O", tail);
    return;
  }
  size_t n = strlen(t);
  // cut check, mate and comment marks so the promotion letter is last
  size_t end = n;
  while (end > 0 && strchr("+#!?", t[end - 1])) end--;
  if (end < 3) return;
  char last = t[end - 1], before = t[end - 2];
  bool pawn_move = t[0] >= 'a' && t[0] <= 'h';
  if (!pawn_move) return;
  if (before == '=' && strchr("qrbn", last)) {
    t[end - 1] = (char)toupper((unsigned char)last);
  } else if ((before == '8' || before == '1') && strchr("QRBNqrbn", last) && n + 2 <= 24) {
    // Shifts the letter, any marks and the terminating zero: "e8q+" has n 4 and end 3, so 3 bytes
    // move and "e8=Q+" results.
    memmove(t + end, t + end - 1, n - end + 2);
    t[end - 1] = '=';
    t[end] = (char)toupper((unsigned char)last);
  }
}

uint32_t parse_game_move(const char* token) {
  int index;
  movegen();
  if (ascii2move_count(token, index) == 1) return movelist[index];
  legal_movegen();
  int n = ascii2move_count(token, index);
  if (n == 0) return 0;
  // A bare "e8" matches one move for each promotion piece, hence the count above 1.
  if (n > 1 && promotion_piece(movelist[index]) != 0 && !strchr(token, '=')) {
    // a promotion without its piece letter: a queen, as other readers take it
    char queen[32];
    snprintf(queen, sizeof queen, "%s=Q", token);
    int q;
    if (ascii2move_count(queen, q) == 1) return movelist[q];
  }
  if (n > 1) ascii2move(token, index);
  return movelist[index];
}

uint32_t play_move_token(const char* token) {
  uint32_t move = parse_game_move(token);
  if (move == 0 || !playmove(move)) return 0;
  // A single pseudo-legal match is returned without a legality test, so king safety is checked
  // here.
  if (stp->moved_into_check) {
    undomove();
    return 0;
  }
  return move;
}
