// The window backend's translation of SDL events; only built into the
// program when SDL2 is there. The video driver is forced to "dummy" so that
// no window ever appears.
#ifdef HAVE_SDL2

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/sdl_display.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

static SDL_Event key_down(SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

static SDL_Event text(const char* s) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    strncpy(e.text.text, s, sizeof e.text.text - 1);
    return e;
}

TEST(SdlKeys, KeyDownTranslation) {
    struct { SDL_Keycode sym; Uint16 mod; int code; } cases[] = {
        {SDLK_F1, 0, 315},              {SDLK_UP, 0, 584},             {SDLK_LEFT, 0, 587},
        {SDLK_RIGHT, 0, 589},           {SDLK_DOWN, 0, 592},           {SDLK_UP, KMOD_LALT, 408},
        {SDLK_LEFT, KMOD_LALT, 411},    {SDLK_RIGHT, KMOD_LALT, 413},  {SDLK_DOWN, KMOD_LALT, 416},
        {SDLK_UP, KMOD_LCTRL, 653},     {SDLK_LEFT, KMOD_RCTRL, 627},  {SDLK_RIGHT, KMOD_LCTRL, 628},
        {SDLK_DOWN, KMOD_LCTRL, 657},   {SDLK_DELETE, 0, 595},         {SDLK_BACKSPACE, 0, 8},
        {SDLK_ESCAPE, 0, 27},           {SDLK_RETURN, 0, 13},          {SDLK_KP_ENTER, 0, 13},
        {SDLK_TAB, 0, 9},               {SDLK_q, KMOD_LCTRL, 0x11},    {SDLK_n, KMOD_LCTRL, 0x0E},
        {SDLK_e, KMOD_LCTRL, 0x05},     {SDLK_KP_8, 0, 584},           {SDLK_KP_PERIOD, 0, 595},
    };
    for (auto& c : cases) {
        Display_Event e;
        ASSERT_TRUE(sdl_translate_event(key_down(c.sym, c.mod), e)) << c.sym;
        EXPECT_EQ(e.type, DE_KEY);
        EXPECT_EQ(e.key, c.code) << c.sym;
    }
    // modifiers alone, plain characters (they come as text) and number-lock
    // keypad digits give nothing here
    Display_Event e;
    EXPECT_FALSE(sdl_translate_event(key_down(SDLK_LSHIFT, KMOD_LSHIFT), e));
    EXPECT_FALSE(sdl_translate_event(key_down(SDLK_a, 0), e));
    EXPECT_FALSE(sdl_translate_event(key_down(SDLK_SPACE, 0), e));
    EXPECT_FALSE(sdl_translate_event(key_down(SDLK_KP_8, KMOD_NUM), e));
    // Alt+Enter belongs to the window (full screen), not to the program
    EXPECT_FALSE(sdl_translate_event(key_down(SDLK_RETURN, KMOD_LALT), e));
}

TEST(SdlKeys, TextInputGivesCharacters) {
    Display_Event e;
    ASSERT_TRUE(sdl_translate_event(text("a"), e));
    EXPECT_EQ(e.key, 'a');
    // several characters: the first now, the others from the queue
    ASSERT_TRUE(sdl_translate_event(text("x\xc3\xa9y"), e));   // x é y
    EXPECT_EQ(e.key, 'x');
    ASSERT_TRUE(window_poll(e));
    EXPECT_EQ(e.key, 0xE9);
    ASSERT_TRUE(window_poll(e));
    EXPECT_EQ(e.key, 'y');
    // characters outside Latin-1 are left out
    EXPECT_FALSE(sdl_translate_event(text("\xe2\x82\xac"), e));
    // the character of an Alt combination is not typed as well
    ASSERT_TRUE(sdl_translate_event(key_down(SDLK_x, KMOD_LALT), e));
    EXPECT_FALSE(sdl_translate_event(text("x"), e));
}

TEST(SdlMouse, ButtonsAndPositions) {
    SDL_Event s{};
    s.type = SDL_MOUSEBUTTONDOWN;
    s.button.button = SDL_BUTTON_LEFT;
    s.button.x = 123;
    s.button.y = 45;
    Display_Event e;
    ASSERT_TRUE(sdl_translate_event(s, e));
    EXPECT_EQ(e.type, DE_PRESS);
    EXPECT_EQ(e.button, 1);
    EXPECT_EQ(e.x, 123);
    EXPECT_EQ(e.y, 45);
    s.type = SDL_MOUSEBUTTONUP;
    s.button.button = SDL_BUTTON_RIGHT;
    ASSERT_TRUE(sdl_translate_event(s, e));
    EXPECT_EQ(e.type, DE_RELEASE);
    EXPECT_EQ(e.button, 2);
    s.button.button = SDL_BUTTON_MIDDLE;
    EXPECT_FALSE(sdl_translate_event(s, e));
    // positions in the borders around the picture are kept on the screen
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 700;
    m.motion.y = -3;
    ASSERT_TRUE(sdl_translate_event(m, e));
    EXPECT_EQ(e.x, 639);
    EXPECT_EQ(e.y, 0);
    SDL_Event q{};
    q.type = SDL_QUIT;
    ASSERT_TRUE(sdl_translate_event(q, e));
    EXPECT_EQ(e.type, DE_QUIT);
}

TEST(SdlWindow, OpensPresentsAndReadsPushedEvents) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(window_open()) << window_error();
    Frame* f = frame_create(640, 480);
    Palette p{};
    window_present(*f, p);
    SDL_Event s = key_down(SDLK_F1, 0);
    SDL_PushEvent(&s);
    s = text("k");
    SDL_PushEvent(&s);
    Display_Event e;
    ASSERT_TRUE(window_poll(e));
    EXPECT_EQ(e.key, 315);
    window_wait(e);
    EXPECT_EQ(e.key, 'k');
    EXPECT_FALSE(window_poll(e));
    window_tone(500, 20);
    window_close();
    frame_destroy(f);
}

// No sound device: the ALSA driver forced, with a configuration that knows no
// device. The library's own error lines stay away; the program's one warning
// is all that the beeps print, once.
TEST(SdlWindow, NoSoundDeviceGivesOneLineOnly) {
    Scratch_Dir scratch(Scratch_Dir::STAY, "zolt_alsa_");
    ASSERT_TRUE(scratch.ok());
    const std::string config = scratch.file("alsa.conf");
    write_file(config, "");   // an empty configuration: no "default" device
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    ASSERT_TRUE(window_open()) << window_error();
    testing::internal::CaptureStderr();
    window_tone(500, 20);
    window_tone(1000, 20);
    std::string said = testing::internal::GetCapturedStderr();
    window_close();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("warning: no sound", 0), 0u) << said;
}

TEST(SdlWindow, FailureToOpenIsReported) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(window_open());
    EXPECT_NE(strstr(window_error(), "cannot open a window"), nullptr);
}

#endif
