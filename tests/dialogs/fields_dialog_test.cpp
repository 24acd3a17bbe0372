// The header-field dialog, driven by keys in the headless screen.
#include "tests/support/headless_screen.h"
#include "screen/language.h"
#include "platform/keys.h"
#include "dialogs/fields_dialog.h"
#include "records/pgn.h"

namespace {

class FieldsDialog : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    init_language();
    language = 0;
  }
};

TEST_F(FieldsDialog, EditsTheFieldsAndRestoresTheScreen) {
  fill_pattern();
  std::vector<uint8_t> before = snapshot();
  PGN g;
  snprintf(g.fields[0], 21, "%s", "Ev");
  snprintf(g.fields[6], 21, "%s", "1-0");
  // The whole key script is queued first, because show_fields runs the dialog from opening to
  // closing within one call.
  headless_push_key(TG_KEY_DOWN);
  push_text("Here");
  headless_push_key(TG_KEY_UP);
  headless_push_key(TG_KEY_UP);  // not beyond the first entry
  push_text("X");
  // Eight steps lead from entry 0 to entry 8; the other four must leave the selection there, so
  // the 7 lands in fields[8].
  for (int i = 0; i < 12; i++) headless_push_key(TG_KEY_DOWN);  // nor beyond the last
  push_text("7");
  headless_push_key(TG_KEY_ENTER);
  show_fields(g);
  EXPECT_EQ(headless_pending(), 0);
  EXPECT_EQ(std::string(g.fields[1]), "Here");
  // Looks only for the typed letter, so the cursor's place in an already filled entry does not
  // matter.
  EXPECT_NE(std::string(g.fields[0]).find('X'), std::string::npos);
  EXPECT_NE(std::string(g.fields[0]).find("Ev"), std::string::npos);
  EXPECT_NE(std::string(g.fields[8]).find('7'), std::string::npos);
  // The selection passed over this entry without typing, so its text must come back unchanged.
  EXPECT_EQ(std::string(g.fields[6]), "1-0");
  EXPECT_EQ(changed_pixels(before), 0);
}

}  // namespace
