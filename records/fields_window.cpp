// The header fields of the current game in the fields window of the main screen.
#include <cstdio>

#include "position/flags.h"
#include "records/pgn.h"
#include "screen/screen.h"

// The nine fields in the fields window of the main screen, "%8s %s" each.
void PGN::plot_fields() {
  if (!screen_in_use || use_large) return;
  fieldswindow.clear();
  for (int i = 0; i < PGN_FIELDS; i++) {
    char line[40];
    snprintf(line, sizeof line, "%8s %s", pgn_field_name[i], fields[i]);
    fieldswindow.text(0, i, line, black);
  }
}
