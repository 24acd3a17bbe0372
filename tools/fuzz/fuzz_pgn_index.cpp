// The index of a file of games against the reader: the file is indexed (games
// only delimited), then read game by game with the moves played. Both must
// find the same games with the same tags, and every game of the index, read
// from its place in any order (header first or with its moves), must be the
// game the reader found there.
#include "records/pgn.h"
#include "tools/fuzz/fuzz_common.h"

FUZZ_INITIALIZE

struct Read_Game {
    std::vector<std::pair<std::string, std::string>> tags;
    std::string result;
    int move_count;
};

static bool same(const PGN& g, const Read_Game& r, bool with_moves) {
    if (g.tags != r.tags || r.result != g.result) return false;
    return !with_moves || g.move_count == r.move_count;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t order = data[0];
    fuzz_start_position();
    fuzz_write_file("in.pgn", data + 1, size - 1);

    // the reader, game after game, as a file is read when it is not indexed
    std::vector<Read_Game> read;
    {
        PGNS in;
        if (!in.open("in.pgn")) std::abort();
        PGN* g = new PGN;
        while (read.size() < 200) {
            pgn_move_nr = 0;
            if (!g->read(in)) break;
            read.push_back({g->tags, g->result, g->move_count});
        }
        delete g;
    }
    fuzz_start_position();

    PGN_List list;
    if (!list.open("in.pgn")) std::abort();
    if (read.size() < 200 && (size_t)list.size() != read.size()) std::abort();
    const int n = list.size() < (int)read.size() ? list.size() : (int)read.size();
    // the games in an order the input chooses: forwards, backwards or a stride
    for (int k = 0; k < n && k < 12; k++) {
        int i = order & 1 ? n - 1 - k : (k * (1 + (order >> 1))) % n;
        bool moves = (order >> (k % 8)) & 2;
        if (moves) {
            if (!same(list[i], read[i], true)) std::abort();
        } else {
            if (!same(list.header(i), read[i], false)) std::abort();
        }
        if (k == 2 && !same(list.make_current(i), read[i], true)) std::abort();
    }
    fuzz_start_position();
    return 0;
}
