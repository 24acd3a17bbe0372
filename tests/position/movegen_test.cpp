/*
 * Checks the move generators and the attack records of the pieces on small positions. set_fen()
 * loads a position, a generator fills movelist from stp->first_move up to stp->last_move, and
 * move_texts() turns that range into text. Many checks compare the order as well as the content,
 * so reordering a generator breaks them even when the same moves come out. A second generator call
 * at the same ply replaces the list, so texts must be taken before it.
 */
#include "tests/position/helpers.h"

#include "position/bitboard.h"

using Moves = std::vector<std::string>;

TEST(Movegen, InitialPositionInListedOrder) {
    set_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    movegen();
    // Knight moves come first, by target file; then the pawns from a to h, each single step before
    // its double step, 4 + 16 = 20 moves.
    Moves expected = {"Nb1-a3", "Nb1-c3", "Ng1-f3", "Ng1-h3"};
    for (char f = 'a'; f <= 'h'; f++) {
        expected.push_back(std::string(1, f) + "2-" + f + "3");
        expected.push_back(std::string(1, f) + "2-" + f + "4");
    }
    EXPECT_EQ(move_texts(), expected);
    // Nothing can be captured or promoted here, so the count drops from 20 to 0, which also shows
    // that the list is restarted and not extended.
    q_movegen();
    EXPECT_EQ(stp->last_move - stp->first_move, 0);
}

TEST(Movegen, TwelvePromotionsInOrder) {
    set_fen("n1n4k/1P6/8/8/8/8/8/K7 w - - 0 1");
    movegen();
    Moves all = move_texts();
    // Pawn moves end the list, so its last twelve entries are the three targets b8, a8 and c8 with
    // four pieces each.
    Moves pawn(all.end() - 12, all.end());
    Moves expected = {"b7-b8=N",  "b7-b8=B",  "b7-b8=R",  "b7-b8=Q",  "b7xa8=N", "b7xa8=B",
                      "b7xa8=R", "b7xa8=Q", "b7xc8=N", "b7xc8=B", "b7xc8=R", "b7xc8=Q"};
    EXPECT_EQ(pawn, expected);
    // The quiescence generator keeps exactly these twelve.
    q_movegen();
    EXPECT_EQ(move_texts(), expected);
}

TEST(Movegen, BlackPawnCapturesTowardsTheAFileFirst) {
    set_fen("7k/8/8/8/8/8/1p6/N1N4K b - - 0 1");
    q_movegen();
    Moves m = move_texts();
    ASSERT_EQ(m.size(), 12u);
    // Entries 0 to 3 are the promotions on b1; the captures on a1 follow at 4 and those on c1 at
    // 8.
    EXPECT_EQ(m[4], "b2xa1=N");
    EXPECT_EQ(m[8], "b2xc1=N");
}

TEST(Movegen, TwoEnPassantMovesInBothFenForms) {
    for (const char* fen : {"4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 2", "4k3/8/8/2PpP3/8/8/8/4K3 w - d5 0 2"}) {
        set_fen(fen);
        EXPECT_EQ(stp->ep_sq, sq("d5")) << fen;
        movegen();
        Moves m = move_texts();
        ASSERT_GE(m.size(), 2u);
        EXPECT_EQ(m[m.size() - 2], "c5-d6");
        EXPECT_EQ(m[m.size() - 1], "e5-d6");
        // The target d6 is empty, so the move word carries no captured man and prints with a dash;
        // playmove() has to find the pawn on d5 by itself.
        EXPECT_EQ(move_captured(movelist[stp->last_move - 1]), 0);
        // Playing it removes the d5 pawn and keeps every invariant.
        ASSERT_TRUE(playmove(movelist[stp->last_move - 1]));
        EXPECT_EQ(board[sq("d5")], 0);
        EXPECT_TRUE(position_is_ok());
        undomove();
        EXPECT_EQ(board[sq("d5")], PAWN);
        EXPECT_TRUE(position_is_ok());
    }
}

TEST(Movegen, EnPassantFieldWithoutAPawnIsDropped) {
    // No black pawn stands on d5, so there is nothing to take and the field must not survive
    // reading.
    set_fen("4k3/8/8/2P1P3/8/8/8/4K3 w - d6 0 2");
    EXPECT_EQ(stp->ep_sq, NO_SQUARE);
}

// Generates the list afresh on each call and looks for the exact move word. It uses movegen(), not
// legal_movegen(), so castling out of or through check must already be left out there.
static bool has_castling(uint32_t word) {
    movegen();
    for (int i = stp->first_move; i < stp->last_move; i++)
        if (movelist[i] == word) return true;
    return false;
}

// Several cases use pawns because stp->attacked does not include pawn attacks; castling needs its
// own test for them.
TEST(Movegen, CastlingAndAttackedSquares) {
    struct Case {
        const char* fen;
        bool queen_side, king_side;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, true},
        {"r3k2r/8/8/8/8/8/3p4/R3K2R w KQkq - 0 1", false, false},   // pawn gives check
        {"r3k2r/8/8/8/8/8/6p1/R3K2R w KQkq - 0 1", true, false},    // pawn attacks f1
        {"r3k2r/8/8/8/8/8/p7/R3K2R w KQkq - 0 1", true, true},      // b1 may be attacked
        {"r3k2r/8/8/8/8/8/2p5/R3K2R w KQkq - 0 1", false, true},    // pawn attacks d1
        {"r3k2r/8/8/8/8/8/8/RN2K1NR w KQkq - 0 1", false, false},   // blocked
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", false, false},        // no rights
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kk - 0 1", false, true},
        {"r3k2r/8/8/8/8/5r2/8/R3K2R w KQkq - 0 1", true, false},    // rook attacks f1
    };
    for (const Case& c : cases) {
        set_fen(c.fen);
        EXPECT_EQ(has_castling(WHITE_CASTLE_QUEEN), c.queen_side) << c.fen;
        EXPECT_EQ(has_castling(WHITE_CASTLE_KING), c.king_side) << c.fen;
    }
    // Black, with White pawns attacking from below.
    set_fen("r3k2r/3P4/8/8/8/8/8/R3K2R b KQkq - 0 1");
    // The d7 pawn attacks e8 and so gives check, which rules out both sides. The g7 pawn below
    // attacks f8 and h8, which stops the king side alone.
    EXPECT_FALSE(has_castling(BLACK_CASTLE_QUEEN));
    EXPECT_FALSE(has_castling(BLACK_CASTLE_KING));
    set_fen("r3k2r/6P1/8/8/8/8/8/R3K2R b KQkq - 0 1");
    EXPECT_TRUE(has_castling(BLACK_CASTLE_QUEEN));
    EXPECT_FALSE(has_castling(BLACK_CASTLE_KING));
}

TEST(Movegen, LegalMovesInCheckMateAndStalemate) {
    // in check: every remaining move ends the check
    set_fen("4k3/8/8/8/8/8/4r3/R3K3 w Q - 0 1");
    legal_movegen();
    EXPECT_EQ(stp->last_move - stp->first_move, 3);   // Kxe2, Kd1, Kf1
    // Each move must be taken back before the next, since the indexes belong to this ply's list.
    for (int i = stp->first_move; i < stp->last_move; i++) {
        ASSERT_TRUE(playmove(movelist[i]));
        EXPECT_FALSE(stp->moved_into_check);
        undomove();
    }
    // fool's mate
    set_fen("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
    // The queen on h4 reaches e1 through g3 and f2. An empty legal list means mate when in_check
    // is set and stalemate when it is not.
    EXPECT_TRUE(stp->in_check);
    legal_movegen();
    EXPECT_EQ(stp->last_move - stp->first_move, 0);
    // stalemate
    set_fen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
    EXPECT_FALSE(stp->in_check);
    legal_movegen();
    EXPECT_EQ(stp->last_move - stp->first_move, 0);
    in_check_movegen();
    EXPECT_EQ(stp->last_move - stp->first_move, 0);
}

TEST(AttackRecords, InitialPieces) {
    set_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    // piece_offset turns a square into the man's index within its side's piece list.
    Piece_Bitboards* rook = stp->piece_begin[WHITE][piece_offset[sq("a1")]].bb;
    Bitboard expected = {0};
    EXPECT_EQ(rook->moves.bits, 0u);
    EXPECT_EQ(rook->captures.bits, 0u);
    bb_set(expected, sq("a2"));
    bb_set(expected, sq("b1"));
    EXPECT_EQ(rook->defends.bits, expected.bits);
    Piece_Bitboards* knight = stp->piece_begin[WHITE][piece_offset[sq("g1")]].bb;
    expected.bits = 0;
    bb_set(expected, sq("f3"));
    bb_set(expected, sq("h3"));
    EXPECT_EQ(knight->moves.bits, expected.bits);
    expected.bits = 0;
    bb_set(expected, sq("e2"));
    EXPECT_EQ(knight->defends.bits, expected.bits);
    // Control adds up square weights and counts defended squares too: h3 gives 1, f3 on the ring
    // 3, and e2, held by an own pawn, 1.
    EXPECT_EQ(stp->piece_begin[WHITE][piece_offset[sq("g1")]].control, 1 + 3 + 1);
}

TEST(AttackRecords, SlidersOnAnEmptyBoard) {
    set_fen("k7/8/8/8/3Q4/8/8/7K w - - 0 1");
    const Piece_List& q = stp->piece_begin[WHITE][piece_offset[sq("d4")]];
    // From d4 a queen has 14 rook-like and 13 bishop-like targets. The control sum below covers
    // the same 27 squares: 15 + 24 + 16 = 55.
    EXPECT_EQ(__builtin_popcountll(q.bb->moves.bits), 27);
    EXPECT_EQ(q.bb->captures.bits, 0u);
    EXPECT_LE(q.control, 255);
    // three centre squares, eight on the ring c3-f3-f6-c6, sixteen others
    EXPECT_EQ(q.control, 3 * 5 + 8 * 3 + 16 * 1);

    set_fen("k7/8/8/8/8/8/8/K6B w - - 0 1");
    const Piece_List& b = stp->piece_begin[WHITE][piece_offset[sq("h1")]];
    EXPECT_EQ(__builtin_popcountll(b.bb->moves.bits), 6);   // g2..b7; a8 holds the king
    EXPECT_TRUE(bb_test(b.bb->captures, sq("a8")));
    set_fen("7B/8/8/8/8/8/8/k6K w - - 0 1");
    const Piece_List& b8 = stp->piece_begin[WHITE][piece_offset[sq("h8")]];
    // With only the far corner occupied, moves and captures together fill the whole diagonal, g7
    // to a1. The master set includes the edge square, hence 7 and not 6.
    EXPECT_EQ(b8.bb->all.bits, bishop_master[sq("h8")].bits);
    EXPECT_TRUE(bb_test(b8.bb->captures, sq("a1")));
    EXPECT_EQ(__builtin_popcountll(bishop_master[sq("h8")].bits), 7);
}

TEST(Movegen, PieceMovesByTargetSquareThenListOrder) {
    // Piece list: king, then the men in board-field order (d2 before a1).
    // Targets come file by file, rank 1 up; the king first for a shared target.
    set_fen("4k3/8/8/8/8/1b6/3N4/R3K3 w - - 0 1");
    movegen();
    // Ke1-d1 is listed although the bishop on b3 attacks d1 through c2: movegen() does not filter
    // out moves into check.
    Moves expected = {"Ra1-a2", "Ra1-a3", "Ra1-a4", "Ra1-a5", "Ra1-a6", "Ra1-a7", "Ra1-a8",
                      "Nd2-b1", "Ra1-b1", "Nd2xb3", "Ra1-c1", "Nd2-c4", "Ke1-d1", "Ra1-d1",
                      "Ke1-e2", "Nd2-e4", "Ke1-f1", "Nd2-f1", "Ke1-f2", "Nd2-f3"};
    EXPECT_EQ(move_texts(), expected);
    q_movegen();
    EXPECT_EQ(move_texts(), Moves{"Nd2xb3"});
}
