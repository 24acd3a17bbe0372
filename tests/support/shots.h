// Screenshots taken by the headless backend, looked at in a test: a shot
// queued for the next time the program waits for input, and pixels counted in
// the files it wrote.
#ifndef ZOLT_TESTS_SUPPORT_SHOTS_H
#define ZOLT_TESTS_SUPPORT_SHOTS_H

#include <gtest/gtest.h>

#include <string>

#include "platform/frame.h"
#include "platform/headless.h"
#include "platform/png_io.h"

// Queues a screenshot into the file; a line the backend refuses fails the test.
inline void queue_shot(const std::string& file) {
  char error[200] = "";
  EXPECT_TRUE(headless_parse_line(("shot " + file).c_str(), error, sizeof error)) << error;
}

// Pixels that differ between two screenshots inside a box (the whole screen
// by default); -1 when one cannot be read.
inline int shot_difference(const std::string& a, const std::string& b, int x1 = 0, int y1 = 0,
                           int x2 = 639, int y2 = 479) {
  Palette palette;
  Frame* fa = png_read_indexed(a.c_str(), &palette);
  Frame* fb = png_read_indexed(b.c_str(), &palette);
  int n = -1;
  if (fa && fb) {
    n = 0;
    for (int y = y1; y <= y2; y++)
      for (int x = x1; x <= x2; x++) n += fa->pixels[y * fa->width + x] != fb->pixels[y * fb->width + x];
  }
  if (fa) frame_destroy(fa);
  if (fb) frame_destroy(fb);
  return n;
}

// Pixels of palette slot 1 (white, much of a text window) inside a box of
// a screenshot; -1 when it cannot be read.
inline int white_pixels(const std::string& shot, int x1, int y1, int x2, int y2) {
  Palette palette;
  Frame* f = png_read_indexed(shot.c_str(), &palette);
  if (!f) return -1;
  int n = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) n += f->pixels[y * f->width + x] == 1;
  frame_destroy(f);
  return n;
}

#endif
