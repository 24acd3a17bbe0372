/*
 * Checks move text in both directions: typed moves are looked up in the legal move list, and
 * packed move words are written out in short and console form. The parser tests share the global
 * position and movelist, so each set_fen is followed by legal_movegen before any text is parsed.
 * The last test builds its move words by hand and sets up no position.
 */
#include "screen/language.h"
#include "tests/position/helpers.h"

// Gives "none" for a failed lookup, so illegal and unreadable text look the same to the tests. The
// capture starts after ascii2move, so anything the parser itself prints is not part of the result.
static std::string parsed(const char* move_text) {
    int index = -1;
    if (!ascii2move(move_text, index)) return "none";
    testing::internal::CaptureStdout();
    print_move(movelist[index], "");
    return testing::internal::GetCapturedStdout();
}

TEST(Parser, FormsOfTheSameMove) {
    set_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    legal_movegen();
    for (const char* t : {"e4", "e2e4", "e2-e4", " e4", "e4+", "e4!?"}) EXPECT_EQ(parsed(t), "e2-e4") << t;
    EXPECT_EQ(parsed("Nf3"), "Ng1-f3");
    EXPECT_EQ(parsed("g1f3"), "Ng1-f3");   // a full from-to pair matches any piece
    EXPECT_EQ(parsed("e5"), "none");
    EXPECT_EQ(parsed("Ke2"), "none");
    EXPECT_EQ(parsed(""), "none");
}

TEST(Parser, DisambiguationAndCaptures) {
    set_fen("4k3/8/8/3p4/4P3/5N2/8/RN2K2R w - - 0 1");
    legal_movegen();
    EXPECT_EQ(parsed("Nbd2"), "Nb1-d2");
    EXPECT_EQ(parsed("Nfd2"), "Nf3-d2");
    int index = -1;
    // Both knights reach d2: the count reports 2, while ascii2move still settles on one of them.
    EXPECT_EQ(ascii2move_count("Nd2", index), 2);
    EXPECT_EQ(parsed("Nd2"), "Nf3-d2");   // the first in generation (piece-list) order
    EXPECT_EQ(parsed("exd5"), "e4xd5");
    EXPECT_EQ(parsed("ed5"), "e4xd5");
    EXPECT_EQ(ascii2move_count("Nc3", index), 1);
    set_fen("4k3/8/8/R7/8/8/8/R3K3 w - - 0 1");
    legal_movegen();
    EXPECT_EQ(ascii2move_count("Ra3", index), 2);
    EXPECT_EQ(parsed("R1a3"), "Ra1-a3");
    EXPECT_EQ(parsed("R5a3"), "Ra5-a3");
}

TEST(Parser, Promotions) {
    set_fen("k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
    legal_movegen();
    EXPECT_EQ(parsed("e8=Q"), "e7-e8=Q");
    EXPECT_EQ(parsed("e8=N"), "e7-e8=N");
    EXPECT_EQ(parsed("e8=R+"), "e7-e8=R");
    // without '=' the letter is skipped: the first promotion in list order
    EXPECT_EQ(parsed("e8Q"), "e7-e8=N");
}

TEST(Parser, Castling) {
    set_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    legal_movegen();
    for (const char* t : {"OO", "O-O", "o-o", "oo", "O-O+"}) EXPECT_EQ(parsed(t), "O-O") << t;
    for (const char* t : {"OOO", "O-O-O", "o-o-o", "ooo"}) EXPECT_EQ(parsed(t), "O-O-O") << t;
    set_fen("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
    legal_movegen();
    EXPECT_EQ(parsed("O-O"), "O-O");
    int index;
    ASSERT_TRUE(ascii2move("O-O-O", index));
    // The printed text is O-O-O for either colour, so the move word itself is compared to show
    // that Black's castling was found.
    EXPECT_EQ(movelist[index], BLACK_CASTLE_QUEEN);
    // castling that is not available prints the diagnostics and fails
    set_fen("r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1");
    legal_movegen();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ascii2move("O-O", index));
    std::string out = testing::internal::GetCapturedStdout();
    // The message gives the king's squares as file + 16 * rank: e1 is 4 and g1 is 6.
    EXPECT_NE(out.find("error in find_move() sq0=4 sq1=6"), std::string::npos);
    // a queen on the king's square does not castle
    set_fen("4k3/8/8/8/8/8/8/R3Q1K1 w - - 0 1");
    legal_movegen();
    EXPECT_EQ(parsed("O-O-O"), "none");
    // e1-c1 is legal here as a queen move, so the refusal above is not due to a missing from-to
    // pair.
    EXPECT_EQ(parsed("Qc1"), "Qe1-c1");
}

TEST(Notation, ShortAndLongForms) {
    engine_tables();
    // The fourth argument of make_move_word is the man captured, 0 for none, and brings in the x;
    // a pawn capture also keeps its file, as in exd5. The Dutch letters are P knight, D queen, T
    // rook and L bishop.
    struct Case {
        uint32_t move;
        const char* english;
        const char* dutch;
        const char* console;
    } cases[] = {
        {make_move_word(sq("g1"), sq("f3"), KNIGHT, 0), "Nf3", "Pf3", "Ng1-f3"},
        {make_move_word(sq("d1"), sq("d7"), QUEEN, BISHOP), "Qxd7", "Dxd7", "Qd1xd7"},
        {make_move_word(sq("e4"), sq("d5"), PAWN, PAWN), "exd5", "exd5", "e4xd5"},
        {make_move_word(sq("e5"), sq("d6"), PAWN, 0), "d6", "d6", "e5-d6"},
        {make_move_word(sq("e7"), sq("e8"), PAWN, 0) | PROMOTE_QUEEN, "e8Q", "e8Q", "e7-e8=Q"},
        {make_move_word(sq("b7"), sq("a8"), PAWN, ROOK) | PROMOTE_KNIGHT, "bxa8N", "bxa8N", "b7xa8=N"},
        {make_move_word(sq("a1"), sq("a8"), ROOK, 0), "Ra8", "Ta8", "Ra1-a8"},
        {make_move_word(sq("c1"), sq("h6"), BISHOP, 0), "Bh6", "Lh6", "Bc1-h6"},
        {make_move_word(sq("e1"), sq("e2"), KING, 0), "Ke2", "Ke2", "Ke1-e2"},
        {WHITE_CASTLE_KING, "OO", "OO", "O-O"},
        {BLACK_CASTLE_QUEEN, "OOO", "OOO", "O-O-O"},
        {make_move_word(sq("e2"), 255, PAWN, 0), "xx", "xx", "e2-xx"},
    };
    char buffer[16];
    for (const Case& c : cases) {
        sprint_move_english(buffer, c.move);
        EXPECT_STREQ(buffer, c.english);
        sprint_move_implementation(buffer, c.move, 1);
        EXPECT_STREQ(buffer, c.dutch);
        testing::internal::CaptureStdout();
        print_move(c.move, "");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.console);
    }
    // sprint_move picks its piece letters by this global; it is put back to 0 below, so later
    // tests in the same process get English.
    language = 1;
    sprint_move(buffer, cases[0].move);
    EXPECT_STREQ(buffer, "Pf3");
    language = 0;
    sprint_move(buffer, cases[0].move);
    EXPECT_STREQ(buffer, "Nf3");
    EXPECT_EQ(square_name(255), "xx");
    EXPECT_EQ(square_name(sq("h8")), "h8");
}
