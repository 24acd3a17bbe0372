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
#include "tests/support/files.h"
#include "tests/support/headless_screen.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/shots.h"

class DialogScreen : public HeadlessScreen {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    init_all();
    setup_initial_position();
    legal_movegen();
    HeadlessScreen::SetUp();
    language = 0;
  }

  // Queues a screenshot taken when the dialog next waits for input; its file.
  std::string push_shot(const char* name) {
    const char* keep = getenv("ZOLT_DIALOG_SHOTS");
    std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(std::string(name) + ".png");
    queue_shot(path);
    return path;
  }

  Scratch_Dir dir;
};

#endif
