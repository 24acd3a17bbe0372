#include <cstring>
#include <random>

#include "platform/rand.h"
#include "tests/position/helpers.h"

namespace {

// Everything unmaking must restore, taken at one moment.
struct Snapshot {
    uint8_t board_[128], piece_offset_[128], pawn_offset_[128];
    uint8_t side_;
    int ply_;
    Stack record;
    std::vector<uint8_t> lists;

    static Snapshot take() {
        Snapshot s;
        std::memcpy(s.board_, board, 128);
        std::memcpy(s.piece_offset_, piece_offset, 128);
        std::memcpy(s.pawn_offset_, pawn_offset, 128);
        s.side_ = side;
        s.ply_ = ply;
        std::memcpy(static_cast<void*>(&s.record), stp, sizeof(Stack));
        for (int c = 0; c < 2; c++) {
            const uint8_t* b = reinterpret_cast<const uint8_t*>(stp->piece_begin[c]);
            const uint8_t* e = reinterpret_cast<const uint8_t*>(stp->piece_end[c]);
            s.lists.insert(s.lists.end(), b, e);
            s.lists.insert(s.lists.end(), stp->pawn_begin[c], stp->pawn_end[c]);
        }
        return s;
    }
    void expect_equal(const Snapshot& o, const char* what) const {
        EXPECT_EQ(std::memcmp(board_, o.board_, 128), 0) << what;
        // each index array is meaningful on the squares of its own men only
        for (int sq = 0; sq < 128; sq++) {
            if (board_[sq] == PAWN) {
                EXPECT_EQ(pawn_offset_[sq], o.pawn_offset_[sq]) << what << " " << sq;
            } else if (board_[sq] != 0) {
                EXPECT_EQ(piece_offset_[sq], o.piece_offset_[sq]) << what << " " << sq;
            }
        }
        EXPECT_EQ(side_, o.side_) << what;
        EXPECT_EQ(ply_, o.ply_) << what;
        EXPECT_EQ(std::memcmp(&record, &o.record, STACK_HEAD_SIZE), 0) << what;
        EXPECT_EQ(lists, o.lists) << what;
    }
};

const char* positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "n1n4k/1P6/8/8/8/8/6p1/K6N b - - 0 1",
    "4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 2",
};

}  // namespace

TEST(MakeMove, EveryMoveRestoresThePosition) {
    for (const char* fen : positions) {
        set_fen(fen);
        movegen();
        Snapshot before = Snapshot::take();
        for (int i = stp->first_move; i < stp->last_move; i++) {
            ASSERT_TRUE(playmove(movelist[i]));
            EXPECT_TRUE(position_is_ok()) << fen << " move " << i;
            undomove();
            before.expect_equal(Snapshot::take(), fen);
        }
        ASSERT_TRUE(play_nullmove());
        back_nullmove();
        before.expect_equal(Snapshot::take(), fen);
    }
}

TEST(MakeMove, RandomPlayoutsKeepEveryInvariant) {
    std::mt19937 rng(12345);
    for (const char* fen : positions) {
        for (int game = 0; game < 20; game++) {
            set_fen(fen);
            Snapshot root = Snapshot::take();
            int made = 0;
            for (int i = 0; i < 200; i++) {
                if (rng() % 8 == 0 && !stp->in_check) {
                    ASSERT_TRUE(play_nullmove());
                    made++;
                    ASSERT_TRUE(position_is_ok()) << fen;
                    continue;
                }
                legal_movegen();
                int n = stp->last_move - stp->first_move;
                if (n == 0) break;
                ASSERT_TRUE(playmove(movelist[stp->first_move + rng() % n]));
                made++;
                ASSERT_TRUE(position_is_ok()) << fen;
            }
            while (made--) {
                if (stack[ply - 1].move_played == NULL_MOVE) back_nullmove();
                else undomove();
                ASSERT_TRUE(position_is_ok()) << fen;
            }
            root.expect_equal(Snapshot::take(), fen);
        }
    }
}

TEST(MakeMove, EnPassantKeys) {
    set_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    uint32_t start[2] = {stp->pos_key[0], stp->pos_key[1]};
    play("e4");
    EXPECT_EQ(stp->ep_sq, sq("e4"));
    uint32_t expect0 = start[0] ^ square_piece_key[sq("e2")][5][0] ^ square_piece_key[sq("e4")][5][0] ^
                       square_ep_key[sq("e4")][0] ^ black_key[0];
    EXPECT_EQ(stp->pos_key[0], expect0);
    uint32_t after_e4 = stp->pos_key[0];
    play("e5");
    EXPECT_EQ(stp->ep_sq, sq("e5"));
    uint32_t expect1 = after_e4 ^ square_piece_key[sq("e7")][11][0] ^ square_piece_key[sq("e5")][11][0] ^
                       square_ep_key[sq("e4")][0] ^ square_ep_key[sq("e5")][0] ^ black_key[0];
    EXPECT_EQ(stp->pos_key[0], expect1);
    EXPECT_TRUE(position_is_ok());
}

TEST(MakeMove, KeyTablesAreTheSameInEveryRun) {
    engine_tables();
    // Drawn from the fixed sequence: a changed generator or drawing order
    // changes every book and ECO file.
    uint32_t first = square_piece_key[0][0][0];
    init_playmove();
    EXPECT_EQ(square_piece_key[0][0][0], first);
    EXPECT_NE(square_piece_key[0][0][0], square_piece_key[0][0][1]);
    EXPECT_NE(black_key[0], 0u);
}

TEST(MakeMove, KeyTablesFollowTheDrawingOrder) {
    engine_tables();
    // The restarting call's value is no key bit. Then square by square (a1,
    // b1, ... h8): the twelve man keys, then the en-passant key, each word
    // from 32 draws, most significant bit first; the side key last.
    int32_t seed = -1;
    ran1(&seed);
    auto word = [&seed]() {
        uint32_t w = 0;
        for (int i = 0; i < 32; i++) w = 2 * w + (ran1(&seed) < 0.5f ? 1u : 0u);
        return w;
    };
    int differences = 0;
    for (int rank = 0; rank < 8; rank++)
        for (int file = 0; file < 8; file++) {
            int s = 16 * rank + file;
            for (int slot = 0; slot < 12; slot++)
                for (int w = 0; w < 2; w++) differences += square_piece_key[s][slot][w] != word();
            for (int w = 0; w < 2; w++) differences += square_ep_key[s][w] != word();
        }
    for (int w = 0; w < 2; w++) differences += black_key[w] != word();
    EXPECT_EQ(differences, 0);
}

TEST(MakeMove, KeysOfTheInitialPositionAndAfterE4) {
    // Worked out by hand from the generator and the drawing order, outside
    // the program: every book and ECO file holds keys made this way.
    auto hex = [] {
        char text[17];
        snprintf(text, sizeof text, "%08x%08x", stp->pos_key[0], stp->pos_key[1]);
        return std::string(text);
    };
    set_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(hex(), "bbced885fb26b262");
    play("e2e4");
    EXPECT_EQ(hex(), "71e1aaeafc39b086");
}

TEST(MakeMove, CastlingRightsAndHalfMoveCounter) {
    // a capture on h8 removes Black's king-side right
    set_fen("r3k2r/6P1/8/8/8/8/8/R3K2R w KQkq - 7 20");
    EXPECT_EQ(stp->trans_num, 7);
    play("gxh8=Q");
    EXPECT_EQ(stp->castle, 1 | 2 | 4);
    EXPECT_EQ(stp->trans_num, 0);
    // a rook leaving a1 removes White's queen-side right
    set_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    play("Rb1");
    EXPECT_EQ(stp->castle, 2 | 4 | 8);
    EXPECT_EQ(stp->trans_num, 0);
    play("Kd8");
    EXPECT_EQ(stp->castle, 2);
    // a quiet move counts up
    play("Rb2");
    EXPECT_EQ(stp->trans_num, 1);
    // a king taking a rook on its corner removes that right as well
    set_fen("8/8/8/8/8/8/6k1/4K2R b K - 0 1");
    play("Kxh1");
    EXPECT_EQ(stp->castle & 2, 0);
    EXPECT_TRUE(position_is_ok());
}

TEST(MakeMove, CastlingMovesTheRookAndRecomputesAttackers) {
    set_fen("r3k2r/8/8/8/8/8/1PPPPPPP/R3K2R w KQkq - 0 1");
    play("O-O-O");
    EXPECT_EQ(board[sq("c1")], KING);
    EXPECT_EQ(board[sq("d1")], ROOK);
    EXPECT_EQ(board[sq("a1")], 0);
    EXPECT_EQ(castle_side[WHITE], 0);
    EXPECT_EQ(stp->castle, 4 | 8);
    // the black rook on a8 now reaches a1
    const Piece_List& rook = stp->piece_begin[BLACK][piece_offset[sq("a8")]];
    EXPECT_TRUE(bb_test(rook.bb->moves, sq("a1")));
    EXPECT_TRUE(position_is_ok());
    game_undomove();
    EXPECT_EQ(castle_side[WHITE], 2);
    EXPECT_EQ(board[sq("a1")], ROOK);
    EXPECT_TRUE(position_is_ok());
}

TEST(MakeMove, PawnCheckSetsInCheck) {
    set_fen("4k3/8/8/8/8/8/3p4/4K3 w - - 0 1");
    EXPECT_TRUE(stp->in_check);
    EXPECT_FALSE(bb_test(stp->attacked[BLACK], sq("e1")));
    set_fen("4k3/8/8/8/8/3p4/8/4K3 b - - 0 1");
    play("d2");
    EXPECT_TRUE(stp->in_check);
    EXPECT_FALSE(bb_test(stp->attacked[BLACK], sq("e1")));
}

TEST(MakeMove, NullMoveChangesOnlySideAndEnPassantKeys) {
    set_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    play("e4");
    uint32_t before[2] = {stp->pos_key[0], stp->pos_key[1]};
    ASSERT_TRUE(play_nullmove());
    EXPECT_EQ(stp->pos_key[0], before[0] ^ black_key[0] ^ square_ep_key[sq("e4")][0]);
    EXPECT_EQ(stp->pos_key[1], before[1] ^ black_key[1] ^ square_ep_key[sq("e4")][1]);
    EXPECT_EQ(stp->ep_sq, NO_SQUARE);
    EXPECT_EQ(side, WHITE);
    EXPECT_EQ(stack[ply - 1].move_played, NULL_MOVE);
    EXPECT_TRUE(position_is_ok());
    back_nullmove();
    EXPECT_EQ(side, BLACK);
    EXPECT_EQ(stp->pos_key[0], before[0]);
}

TEST(MakeMove, KingStaysFirstThroughCapturesAndPromotions) {
    set_fen("r3k3/1P6/8/8/8/8/8/R3K3 w Qq - 0 1");
    play("bxa8=Q");
    EXPECT_EQ(stp->piece_begin[WHITE][0].code, KING);
    EXPECT_EQ(stp->piece_begin[BLACK][0].code, KING);
    EXPECT_EQ(stp->queens[WHITE], 1);
    EXPECT_EQ(stp->rooks[BLACK], 0);
    EXPECT_EQ(stp->castle, 1);
    for (int c = 0; c < 2; c++) {
        EXPECT_EQ(stp->pawn_files[c][-1], 0);
        EXPECT_EQ(stp->pawn_files[c][8], 0);
    }
    EXPECT_TRUE(position_is_ok());
}

TEST(MakeMove, ArenasRefuseInsteadOfOverflowing) {
    // Null moves fill the stack records; the maker refuses the last ones.
    set_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    int made = 0;
    while (play_nullmove()) made++;
    EXPECT_GT(made, 500);
    EXPECT_LT(ply, STACK_SIZE);
    EXPECT_FALSE(playmove(movelist[0]));
    EXPECT_FALSE(room_for_plies(1));
    EXPECT_TRUE(position_is_ok());
    while (made--) back_nullmove();
    EXPECT_EQ(ply, 0);
    EXPECT_TRUE(position_is_ok());

    // With many pawns the pawn arena is the first to run out.
    set_fen("4k3/8/8/ppp5/pppppppp/PPPPPPPP/PPP5/4K3 w - - 0 1");
    made = 0;
    while (play_nullmove()) made++;
    EXPECT_GT(made, 400);
    EXPECT_LE(stp->pawn_end[BLACK], pawn_list[BLACK] + PAWN_LIST_SIZE);
    EXPECT_TRUE(position_is_ok());
    while (made--) back_nullmove();
    EXPECT_TRUE(position_is_ok());

    // Long move lists at every ply fill the move slots first.
    set_fen("q1q1q1k1/8/1q1q1q1q/8/Q1Q1Q1Q1/8/1Q1Q1Q1K/8 w - - 0 1");
    made = 0;
    for (;;) {
        movegen();
        ASSERT_LE(stp->last_move, MOVELIST_SIZE);
        if (!play_nullmove()) break;
        made++;
    }
    EXPECT_GT(made, 100);
    EXPECT_GT(stp->last_move + MAX_PLY_MOVES, MOVELIST_SIZE);   // stopped by the move slots
    while (made--) back_nullmove();
    EXPECT_TRUE(position_is_ok());

    // Attack records: with too few left for the pieces, no move is made.
    set_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    movegen();
    Piece_Bitboards* saved = stp->bb_next;
    stp->bb_next = bbs + BBS_SIZE - 10;
    EXPECT_FALSE(playmove(movelist[stp->first_move]));
    EXPECT_FALSE(play_nullmove());
    EXPECT_EQ(ply, 0);
    stp->bb_next = saved;
    EXPECT_TRUE(playmove(movelist[stp->first_move]));
    undomove();

    // A game shuffling knights ends at the game limit with a warning.
    set_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const char* cycle[4] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    testing::internal::CaptureStdout();
    int plies = 0;
    for (;; plies++) {
        legal_movegen();
        int index;
        ASSERT_TRUE(ascii2move(cycle[plies % 4], index));
        if (!game_playmove(movelist[index])) break;
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("warning:"), std::string::npos);
    EXPECT_GE(plies, 400);
    EXPECT_LT(plies, GAME_PLY_LIMIT);
    EXPECT_TRUE(position_is_ok());
    // the search still has head room at the end of the longest game
    EXPECT_TRUE(room_for_plies(SEARCH_RESERVE_PLIES));
}

TEST(MakeMove, GameMovesThatDoNotFitAreRefused) {
    set_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(game_playmove(make_move_word(sq("e7"), sq("e5"), PAWN, 0)));   // not White's man
    EXPECT_FALSE(game_playmove(make_move_word(sq("e3"), sq("e4"), PAWN, 0)));   // empty square
    EXPECT_FALSE(game_playmove(make_move_word(sq("d1"), sq("d2"), QUEEN, PAWN)));   // own man
    // words whose codes do not match the board, a castling without the right,
    // a move the man cannot make, and a word of no squares at all
    legal_movegen();
    const int first = stp->first_move, last = stp->last_move;
    const uint32_t first_word = movelist[first];
    for (uint32_t word : {make_move_word(sq("e2"), sq("e4"), KNIGHT, 0),
                          make_move_word(sq("b1"), sq("c3"), KNIGHT, PAWN),
                          make_move_word(sq("e2"), sq("e3"), PAWN, 0) | PROMOTE_QUEEN, WHITE_CASTLE_KING,
                          make_move_word(sq("b1"), sq("b3"), KNIGHT, 0), 0xFFFFFFFFu, 0u}) {
        EXPECT_FALSE(game_playmove(word)) << std::hex << word;
        EXPECT_EQ(ply, 0);
        EXPECT_TRUE(position_is_ok());
    }
    // the legal moves of the position are still the current list
    EXPECT_EQ(stp->first_move, first);
    EXPECT_EQ(stp->last_move, last);
    EXPECT_EQ(movelist[first], first_word);
    testing::internal::GetCapturedStdout();
    // a king may never be taken, even where the side not to move is in check
    set_fen("4k3/8/8/8/8/8/4R3/4K3 w - - 0 1");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(game_playmove(make_move_word(sq("e2"), sq("e8"), ROOK, KING)));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(position_is_ok());
    set_fen("4k3/8/8/8/8/8/4r3/4K3 w - - 0 1");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(game_playmove(make_move_word(sq("e1"), sq("d2"), KING, 0)));   // d2 is attacked by the rook
    EXPECT_NE(testing::internal::GetCapturedStdout().find("king in check"), std::string::npos);
    EXPECT_EQ(ply, 0);
    EXPECT_TRUE(position_is_ok());
    EXPECT_EQ(ply, 0);
    EXPECT_FALSE(game_undomove());
    EXPECT_TRUE(position_is_ok());
}

// A second initialisation reuses the arenas (no leak) and starts them afresh.
TEST(Arenas, RepeatedInitialisationKeepsTheSameMemory) {
    engine_tables();
    const void* arenas[] = {bbs, piece_list[WHITE], piece_list[BLACK], pawn_list[WHITE],
                            pawn_list[BLACK], stack, movelist, movedone, moveval};
    set_fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    legal_movegen();
    init_all();
    const void* again[] = {bbs, piece_list[WHITE], piece_list[BLACK], pawn_list[WHITE],
                           pawn_list[BLACK], stack, movelist, movedone, moveval};
    for (size_t i = 0; i < sizeof arenas / sizeof arenas[0]; i++) EXPECT_EQ(arenas[i], again[i]) << i;
    EXPECT_EQ(stp, stack);
    EXPECT_EQ(ply, 0);
    set_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    legal_movegen();
    EXPECT_EQ(stp->last_move - stp->first_move, 20);
}
