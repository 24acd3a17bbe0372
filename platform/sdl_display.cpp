#include "platform/sdl_display.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/keys.h"

static SDL_Window* window = nullptr;
static SDL_Renderer* renderer = nullptr;
static SDL_Texture* texture = nullptr;
static std::vector<uint32_t> rgb_pixels;
static char error_text[300] = "";
static std::deque<Display_Event> pending_text;   // characters of a text event not yet handed out
static int pointer_x = 320, pointer_y = 240;
static SDL_Keycode swallow_text = 0;             // the character of a Ctrl/Alt combination just seen

static SDL_AudioDeviceID audio = 0;
static bool audio_tried = false;
static int audio_rate = 44100;

static int clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

bool window_open() {
    error_text[0] = 0;
    // No X11 or Wayland display to open a window on (a driver such as kmsdrm
    // can still be asked for by name through SDL_VIDEODRIVER).
    if (!getenv("SDL_VIDEODRIVER") && !getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) {
        snprintf(error_text, sizeof error_text, "cannot open a window (no display found)");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        snprintf(error_text, sizeof error_text, "cannot open a window (%s)", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to drivers that draw nowhere; a window
    // nobody sees is no window, unless such a driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!getenv("SDL_VIDEODRIVER") && driver &&
        (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0)) {
        snprintf(error_text, sizeof error_text, "cannot open a window (no display found)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // twice the size when the screen has room for it and a title bar
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 2 * SCREEN_WIDTH &&
        usable.h >= 2 * SCREEN_HEIGHT + 32)
        scale = 2;
    window = SDL_CreateWindow("Zolt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale, SDL_WINDOW_RESIZABLE);
    if (window) renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer)
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!texture) {
        snprintf(error_text, sizeof error_text, "cannot open a window (%s)", SDL_GetError());
        window_close();
        return false;
    }
    SDL_SetWindowMinimumSize(window, SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_RenderSetLogicalSize(renderer, SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    rgb_pixels.assign(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT, 0xFF000000u);
    SDL_StartTextInput();
    pointer_x = 320;
    pointer_y = 240;
    return true;
}

void window_close() {
    if (audio) SDL_CloseAudioDevice(audio);
    audio = 0;
    audio_tried = false;
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    pending_text.clear();
    SDL_Quit();
}

const char* window_error() { return error_text; }

static void render() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

void window_present(const Frame& frame, const Palette& palette) {
    if (!texture || frame.width != SCREEN_WIDTH || frame.height != SCREEN_HEIGHT) return;
    uint32_t lut[256];
    for (int i = 0; i < 256; i++)
        lut[i] = 0xFF000000u | uint32_t(palette.rgb[i][0]) << 16 | uint32_t(palette.rgb[i][1]) << 8 |
                 palette.rgb[i][2];
    size_t n = rgb_pixels.size();
    for (size_t i = 0; i < n; i++) rgb_pixels[i] = lut[frame.pixels[i]];
    SDL_UpdateTexture(texture, nullptr, rgb_pixels.data(), SCREEN_WIDTH * 4);
    render();
}

static int mods_of(Uint16 mod) {
    int mods = 0;
    if (mod & KMOD_SHIFT) mods |= KEYMOD_SHIFT;
    if (mod & KMOD_CTRL) mods |= KEYMOD_CTRL;
    if (mod & KMOD_LALT) mods |= KEYMOD_ALT;   // AltGr types characters, it is no Alt
    return mods;
}

static Named_Key named_of(SDL_Keycode sym, Uint16 mod) {
    bool numlock = (mod & KMOD_NUM) != 0;
    switch (sym) {
    case SDLK_F1: return NK_F1;   case SDLK_F2: return NK_F2;   case SDLK_F3: return NK_F3;
    case SDLK_F4: return NK_F4;   case SDLK_F5: return NK_F5;   case SDLK_F6: return NK_F6;
    case SDLK_F7: return NK_F7;   case SDLK_F8: return NK_F8;   case SDLK_F9: return NK_F9;
    case SDLK_F10: return NK_F10; case SDLK_F11: return NK_F11; case SDLK_F12: return NK_F12;
    case SDLK_UP: return NK_UP;   case SDLK_DOWN: return NK_DOWN;
    case SDLK_LEFT: return NK_LEFT; case SDLK_RIGHT: return NK_RIGHT;
    case SDLK_HOME: return NK_HOME; case SDLK_END: return NK_END;
    case SDLK_PAGEUP: return NK_PAGE_UP; case SDLK_PAGEDOWN: return NK_PAGE_DOWN;
    case SDLK_INSERT: return NK_INSERT; case SDLK_DELETE: return NK_DELETE;
    case SDLK_BACKSPACE: return NK_BACKSPACE; case SDLK_TAB: return NK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return NK_ENTER;
    case SDLK_ESCAPE: return NK_ESCAPE;
    default: break;
    }
    if (numlock) return NK_NONE;   // the keypad then types digits as text
    switch (sym) {
    case SDLK_KP_7: return NK_HOME;  case SDLK_KP_8: return NK_UP;    case SDLK_KP_9: return NK_PAGE_UP;
    case SDLK_KP_4: return NK_LEFT;  case SDLK_KP_6: return NK_RIGHT;
    case SDLK_KP_1: return NK_END;   case SDLK_KP_2: return NK_DOWN;  case SDLK_KP_3: return NK_PAGE_DOWN;
    case SDLK_KP_0: return NK_INSERT; case SDLK_KP_PERIOD: return NK_DELETE;
    default: return NK_NONE;
    }
}

// Appends the characters of a UTF-8 text; characters beyond U+00FF have no
// code in the program's fonts and are left out.
static void queue_text(const char* text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        int code = -1;
        if (*p < 0x80) {
            code = *p++;
        } else if ((*p & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
            code = (*p & 0x1F) << 6 | (p[1] & 0x3F);
            p += 2;
        } else {
            p++;
            while ((*p & 0xC0) == 0x80) p++;
        }
        if (code >= 32 && code != 127 && code <= 0xFF && !(code >= 0x80 && code < 0xA0)) {
            Display_Event e{};
            e.type = DE_KEY;
            e.key = code;
            e.x = pointer_x;
            e.y = pointer_y;
            e.mods = mods_of(SDL_GetModState());
            pending_text.push_back(e);
        }
    }
}

bool sdl_translate_event(const SDL_Event& sdl, Display_Event& event) {
    event = Display_Event{};
    event.x = pointer_x;
    event.y = pointer_y;
    SDL_Keycode swallow = swallow_text;
    swallow_text = 0;
    switch (sdl.type) {
    case SDL_QUIT:
        event.type = DE_QUIT;
        return true;
    case SDL_MOUSEMOTION:
        pointer_x = event.x = clamp(sdl.motion.x, 0, SCREEN_WIDTH - 1);
        pointer_y = event.y = clamp(sdl.motion.y, 0, SCREEN_HEIGHT - 1);
        event.type = DE_MOTION;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (sdl.button.button != SDL_BUTTON_LEFT && sdl.button.button != SDL_BUTTON_RIGHT) return false;
        pointer_x = event.x = clamp(sdl.button.x, 0, SCREEN_WIDTH - 1);
        pointer_y = event.y = clamp(sdl.button.y, 0, SCREEN_HEIGHT - 1);
        event.type = sdl.type == SDL_MOUSEBUTTONDOWN ? DE_PRESS : DE_RELEASE;
        event.button = sdl.button.button == SDL_BUTTON_LEFT ? 1 : 2;
        return true;
    case SDL_KEYDOWN: {
        SDL_Keycode sym = sdl.key.keysym.sym;
        Uint16 mod = sdl.key.keysym.mod;
        int mods = mods_of(mod);
        int code = 0;
        Named_Key named = named_of(sym, mod);
        if (named == NK_ENTER && (mods & KEYMOD_ALT)) {
            // Alt+Enter switches between the window and the full screen
            if (window) {
                bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            return false;
        }
        if (named != NK_NONE) {
            code = key_code(named, mods);
        } else if (sym > 32 && sym < 127 && (mods & (KEYMOD_CTRL | KEYMOD_ALT))) {
            code = key_code_char(int(sym), mods);
            swallow_text = sym;
        } else if (sym == SDLK_SPACE && (mods & (KEYMOD_CTRL | KEYMOD_ALT))) {
            code = key_code(NK_SPACE, mods);
            swallow_text = sym;
        }
        if (!code) return false;   // modifiers alone; characters come as text
        event.type = DE_KEY;
        event.key = code;
        event.mods = mods;
        return true;
    }
    case SDL_TEXTINPUT: {
        const char* text = sdl.text.text;
        if (swallow && text[0] == char(swallow) && text[1] == 0) return false;
        queue_text(text);
        if (pending_text.empty()) return false;
        event = pending_text.front();
        pending_text.pop_front();
        return true;
    }
    default:
        return false;
    }
}

// Window events that need the picture drawn again.
static void handle_window_event(const SDL_Event& sdl) {
    if (sdl.type == SDL_WINDOWEVENT && renderer &&
        (sdl.window.event == SDL_WINDOWEVENT_EXPOSED ||
         sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        render();
}

bool window_poll(Display_Event& event) {
    if (!pending_text.empty()) {
        event = pending_text.front();
        pending_text.pop_front();
        return true;
    }
    // The search polls thousands of times a second; asking the system for
    // new input every 2 ms is enough and keeps the polls cheap.
    static Uint32 last_pump = 0;
    Uint32 now = SDL_GetTicks();
    if (now - last_pump >= 2) {
        SDL_PumpEvents();
        last_pump = now;
    }
    SDL_Event sdl;
    while (SDL_PeepEvents(&sdl, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (sdl_translate_event(sdl, event)) return true;
        handle_window_event(sdl);
    }
    // A program idling in a polling loop asks many times a millisecond;
    // beyond 20 empty polls in one millisecond it sleeps a millisecond
    // instead of burning the processor. The search, which polls every 1001
    // nodes, stays far below that rate and is never slowed.
    static Uint32 poll_ms = 0;
    static int empty_polls = 0;
    if (now != poll_ms) {
        poll_ms = now;
        empty_polls = 0;
    }
    if (++empty_polls > 20) SDL_Delay(1);
    return false;
}

void window_wait(Display_Event& event) {
    if (window_poll(event)) return;
    SDL_Event sdl;
    for (;;) {
        if (!SDL_WaitEvent(&sdl)) {
            event = Display_Event{};
            event.type = DE_QUIT;
            return;
        }
        if (sdl_translate_event(sdl, event)) return;
        handle_window_event(sdl);
    }
}

// The sound libraries under SDL (ALSA above all) report a missing device on
// standard error themselves, in several lines of their own. While the device
// is looked for, standard error goes nowhere; the program then says in one
// line of its own what SDL found.
static int silence_stderr() {
    fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int nowhere = open("/dev/null", O_WRONLY);
    if (saved >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) close(nowhere);
    return saved;
}

static void restore_stderr(int saved) {
    if (saved < 0) return;
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}

// Sound: the audio device is opened at the first beep; without one the
// program says so once and runs on silently.
static bool open_audio() {
    if (audio_tried) return audio != 0;
    audio_tried = true;
    int saved = silence_stderr();
    bool ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (ready) {
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audio) audio_rate = have.freq;
    }
    restore_stderr(saved);
    if (!ready) {
        fprintf(stderr, "warning: no sound (%s), beeps are off \n", SDL_GetError());
        return false;
    }
    if (!audio) {
        fprintf(stderr, "warning: no sound device (%s), beeps are off \n", SDL_GetError());
        return false;
    }
    SDL_PauseAudioDevice(audio, 0);
    return true;
}

void window_tone(int hz, int ms) {
    if (hz <= 0 || ms <= 0 || !open_audio()) return;
    int n = audio_rate * ms / 1000;
    int half = audio_rate / (2 * hz);
    if (half < 1) half = 1;
    std::vector<int16_t> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) samples[size_t(i)] = (i / half) & 1 ? -4000 : 4000;
    SDL_QueueAudio(audio, samples.data(), Uint32(n * 2));
}

void window_show_pointer(bool on) { SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE); }
