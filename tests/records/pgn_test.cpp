// Reading and writing games in PGN.
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <malloc.h>
#include <sys/resource.h>

#include <csignal>

#include "position/fen.h"
#include "position/flags.h"
#include "records/san.h"
#include "screen/navigation.h"
#include "search/time.h"
#include "tests/support/records_fixture.h"

namespace {

// Reads every game of a text through a PGNS on a file of that text.
std::vector<std::vector<uint32_t>> read_all(const std::string& text, std::vector<std::string>* events = nullptr,
                                            std::string* out = nullptr) {
  write_file("in.pgn", text);
  PGNS in;
  EXPECT_TRUE(in.open("in.pgn"));
  PGN* g = new PGN;
  std::vector<std::vector<uint32_t>> games;
  if (out) testing::internal::CaptureStdout();
  while (g->read(in)) {
    games.push_back(moves_of(*g));
    if (events) events->push_back(g->fields[0]);
  }
  if (out) *out = testing::internal::GetCapturedStdout();
  delete g;
  return games;
}

TEST_F(Records, ReadsTwoGamesWithTheirTags) {
  std::vector<std::string> events;
  auto games = read_all(
      "[Event \"First\"]\n[White \"A\"]\n\n1. e4 e5 2. Nf3 Nc6 1-0\n\n"
      "[Event \"Second\"]\n\n1. d4 d5 0-1\n",
      &events);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0], moves_of("e4 e5 Nf3 Nc6"));
  EXPECT_EQ(games[1], moves_of("d4 d5"));
  EXPECT_EQ(events[0], "First");
  EXPECT_EQ(events[1], "Second");
}

// Every case holds the same game, 1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. O-O,
// written the way real files write it.
TEST_F(Records, ReadsTheFormsRealFilesUse) {
  struct Case {
    const char* what;
    const char* text;
  } cases[] = {
      {"comments", "[Event \"x\"]\n\n{opening} 1. e4 {best by test} e5 2. Nf3 Nc6 3. Bb5 a6 4. O-O *\n"},
      {"comment over lines", "[Event \"x\"]\n\n1. e4 e5 {a long\ncomment 9. Qxf7 on\nlines} 2. Nf3 Nc6 3. Bb5 a6 4. O-O *\n"},
      {"semicolon", "[Event \"x\"]\n\n1. e4 e5 ; 2. d4 is a rest-of-line comment\n2. Nf3 Nc6 3. Bb5 a6 4. O-O *\n"},
      {"variations", "[Event \"x\"]\n\n1. e4 e5 (1... c5 2. Nf3 (2. c3) d6) 2. Nf3 Nc6 3. Bb5 (3. Bc4 Bc5\n4. c3) a6 4. O-O *\n"},
      {"glyphs", "[Event \"x\"]\n\n1. e4! $1 e5 $2 2. Nf3 !? Nc6 3. Bb5 a6?! 4. O-O $14 *\n"},
      {"escape line", "[Event \"x\"]\n\n%a private escape 1. d4\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. O-O *\n"},
      {"comments among tags", "[Event \"x\"]\n{ a note }\n{ over\ntwo lines }\n; and this\n[Site \"y\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. O-O *\n"},
      {"unclosed comment among tags", "[Event \"x\"]\n{ never closed\n[Site \"y\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. O-O *\n"},
      {"unknown tags", "[Event \"x\"]\n[Opening \"Ruy Lopez\"]\n[TimeControl \"60+0\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. O-O *\n"},
      {"CRLF", "[Event \"x\"]\r\n\r\n1. e4 e5 2. Nf3 Nc6\r\n3. Bb5 a6 4. O-O *\r\n"},
      {"numbers glued", "[Event \"x\"]\n\n1.e4 e5 2.Nf3 Nc6 3.Bb5 a6 4.O-O *\n"},
      {"black numbers", "[Event \"x\"]\n\n1. e4 1... e5 2. Nf3 2... Nc6 3. Bb5 3... a6 4. O-O *\n"},
      {"zero castling", "[Event \"x\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. 0-0 *\n"},
      {"short forms", "[Event \"x\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. OO *\n"},
      {"no tags", "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. O-O *\n"},
      {"clock comments", "[Event \"x\"]\n\n1. e4 { [%clk 0:01:00] } e5 { [%clk 0:01:00] } 2. Nf3 Nc6 3. Bb5 a6 4. O-O *\n"},
  };
  std::vector<uint32_t> expected = moves_of("e4 e5 Nf3 Nc6 Bb5 a6 O-O");
  for (const Case& c : cases) {
    auto games = read_all(c.text);
    ASSERT_EQ(games.size(), 1u) << c.what;
    EXPECT_EQ(games[0], expected) << c.what;
  }
}

// Files as people have them, each holding a form that was once read wrong:
// the games and moves read, the first game's Event, and what the console
// says (nothing about a problem unless the row expects a message).
TEST_F(Records, ReadsRealFileForms) {
  const char* ruy = "e4 e5 Nf3 Nc6 Bb5 a6 O-O Be7";
  struct Case {
    const char* file;
    int games;
    const char* moves;   // of the first game
    const char* event;   // of the first game
    const char* said;    // a message expected on the console, or ""
  } cases[] = {
      {"numbers_without_dots.pgn", 1, ruy, "no dots", ""},
      {"black_move_numbers.pgn", 1, ruy, "black numbers", ""},
      {"byte_order_mark.pgn", 1, ruy, "with a mark", ""},
      {"moves_without_tags_or_numbers.pgn", 1, ruy, "", ""},
      {"game_on_one_line.pgn", 2, ruy, "one line", ""},
      {"inside_markup.html", 1, ruy, "in markup", ""},
      {"en_passant_glued.pgn", 1, "e4 a6 e5 d5 exd6 cxd6 d4", "e.p.", ""},
      {"unicode_signs.pgn", 1, "e4 e5 Nf3 Nc6 Bb5 a6 O-O Be7 d3", "unicode", ""},
      {"nul_byte.pgn", 1, ruy, "nul", "NUL byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = std::string(TEST_DATA_DIR) + "/records/" + c.file;
    PGNS in;
    ASSERT_TRUE(in.open(path.c_str()));
    PGN* g = new PGN;
    std::vector<std::vector<uint32_t>> games;
    std::vector<std::string> events;
    testing::internal::CaptureStdout();
    while (g->read(in)) {
      games.push_back(moves_of(*g));
      events.push_back(g->fields[0]);
    }
    std::string said = testing::internal::GetCapturedStdout();
    delete g;
    ASSERT_EQ((int)games.size(), c.games);
    EXPECT_EQ(games[0], moves_of(c.moves));
    EXPECT_EQ(events[0], c.event);
    EXPECT_EQ(said.find("problem"), std::string::npos) << said;
    EXPECT_EQ(said.find("passed over"), std::string::npos) << said;
    if (c.said[0]) {
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
    // the file opened as the game list finds the same games
    testing::internal::CaptureStdout();
    ASSERT_TRUE(read_pgn_games(path.c_str()));
    ASSERT_EQ(pgn_games_nr, c.games);
    for (int i = 0; i < c.games; i++) EXPECT_EQ(moves_of(pgn_game[i]), games[i]) << i;
    testing::internal::GetCapturedStdout();
  }
}

TEST_F(Records, DetailsOfRealFileForms) {
  // the second game of a line that holds two, and the tags sharing the line
  std::string path = std::string(TEST_DATA_DIR) + "/records/game_on_one_line.pgn";
  PGNS in;
  ASSERT_TRUE(in.open(path.c_str()));
  PGN g;
  ASSERT_TRUE(g.read(in));
  EXPECT_STREQ(g.fields[4], "W");
  EXPECT_STREQ(g.fields[5], "B");
  ASSERT_TRUE(g.read(in));
  EXPECT_STREQ(g.fields[0], "next");
  EXPECT_EQ(moves_of(g), moves_of("d4 d5"));
  EXPECT_FALSE(g.read(in));
  // a promotion without a piece letter, in both notations, is a queen
  path = std::string(TEST_DATA_DIR) + "/records/promotion_without_piece.pgn";
  ASSERT_TRUE(in.open(path.c_str()));
  for (int i = 0; i < 2; i++) {
    ASSERT_TRUE(g.read(in)) << i;
    ASSERT_EQ(g.move_count, 2) << i;
    EXPECT_EQ(promotion_piece(g.moves[0]), QUEEN) << i;
  }
  // the Unicode dash of the result is read as the result
  path = std::string(TEST_DATA_DIR) + "/records/unicode_signs.pgn";
  ASSERT_TRUE(in.open(path.c_str()));
  ASSERT_TRUE(g.read(in));
  EXPECT_STREQ(g.result, "1-0");
  // text that is no game: read_pgn_games says so in one line
  testing::internal::CaptureStdout();
  path = std::string(TEST_DATA_DIR) + "/records/no_game.txt";
  EXPECT_TRUE(read_pgn_games(path.c_str()));
  std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(pgn_games_nr, 0);
  EXPECT_NE(said.find("holds no game"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// Words in the move text that are no moves: passed over with a message,
// and the moves after them still read.
TEST_F(Records, WordsThatAreNoMovesArePassedOver) {
  std::string out;
  auto games = read_all("[Event \"x\"]\n\n1. e4 e5 2. Nf3 hello Nc6 3. Bb5 --> a6 *\n", nullptr, &out);
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0], moves_of("e4 e5 Nf3 Nc6 Bb5 a6"));
  EXPECT_NE(out.find("\"hello\" on ply 3 is no move"), std::string::npos) << out;
}

TEST_F(Records, ReadsLongLinesWhole) {
  std::string line = "[Event \"x\"]\n\n";
  for (int i = 0; i < 30; i++) line += "Nf3 Nf6 Ng1 Ng8 ";
  // one line of several hundred characters: no word is cut in two
  std::string text = line + "*\n";
  auto games = read_all(text);
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].size(), 120u);
}

TEST_F(Records, KeepsGamesWithoutAResultToken) {
  std::vector<std::string> events;
  auto games = read_all(
      "[Event \"a\"]\n\n1. e4 e5\n\n[Event \"b\"]\n\n1. d4 d5 2. c4 1/2-1/2\n[Event \"c\"]\n\n1. c4",
      &events);
  ASSERT_EQ(games.size(), 3u);
  EXPECT_EQ(games[0], moves_of("e4 e5"));
  EXPECT_EQ(games[1], moves_of("d4 d5 c4"));
  EXPECT_EQ(games[2], moves_of("c4"));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], "a");
  EXPECT_EQ(events[1], "b");
  EXPECT_EQ(events[2], "c");
  // a variation left open: the next game's header still starts a game
  events.clear();
  games = read_all("[Event \"a\"]\n\n1. e4 (1. d4 d5\n\n[Event \"b\"]\n\n1. c4 *\n", &events);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0], moves_of("e4"));
  EXPECT_EQ(games[1], moves_of("c4"));
  EXPECT_EQ(events[1], "b");
  // a game with no moves at all is a game too
  games = read_all("[Event \"a\"]\n\n0-1\n\n[Event \"b\"]\n\n1. e4 *\n", &events);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_TRUE(games[0].empty());
  EXPECT_EQ(games[1], moves_of("e4"));
}

TEST_F(Records, FenTagWithTheSideNotToMoveInCheckIsNotAPosition) {
  // White to move while the black king on e8 stands in check from the rook
  // on e1: the moves cannot be replayed from there, the next game still reads.
  write_file("check.pgn",
             "[Event \"bad\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/8/R3K2R w - - 0 1\"]\n\n"
             "1. Ra8# *\n\n[Event \"bad2\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1\"]\n\n"
             "1. Rxe8 *\n\n[Event \"good\"]\n\n1. e4 *\n");
  std::vector<std::string> events;
  std::vector<std::vector<uint32_t>> games = read_all(read_file("check.pgn"), &events);
  ASSERT_EQ(games.size(), 3u);
  EXPECT_EQ(games[0].size(), 1u);   // a legal position: the mate is read
  EXPECT_TRUE(games[1].empty());    // the black king is attacked with White to move
  EXPECT_EQ(games[2], moves_of("e4"));
}

TEST_F(Records, StartsFromTheFenTag) {
  const char* fen = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 40";
  std::string text = std::string("[Event \"end\"]\n[SetUp \"1\"]\n[FEN \"") + fen +
                     "\"]\n\n40. e4 Kd7 41. e5 Ke6 *\n";
  write_file("fen.pgn", text);
  PGNS in;
  ASSERT_TRUE(in.open("fen.pgn"));
  PGN g;
  ASSERT_TRUE(g.read(in));
  EXPECT_STREQ(g.fen, fen);
  ASSERT_EQ(g.move_count, 4);
  EXPECT_EQ(ply_offset, 78);
  // written back with SetUp and FEN, the Black move numbers continuing
  FILE* f = fopen("out.pgn", "w");
  g.save(f);
  fclose(f);
  std::string out = read_file("out.pgn");
  EXPECT_NE(out.find("[SetUp \"1\"] \n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 40\"] \n"), std::string::npos);
  EXPECT_NE(out.find("40. e4 Kd7 41. e5 Ke6 * \n"), std::string::npos);
  PGNS back;
  ASSERT_TRUE(back.open("out.pgn"));
  PGN h;
  ASSERT_TRUE(h.read(back));
  EXPECT_EQ(moves_of(h), moves_of(g));
}

TEST_F(Records, LongGamesAndManyGames) {
  // 440 plies of knight moves
  std::string text = "[Event \"long\"]\n\n";
  for (int i = 0; i < 110; i++) text += "Nf3 Nf6 Ng1 Ng8\n";
  text += "1/2-1/2\n";
  auto games = read_all(text);
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].size(), 440u);
  // 60 games into the game list
  std::string many;
  for (int i = 0; i < 60; i++) many += "[Event \"g" + std::to_string(i) + "\"]\n\n1. e4 e5 *\n\n";
  write_file("many.pgn", many);
  ASSERT_TRUE(read_pgn_games("many.pgn"));
  EXPECT_EQ(pgn_games_nr, 60);
  EXPECT_STREQ(pgn_game[59].fields[0], "g59");
  EXPECT_EQ(pgn_game[59].move_count, 2);
}

// A file of games is indexed, not held: the memory the list takes grows by
// a few bytes a game, and every game is still read when it is used.
TEST_F(Records, AFileOfManyGamesIsIndexedNotHeld) {
  const int n = 20000;
  std::string text;
  for (int i = 0; i < n; i++) text += "[Event \"g" + std::to_string(i) + "\"]\n\n1. e4 e5 2. Nf3 Nc6 *\n\n";
  write_file("many.pgn", text);
  play_line("d4");
  size_t before = mallinfo2().uordblks;
  ASSERT_TRUE(read_pgn_games("many.pgn"));
  size_t after = mallinfo2().uordblks;
  ASSERT_EQ(pgn_games_nr, n);
  EXPECT_LT(after - before, (size_t)n * 16 + 256 * 1024);   // held every game: 3 KB each
  EXPECT_STREQ(pgn_game[n - 1].fields[0], ("g" + std::to_string(n - 1)).c_str());
  EXPECT_EQ(pgn_game[n - 1].move_count, 4);
  EXPECT_STREQ(pgn_game.header(12345).fields[0], "g12345");
  EXPECT_EQ(ply, 1);   // the board is kept
  EXPECT_EQ(moves_of(pgn_game[7]), moves_of("e4 e5 Nf3 Nc6"));
}

// Fields edited in a game of the file stay with that game while the file is
// open, whichever games are read meanwhile.
TEST_F(Records, EditedFieldsStayWithTheirGame) {
  std::string text;
  for (int i = 0; i < 5; i++) text += "[Event \"g" + std::to_string(i) + "\"]\n\n1. e4 *\n\n";
  write_file("five.pgn", text);
  ASSERT_TRUE(read_pgn_games("five.pgn"));
  pgn_game_nr = 1;
  pgn_set_our_fields(1);
  snprintf(our_pgn_game.fields[0], PGN_FIELD_LENGTH + 1, "%s", "edited");
  for (int i = 0; i < 5; i++) pgn_game.header(i);
  pgn_set_our_fields(3);
  EXPECT_STREQ(our_pgn_game.fields[0], "g3");
  EXPECT_STREQ(pgn_game.header(1).fields[0], "edited");
  EXPECT_STREQ(pgn_game[1].fields[0], "edited");
  pgn_set_our_fields(1);
  EXPECT_STREQ(our_pgn_game.fields[0], "edited");
  // a file opened anew forgets them
  ASSERT_TRUE(read_pgn_games("five.pgn"));
  EXPECT_STREQ(pgn_game[1].fields[0], "g1");
}

TEST_F(Records, CutsAGameAtTheLengthLimit) {
  std::string text = "[Event \"too long\"]\n\n";
  for (int i = 0; i < PGN_MAX_MOVES / 4 + 10; i++) text += "Nf3 Nf6 Ng1 Ng8 ";
  text += "*\n[Event \"next\"]\n\n1. d4 *\n";
  std::string out;
  std::vector<std::string> events;
  auto games = read_all(text, &events, &out);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ((int)games[0].size(), PGN_MAX_MOVES);
  EXPECT_NE(out.find("cut"), std::string::npos);
  EXPECT_EQ(games[1], moves_of("d4"));
}

TEST_F(Records, PseudoLegalAndLegalMatching) {
  // Nd4 matches two knights; the one on e2 is pinned by the rook on e8
  const char* fen = "4r1k1/8/8/8/8/1N6/4N3/4K3 w - - 0 1";
  std::string text = std::string("[FEN \"") + fen + "\"]\n\n1. Nd4 *\n";
  auto games = read_all(text);
  ASSERT_EQ(games.size(), 1u);
  ASSERT_EQ(games[0].size(), 1u);
  EXPECT_EQ(move_from(games[0][0]), 0x21);  // the b3 knight, not the pinned one on e2
  // a move that no piece can make: the report, the moves before it kept,
  // and the next game read as usual
  std::string out;
  games = read_all("[Event \"a\"]\n\n1. e4 e5 2. Ke3 Nc6 *\n[Event \"b\"]\n\n1. d4 *\n", nullptr, &out);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0], moves_of("e4 e5"));
  EXPECT_NE(out.find("Move Ke3 caused a problem on ply 2."), std::string::npos);
  EXPECT_EQ(games[1], moves_of("d4"));
}

TEST_F(Records, FieldsAreCutTo20Characters) {
  write_file("f.pgn",
             "[Site \"https://lichess.org/abcdefgh\"]\n[White \"say \\\"hi\\\"\"]\n[Black \"B\"\n\n1. e4 *\n");
  PGNS in;
  ASSERT_TRUE(in.open("f.pgn"));
  PGN g;
  ASSERT_TRUE(g.read(in));
  EXPECT_STREQ(g.fields[1], "https://lichess.org/");
  EXPECT_STREQ(g.fields[4], "say \"hi\"");
  EXPECT_STREQ(g.fields[5], "B");  // a tag without its closing bracket
  EXPECT_EQ(g.move_count, 1);
}

std::string saved(PGN& g) {
  FILE* f = fopen("saved.pgn", "w");
  g.save(f);
  fclose(f);
  return read_file("saved.pgn");
}

// A game read and saved again keeps every tag with its whole value, in
// its order; the fields keep their first 20 characters for the screen. A
// field edited meanwhile is saved as edited.
TEST_F(Records, SavedGamesKeepEveryTagWhole) {
  const char* header =
      "[Event \"Rated Blitz game of the monthly arena\"]\n[Site \"https://lichess.org/abcdefgh\"]\n"
      "[Date \"2016.05.01\"]\n[Round \"-\"]\n[White \"A player with a long name\"]\n[Black \"B\"]\n"
      "[Result \"1-0\"]\n[WhiteElo \"1500\"]\n[BlackElo \"1600\"]\n[ECO \"C60\"]\n"
      "[Opening \"Ruy Lopez: Morphy Defense\"]\n[TimeControl \"300+0\"]\n[Annotator \"say \\\"hi\\\"\"]\n\n";
  write_file("tags.pgn", std::string(header) + "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1-0\n");
  ASSERT_TRUE(read_pgn_games("tags.pgn"));
  pgn_game_nr = 0;
  pgn_set_our_fields(0);
  EXPECT_STREQ(our_pgn_game.fields[0], "Rated Blitz game of ");
  our_pgn_game.move_count = pgn_game[0].move_count;
  for (int i = 0; i < our_pgn_game.move_count; i++) our_pgn_game.moves[i] = pgn_game[0].moves[i];
  remove("again.pgn");
  ASSERT_TRUE(our_pgn_game.save("again.pgn"));
  PGNS in;
  ASSERT_TRUE(in.open("again.pgn"));
  PGN back;
  ASSERT_TRUE(back.read(in));
  EXPECT_EQ(back.tags, pgn_game[0].tags);
  EXPECT_EQ(back.tags.size(), 13u);
  EXPECT_EQ(moves_of(back), moves_of(pgn_game[0]));
  // an edited field is written as it now reads, the others whole
  snprintf(our_pgn_game.fields[5], PGN_FIELD_LENGTH + 1, "%s", "Someone else");
  snprintf(our_pgn_game.fields[4], PGN_FIELD_LENGTH + 1, "%s", "");
  remove("again.pgn");
  ASSERT_TRUE(our_pgn_game.save("again.pgn"));
  std::string out = read_file("again.pgn");
  EXPECT_NE(out.find("[Black \"Someone else\"]"), std::string::npos) << out;
  EXPECT_NE(out.find("[White \"?\"]"), std::string::npos) << out;
  EXPECT_NE(out.find("[Event \"Rated Blitz game of the monthly arena\"]"), std::string::npos) << out;
  EXPECT_NE(out.find("[Opening \"Ruy Lopez: Morphy Defense\"]"), std::string::npos) << out;
}

// Appending a game that cannot be written in full: false with a message,
// and a file that already held games is given back as it was.
TEST_F(Records, ASaveThatCannotBeWrittenIsReported) {
  PGN g;
  std::vector<uint32_t> m = moves_of("e4 e5 Nf3 Nc6 Bb5 a6");
  g.move_count = (int)m.size();
  for (size_t i = 0; i < m.size(); i++) g.moves[i] = m[i];
  testing::internal::CaptureStdout();
  EXPECT_FALSE(g.save("/dev/full"));
  std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("warning: file /dev/full could not be written"), std::string::npos) << said;
  // a file limit that the game passes: the file keeps the 100 bytes it had
  write_file("kept.pgn", std::string(100, ';'));
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit old_limit, limit;
  getrlimit(RLIMIT_FSIZE, &old_limit);
  limit = old_limit;
  limit.rlim_cur = 150;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  testing::internal::CaptureStdout();
  bool saved_ok = g.save("kept.pgn");
  said = testing::internal::GetCapturedStdout();
  setrlimit(RLIMIT_FSIZE, &old_limit);
  EXPECT_FALSE(saved_ok);
  EXPECT_NE(said.find("left as it was"), std::string::npos) << said;
  EXPECT_EQ(read_file("kept.pgn"), std::string(100, ';'));
}

TEST_F(Records, WritesStandardNotation) {
  PGN g;
  snprintf(g.fields[0], 21, "%s", "Test");
  snprintf(g.fields[6], 21, "%s", "1-0");
  // disambiguation by file and by rank, en passant, castling, promotion, check and mate
  struct Case {
    const char* moves;
    const char* text;
  } cases[] = {
      {"e4 e5 Nf3 Nc6 Bb5 a6 O-O", "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. O-O 1-0 \n\n"},
      {"Nf3 d5 d3 e5 Nbd2", "1. Nf3 d5 2. d3 e5 3. Nbd2 1-0 \n\n"},
      {"e4 d5 e5 f5 exf6", "1. e4 d5 2. e5 f5 3. exf6 1-0 \n\n"},
      {"f3 e5 g4 Qh4", "1. f3 e5 2. g4 Qh4# 1-0 \n\n"},
      {"e4 f5 Qh5", "1. e4 f5 2. Qh5+ 1-0 \n\n"},
      {"h4 g5 hxg5 h6 Rh3 h5 Ra3 h4 g6 h3 g7 hxg2 gxh8=Q gxf1=Q",
       "1. h4 g5 2. hxg5 h6 3. Rh3 h5 4. Ra3 h4 5. g6 h3 6. g7 hxg2 7. gxh8=Q gxf1=Q+ 1-0 \n\n"},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> m = moves_of(c.moves);
    g.move_count = (int)m.size();
    for (size_t i = 0; i < m.size(); i++) g.moves[i] = m[i];
    std::string out = saved(g);
    EXPECT_EQ(out.substr(0, 20), "[Event \"Test\"] \n[Res") << c.moves;
    size_t body = out.find("\n\n");
    ASSERT_NE(body, std::string::npos);
    std::string text = out.substr(body + 2);
    EXPECT_EQ(text, c.text) << c.moves;
    // whatever the game, it reads back to the same moves
    write_file("back.pgn", out);
    PGNS in;
    ASSERT_TRUE(in.open("back.pgn"));
    PGN h;
    ASSERT_TRUE(h.read(in));
    EXPECT_EQ(moves_of(h), m) << c.moves;
  }
}

TEST_F(Records, DisambiguatesByRankAndBoth) {
  struct Case {
    const char* fen;
    const char* move;
    const char* san;
  } cases[] = {
      {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
      {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", "h1f1", "Rf1"},
      {"7k/8/8/8/Q1Q5/8/Q7/4K3 w - - 0 1", "a4b3", "Qa4b3"},
      {"7k/8/8/8/Q1Q5/8/Q7/4K3 w - - 0 1", "c4b3", "Qcb3"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(standard_fen2board(c.fen));
    legal_movegen();
    int index;
    ASSERT_TRUE(ascii2move(c.move, index)) << c.move;
    char san[16];
    sprint_san(san, movelist[index]);
    EXPECT_STREQ(san, c.san) << c.fen;
  }
}

TEST_F(Records, WritesTheBoardPositionBack) {
  // saving does not disturb the game on the board
  play_line("e4 e5 Nf3");
  uint32_t key0 = stp->pos_key[0];
  int before = ply;
  PGN g;
  std::vector<uint32_t> m = moves_of("d4 d5 c4");
  play_line("e4 e5 Nf3");
  g.move_count = 3;
  for (int i = 0; i < 3; i++) g.moves[i] = m[i];
  saved(g);
  EXPECT_EQ(ply, before);
  EXPECT_EQ(stp->pos_key[0], key0);
  EXPECT_TRUE(position_is_ok());
}

TEST_F(Records, EmptyResultAndWrapping) {
  PGN g;
  std::vector<uint32_t> m = moves_of("Nf3 Nf6 Ng1 Ng8");
  g.move_count = 80;
  for (int i = 0; i < 80; i++) g.moves[i] = m[i % 4];
  std::string out = saved(g);
  ASSERT_EQ(out.substr(0, 1), "\n");  // no tags at all
  ASSERT_GE(out.size(), 5u);
  EXPECT_EQ(out.substr(out.size() - 4), "* \n\n");
  // no line holds more than 79 characters before its trailing blank
  size_t start = 1;
  int lines = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    std::string line = out.substr(start, end - start);
    if (!line.empty() && line.back() == ' ') line.pop_back();
    EXPECT_LE(line.size(), 79u) << line;
    start = end + 1;
    lines++;
  }
  EXPECT_GT(lines, 3);
}

// The break points: a number token may not pass column 78, a move token
// may reach column 79; the result follows the last move without a check.
TEST_F(Records, WrapsNumbersAt78AndMovesAt79) {
  PGN g;
  std::vector<uint32_t> m = moves_of("Nf3 Nf6 Ng1 Ng8");
  g.move_count = 80;
  for (int i = 0; i < 80; i++) g.moves[i] = m[i % 4];
  snprintf(g.fields[6], PGN_FIELD_LENGTH + 1, "%s", "1/2-1/2");
  EXPECT_EQ(saved(g),
            "[Result \"1/2-1/2\"] \n\n"
            "1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 5. Nf3 Nf6 6. Ng1 Ng8 7. Nf3 Nf6 \n"
            "8. Ng1 Ng8 9. Nf3 Nf6 10. Ng1 Ng8 11. Nf3 Nf6 12. Ng1 Ng8 13. Nf3 Nf6 14. Ng1 \n"
            "Ng8 15. Nf3 Nf6 16. Ng1 Ng8 17. Nf3 Nf6 18. Ng1 Ng8 19. Nf3 Nf6 20. Ng1 Ng8 \n"
            "21. Nf3 Nf6 22. Ng1 Ng8 23. Nf3 Nf6 24. Ng1 Ng8 25. Nf3 Nf6 26. Ng1 Ng8 27. Nf3 \n"
            "Nf6 28. Ng1 Ng8 29. Nf3 Nf6 30. Ng1 Ng8 31. Nf3 Nf6 32. Ng1 Ng8 33. Nf3 Nf6 \n"
            "34. Ng1 Ng8 35. Nf3 Nf6 36. Ng1 Ng8 37. Nf3 Nf6 38. Ng1 Ng8 39. Nf3 Nf6 40. Ng1 \n"
            "Ng8 1/2-1/2 \n\n");
}

TEST_F(Records, ReadsOldShortNotation) {
  // the short screen forms older files hold: castling without dashes, a
  // promotion without '=', en passant as the bare square
  auto games = read_all(
      "[Event \"old\"]\n\n1. e4 d5 2. e5 f5 3. f6 Nc6 4. fxg7 Nf6 5. gxh8Q Bg4 6. Nf3 Qd7 7. Be2 OOO 8. OO *\n");
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0], moves_of("e4 d5 e5 f5 exf6 Nc6 fxg7 Nf6 gxh8=Q Bg4 Nf3 Qd7 Be2 O-O-O O-O"));
}

TEST_F(Records, NormalisesMoveTokens) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"0-0", "O-O"},     {"0-0-0", "O-O-O"}, {"0-0+", "O-O+"},   {"e8Q", "e8=Q"},
               {"exd1n+", "exd1=N+"}, {"e8=q", "e8=Q"},  {"Qe8", "Qe8"},     {"Nb1", "Nb1"},
               {"b8", "b8"},       {"bxa8R#", "bxa8=R#"}};
  for (const Case& c : cases) {
    char t[32];
    snprintf(t, sizeof t, "%s", c.in);
    normalise_move_token(t);
    EXPECT_STREQ(t, c.out) << c.in;
  }
}

TEST_F(Records, SavedPositionRoundTrip) {
  play_line("e4 c5 Nf3 d6");
  std::vector<uint32_t> m = moves_of("e4 c5 Nf3 d6");
  play_line("e4 c5 Nf3 d6");
  for (size_t i = 0; i < m.size(); i++) our_pgn_game.moves[i] = m[i];
  our_pgn_game.move_count = (int)m.size();
  snprintf(our_pgn_game.fields[4], 21, "%s", "Me");
  time_left[WHITE] = 12345;
  time_left[BLACK] = 678;
  ASSERT_TRUE(save_position());
  EXPECT_EQ(read_file("zolt.pos").substr(0, 13), "; 12345 678 \n");
  setup_initial_position();
  our_pgn_game.move_count = 0;
  our_pgn_game.clear_fields();
  ASSERT_TRUE(load_position());
  EXPECT_EQ(time_left[WHITE], 12345);
  EXPECT_EQ(time_left[BLACK], 678);
  EXPECT_EQ(ply, 4);
  EXPECT_EQ(moves_of(our_pgn_game), m);
  EXPECT_STREQ(our_pgn_game.fields[4], "Me");
  // a missing file changes nothing
  remove("zolt.pos");
  EXPECT_FALSE(load_position());
  EXPECT_EQ(ply, 4);
}

TEST_F(Records, ReadingAFileKeepsTheBoard) {
  play_line("d4 Nf6");
  uint32_t key = stp->pos_key[1];
  write_file("two.pgn", "1. e4 e5 *\n\n1. c4 *\n");
  ASSERT_TRUE(read_pgn_games("two.pgn"));
  EXPECT_EQ(pgn_games_nr, 2);
  EXPECT_EQ(ply, 2);
  EXPECT_EQ(stp->pos_key[1], key);
  // a missing file keeps the list read before
  testing::internal::CaptureStdout();
  EXPECT_FALSE(read_pgn_games("none.pgn"));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("File not found!"), std::string::npos);
  EXPECT_EQ(pgn_games_nr, 2);
}

TEST_F(Records, Navigation) {
  write_file("nav.pgn", "[Event \"a\"]\n\n1. e4 e5 2. Nf3 *\n\n[Event \"b\"]\n\n1. d4 d5 *\n");
  ASSERT_TRUE(read_pgn_games("nav.pgn"));
  pgn_game_nr = 0;
  pgn_set_our_fields(0);
  pgn_next_move(0);
  EXPECT_EQ(ply, 3);
  EXPECT_EQ(our_pgn_game.move_count, 3);
  player_type[WHITE] = 0;
  player_type[BLACK] = 1;
  new_pos = calc_new_moves = false;
  pgn_prev_move(6);  // three take-backs, three swaps
  EXPECT_EQ(ply, 0);
  EXPECT_EQ(player_type[WHITE], 1);
  EXPECT_EQ(player_type[BLACK], 0);
  EXPECT_TRUE(new_pos && calc_new_moves);
  new_pos = false;
  pgn_next_game(1);
  EXPECT_TRUE(new_pos);
  EXPECT_EQ(player_type[WHITE] + player_type[BLACK], 0);
  EXPECT_EQ(pgn_game_nr, 1);
  EXPECT_STREQ(our_pgn_game.fields[0], "b");
  pgn_next_game(1);  // the last game: only the error beep
  EXPECT_EQ(pgn_game_nr, 1);
  pgn_next_move(1);
  EXPECT_EQ(ply, 1);
  pgn_prev_game(0);
  EXPECT_EQ(pgn_game_nr, 0);
  EXPECT_EQ(ply, 0);
}

// Every game of the collections in a folder reads, writes and reads back to
// the same moves; the number of games read.
long expect_round_trip(const std::string& dir_name) {
  DIR* d = opendir(dir_name.c_str());
  EXPECT_NE(d, nullptr) << dir_name;
  if (!d) return 0;
  std::vector<std::string> files;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n.size() > 4 && n.substr(n.size() - 4) == ".pgn") files.push_back(dir_name + "/" + n);
  }
  closedir(d);
  PGN* g = new PGN;
  PGN* h = new PGN;
  long total = 0;
  for (const std::string& file : files) {
    PGNS in;
    EXPECT_TRUE(in.open(file.c_str())) << file;
    remove("copy.pgn");
    std::vector<std::vector<uint32_t>> originals;
    FILE* out = fopen("copy.pgn", "w");
    while (g->read(in)) {
      originals.push_back(moves_of(*g));
      g->save(out);
    }
    fclose(out);
    PGNS back;
    EXPECT_TRUE(back.open("copy.pgn"));
    size_t n = 0;
    while (h->read(back) && n <= originals.size()) {
      EXPECT_LT(n, originals.size()) << file;
      if (n < originals.size()) {
        EXPECT_EQ(moves_of(*h), originals[n]) << file << " game " << n;
      }
      n++;
    }
    EXPECT_EQ(n, originals.size()) << file;
    total += (long)n;
  }
  delete g;
  delete h;
  return total;
}

// The committed games: the first 25 of a month and 19 chosen for their
// promotions (to every piece), long castling, mates, draws, unfinished and
// one-move games, and the longest game of the shared collections.
TEST_F(Records, CommittedGamesRoundTrip) {
  EXPECT_EQ(expect_round_trip(committed_games()), 25 + 19);
}

// The same with the whole collections of the shared data folder.
TEST_F(Records, SharedGamesRoundTrip) {
  DIR* d = opendir(shared_games().c_str());
  if (!d) GTEST_SKIP() << "no shared games";
  closedir(d);
  EXPECT_GT(expect_round_trip(shared_games()), 0);
}

}  // namespace

namespace {

// Damaged input: random bytes, cut tags, unbalanced brackets, overlong
// words and lines. Nothing may be read past a buffer, and reading ends.
TEST_F(Records, DamagedInputEndsCleanly) {
  std::string text;
  uint32_t r = 12345;
  for (int i = 0; i < 20000; i++) {
    r = r * 1103515245u + 12345u;
    text += (char)(r >> 16);
  }
  text += "\n[Event \"x\"]\n{ never closed\n[Event \"y\"]\n[White \"\"\"]\n{ open comment\n[Black \"y\"]\n1. e4 ((( e5 ) 2. Nf3 *\n";
  text += std::string(5000, 'e') + "\n1. " + std::string(3000, '.') + " d4 $$$ {}}} ;;\n";
  text += "1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0 0-1 * 1/2\n";
  testing::internal::CaptureStdout();
  auto games = read_all(text);
  testing::internal::GetCapturedStdout();
  EXPECT_GE(games.size(), 1u);
  EXPECT_TRUE(position_is_ok());
}

}  // namespace

namespace {

// A damaged saved game: a message, no crash, and the board and clocks are
// either the game's or left as they were; never clocks from garbage.
TEST_F(Records, DamagedSavedGames) {
  struct Case {
    const char* what;
    std::string text;
    bool loads;
    int plies;           // on the board afterwards
    int white_ms;        // the clocks afterwards
  };
  std::string binary;
  for (int i = 1; i < 256; i++) binary += (char)i;
  const Case cases[] = {
      {"empty", "", false, 0, 111},
      {"binary", binary + binary, false, 0, 111},
      {"clocks only", "; 5000 6000 \n", false, 0, 111},
      {"clocks out of range", "; 99999999999 -99999999999 \n[Event \"x\"]\n\n1. e4 e5 *\n", true, 2, 111},
      {"cut in a tag", "; 5000 6000 \n[Event \"x", false, 0, 111},
      {"cut in the moves", "; 5000 6000 \n[Event \"x\"]\n\n1. e4 e5 2. Nf", true, 2, 5000},
      {"a FEN that is no position", "; 5000 6000 \n[SetUp \"1\"]\n[FEN \"8/8/8 w - - 0 1\"]\n\n1. e4 *\n",
       true, 0, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setup_initial_position();
    time_left[WHITE] = time_left[BLACK] = 111;
    write_file("zolt.pos", c.text);
    testing::internal::CaptureStdout();
    const bool loaded = load_position();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(loaded, c.loads);
    if (!loaded) {
      EXPECT_NE(said.find("warning: zolt.pos"), std::string::npos) << said;
    }
    EXPECT_EQ(ply, c.plies);
    EXPECT_EQ(time_left[WHITE], c.white_ms);
    EXPECT_TRUE(position_is_ok());
  }
  remove("zolt.pos");
}

}  // namespace
