/*
 * Counts the move tree below a set of positions and compares the totals with known figures, so
 * that a fault in generating, making or taking back moves shows up as a wrong number. set_fen
 * loads the global position, and the perft functions walk it in place. One test checks totals, one
 * the printed count per root move, and one compares perft with perft_full.
 */
#include <algorithm>

#include "position/perft.h"
#include "tests/position/helpers.h"

TEST(Perft, PublishedCounts) {
    struct Case {
        const char* fen;
        int depth;
        uint64_t nodes;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, 4085603},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
        {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 4, 422333},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
        {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3, 89890},
        // en-passant captures that would expose the king
        {"8/8/8/K2pP2q/8/8/8/7k w - d6 0 1", 1, 6},
        {"8/8/3k4/3p4/8/8/4P3/3K4 w - - 0 1", 4, 3051},
        {"3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", 6, 1134888},
        {"8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1", 6, 1015133},
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", 6, 661072},
        {"3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", 6, 803711},
        {"r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", 4, 1274206},
        {"r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1", 4, 1720476},
        {"2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1", 6, 3821001},
        {"8/8/1P2K3/8/2n5/1q6/8/5k2 b - - 0 1", 5, 1004658},
        {"4k3/1P6/8/8/8/8/K7/8 w - - 0 1", 6, 217342},
        {"8/P1k5/K7/8/8/8/8/8 w - - 0 1", 6, 92683},
        {"K1k5/8/P7/8/8/8/8/8 w - - 0 1", 6, 2217},
        {"8/k1P5/8/1K6/8/8/8/8 w - - 0 1", 7, 567584},
        {"8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1", 4, 23527},
    };
    for (const auto& c : cases) {
        set_fen(c.fen);
        EXPECT_EQ(perft(c.depth), c.nodes) << c.fen;
        // Each move made must have been taken back, or the next count would start from a damaged
        // board.
        EXPECT_EQ(ply, 0);
        EXPECT_TRUE(position_is_ok());
    }
}

TEST(Perft, DivideListsEveryRootMove) {
    set_fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    testing::internal::CaptureStdout();
    uint64_t n = perft_divide(2);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(n, 2039u);
    EXPECT_NE(out.find("O-O-O: 43\n"), std::string::npos) << out;
    EXPECT_NE(out.find("total: 2039\n"), std::string::npos);
    // One line for each of the 48 root moves and one for the total; any extra line of output fails
    // here.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 48 + 1);
}

TEST(Perft, LastPlyShortcutAgreesWithMakingEveryMove) {
    // The fourth position has six legal moves: five by the king on a5, and e5-e6. Taking on d6 en
    // passant would clear both pawns off the fifth rank and open it to the queen on h5, so a last
    // ply counted without that check gives 7.
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "8/8/8/K2pP2q/8/8/8/7k w - d6 0 1",
        "3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1",
        "8/8/1P2K3/8/2n5/1q6/8/5k2 b - - 0 1",
    };
    for (const char* fen : fens) {
        set_fen(fen);
        for (int depth = 1; depth <= 3; depth++) EXPECT_EQ(perft(depth), perft_full(depth)) << fen;
    }
}
