// Shared set-up of the dialog tests: the engine's tables, a headless screen,
// English texts, a scratch working directory, and screenshots that are kept
// in the directory named by ZOLT_DIALOG_SHOTS when it is set (to look at
// them) and otherwise thrown away.
#ifndef ZOLT_TESTS_DIALOGS_DIALOG_SCREEN_H
#define ZOLT_TESTS_DIALOGS_DIALOG_SCREEN_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "screen/language.h"
#include "control/main.h"
#include "platform/headless.h"
#include "position/movegen.h"
#include "position/setup.h"
#include "tests/records/scratch_dir.h"
#include "tests/toolkit/headless_screen.h"

class DialogScreen : public HeadlessScreen {
 protected:
  void SetUp() override {
    init_all();
    setup_initial_position();
    legal_movegen();
    HeadlessScreen::SetUp();
    language = 0;
  }

  // Queues a screenshot taken when the dialog next waits for input.
  void push_shot(const char* name) {
    const char* keep = getenv("ZOLT_DIALOG_SHOTS");
    std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.path + "/" + name + ".png";
    char error[200];
    EXPECT_TRUE(headless_parse_line(("shot " + path).c_str(), error, sizeof error)) << error;
  }

  Scratch_Dir dir;
};

inline void push_text(const char* s) {
  for (; *s; s++) headless_push_key(*s);
}

inline void push_keys(int key, int times) {
  for (int i = 0; i < times; i++) headless_push_key(key);
}

inline void write_text_file(const std::string& name, const std::string& contents) {
  FILE* f = fopen(name.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(contents.data(), 1, contents.size(), f);
  fclose(f);
}

#endif
