/*
 * Replays input from a script or from test code against a clock that moves only when it is read,
 * polled or waited on. The push functions and the script parser append items to one queue, each
 * stamped with the due time that the waits before it have built up. headless_poll and
 * headless_wait both draw from that queue through take, which also saves the screenshots it meets
 * on the way. headless_open must come first, as it resets this shared state and installs the clock
 * that the due times are measured on. Screenshots need an earlier headless_present, which supplies
 * the frame and palette.
 */
#include "platform/headless.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "platform/png_io.h"

// ITEM_SHOT is dealt with inside take and never reaches the caller; the other two end the call
// with an event.
enum Item_Kind { ITEM_EVENT, ITEM_SHOT, ITEM_QUIT };

struct Item {
    Item_Kind     kind;
    Display_Event event;
    std::string   file;     // ITEM_SHOT
    int64_t       due;      // clock time from which it may be handed out
};

static std::deque<Item> queue;
// Only headless_push_wait raises it, so items pushed between two waits share one due time and come
// out in the order they were pushed.
static int64_t due_base = 0;       // due time of the next queued item
// This is where the pointer will be after the whole queue has been played, not where the program
// sees it now; presses, releases and keys queued next take their position from it.
static int script_x = 320, script_y = 240;   // pointer as the queued items leave it
static bool script_mode = false;   // a script was given: its end is the end of input
static void (*idle_hook)() = nullptr;
static int64_t virtual_ms = 0;
// Borrowed from the last headless_present: the caller keeps ownership, and both must stay alive
// until the next present or headless_close.
static const Frame* live_frame = nullptr;
static const Palette* live_palette = nullptr;
static std::vector<Headless_Tone> tones;
static int shots = 0;
static std::string last_error;

// The virtual clock; every reading moves it on by a millisecond.
static int64_t virtual_source() { return virtual_ms++; }
// Remembers that the clock source was replaced, so that headless_close puts it back only in that
// case.
static bool virtual_installed = false;

// Looking at the time this way does not advance it, unlike a reading through virtual_source.
int64_t headless_clock() { return virtual_ms; }
void headless_clock_set(int64_t ms) { virtual_ms = ms; }

static void push_item(Item_Kind kind, const Display_Event& e, const std::string& file) {
    Item item;
    item.kind = kind;
    item.event = e;
    item.file = file;
    item.due = due_base;
    queue.push_back(item);
}

static Display_Event make_event(Display_Event_Type type) {
    // The braces zero the fields that an event of this type does not set.
    Display_Event e{};
    e.type = type;
    e.x = script_x;
    e.y = script_y;
    return e;
}

void headless_push(const Display_Event& event) {
    // Events built by the caller must move the tracked pointer too, or a later headless_push_press
    // would land at the old place.
    if (event.type == DE_MOTION || event.type == DE_PRESS || event.type == DE_RELEASE) {
        script_x = event.x;
        script_y = event.y;
    }
    push_item(ITEM_EVENT, event, "");
}

void headless_push_move(int x, int y) {
    script_x = x;
    script_y = y;
    push_item(ITEM_EVENT, make_event(DE_MOTION), "");
}

void headless_push_press(int button) {
    Display_Event e = make_event(DE_PRESS);
    e.button = button;
    push_item(ITEM_EVENT, e, "");
}

void headless_push_release(int button) {
    Display_Event e = make_event(DE_RELEASE);
    e.button = button;
    push_item(ITEM_EVENT, e, "");
}

void headless_push_click(int x, int y) {
    headless_push_move(x, y);
    headless_push_press(1);
    headless_push_release(1);
}

void headless_push_key(int code) {
    Display_Event e = make_event(DE_KEY);
    e.key = code;
    push_item(ITEM_EVENT, e, "");
}

void headless_push_wait(int ms) {
    if (ms < 0) return;
    // A pause counts from now when the earlier ones have already run out. With the clock at 100
    // and due_base 0, a wait of 50 gives 150, and another of 30 gives 180.
    int64_t now = clock_ms();
    if (due_base < now) due_base = now;
    due_base += ms;
}

int headless_pending() { return int(queue.size()); }

void headless_clear() {
    queue.clear();
    // Without this, items pushed after a clear would still wait for pauses that were queued before
    // it.
    due_base = 0;
}

void headless_on_idle(void (*hook)()) { idle_hook = hook; }

int headless_tone_count() { return int(tones.size()); }

Headless_Tone headless_tone(int i) {
    if (i < 0 || i >= int(tones.size())) return Headless_Tone{0, 0, 0};
    return tones[size_t(i)];
}

int headless_shot_count() { return shots; }

// script parsing

static void set_error(char* error, int size, const char* text) {
    if (error && size > 0) snprintf(error, size_t(size), "%s", text);
}

// Splits a line into words; the rest of the line after the first word is
// kept for "text".
static std::vector<std::string> split(const char* line) {
    std::vector<std::string> words;
    const char* p = line;
    while (*p) {
        while (*p && isspace(static_cast<unsigned char>(*p))) p++;
        if (!*p) break;
        const char* start = p;
        while (*p && !isspace(static_cast<unsigned char>(*p))) p++;
        words.emplace_back(start, size_t(p - start));
    }
    return words;
}

static bool parse_int(const std::string& word, long low, long high, int* value) {
    if (word.empty()) return false;
    char* end = nullptr;
    long v = strtol(word.c_str(), &end, 10);
    // The whole word must be a number, so "12x" fails at the x. Values outside low..high fail too,
    // and *value is then left untouched.
    if (*end || v < low || v > high) return false;
    *value = int(v);
    return true;
}

static bool parse_point(const std::string& xs, const std::string& ys, int* x, int* y) {
    return parse_int(xs, 0, SCREEN_WIDTH - 1, x) && parse_int(ys, 0, SCREEN_HEIGHT - 1, y);
}

static bool parse_button(const std::vector<std::string>& w, size_t at, int* button) {
    // A missing word means the left button, while anything after the button word is an error.
    if (w.size() <= at) {
        *button = 1;
        return true;
    }
    if (w.size() > at + 1) return false;
    if (strcasecmp(w[at].c_str(), "left") == 0) *button = 1;
    else if (strcasecmp(w[at].c_str(), "right") == 0) *button = 2;
    else return false;
    return true;
}

// The key code of a script key word such as "ctrl+q", "f1", "a" or "315".
static int parse_key(std::string word) {
    int mods = 0;
    for (;;) {
        size_t plus = word.find('+');
        // A plus at the start or the end is the key itself, not a separator: "shift++" loses its
        // prefix and leaves "+", which gives code 43.
        if (plus == std::string::npos || plus == 0 || plus + 1 == word.size()) break;
        std::string prefix = word.substr(0, plus);
        if (strcasecmp(prefix.c_str(), "ctrl") == 0) mods |= KEYMOD_CTRL;
        else if (strcasecmp(prefix.c_str(), "alt") == 0) mods |= KEYMOD_ALT;
        else if (strcasecmp(prefix.c_str(), "shift") == 0) mods |= KEYMOD_SHIFT;
        else return 0;
        word = word.substr(plus + 1);
    }
    Named_Key named = key_by_name(word.c_str());
    if (named != NK_NONE) return key_code(named, mods);
    // One character is taken as that character before numbers are tried, so "5" is the digit key
    // with code 53 while "27" is key code 27. A number with a prefix is refused.
    if (word.size() == 1) return key_code_char(static_cast<unsigned char>(word[0]), mods);
    int code;
    if (!mods && parse_int(word, 1, 0xFFFF, &code)) return code;
    return 0;
}

bool headless_parse_line(const char* line, char* error, int error_size) {
    const char* p = line;
    while (*p && isspace(static_cast<unsigned char>(*p))) p++;
    if (!*p || *p == '#') return true;
    // Each command checks its arguments completely before it queues anything, so a refused line
    // leaves the queue as it was. Command words must be in lower case, unlike key and button
    // names.
    std::vector<std::string> w = split(p);
    const std::string& cmd = w[0];
    int x, y, x2, y2, button, ms;
    char message[160];

    if (cmd == "wait") {
        if (w.size() != 2 || !parse_int(w[1], 0, 100000000, &ms)) {
            set_error(error, error_size, "wait needs a number of milliseconds");
            return false;
        }
        headless_push_wait(ms);
    } else if (cmd == "move") {
        if (w.size() != 3 || !parse_point(w[1], w[2], &x, &y)) {
            set_error(error, error_size, "move needs X (0..639) and Y (0..479)");
            return false;
        }
        headless_push_move(x, y);
    } else if (cmd == "down" || cmd == "up") {
        if (!parse_button(w, 1, &button)) {
            set_error(error, error_size, "down and up take \"left\" or \"right\"");
            return false;
        }
        if (cmd == "down") headless_push_press(button);
        else headless_push_release(button);
    } else if (cmd == "click") {
        if (w.size() < 3 || !parse_point(w[1], w[2], &x, &y) || !parse_button(w, 3, &button)) {
            set_error(error, error_size, "click needs X (0..639), Y (0..479) and maybe left or right");
            return false;
        }
        headless_push_move(x, y);
        headless_push_press(button);
        headless_push_release(button);
    } else if (cmd == "drag") {
        if (w.size() != 5 || !parse_point(w[1], w[2], &x, &y) || !parse_point(w[3], w[4], &x2, &y2)) {
            set_error(error, error_size, "drag needs X1 Y1 X2 Y2 on the screen");
            return false;
        }
        headless_push_move(x, y);
        headless_push_press(1);
        headless_push_move(x2, y2);
        headless_push_release(1);
    } else if (cmd == "key") {
        // 0 stands for no such key, which also covers combinations without a code, such as ctrl+5.
        int code = w.size() == 2 ? parse_key(w[1]) : 0;
        if (!code) {
            snprintf(message, sizeof message, "unknown key \"%s\"",
                     w.size() >= 2 ? w[1].c_str() : "");
            set_error(error, error_size, message);
            return false;
        }
        headless_push_key(code);
    } else if (cmd == "text") {
        // Read from the line itself, not from the words, so that inner spaces are kept. One
        // separator after "text" is dropped; a second space is already a key press.
        const char* rest = p + 4;
        if (*rest == ' ' || *rest == '\t') rest++;
        for (; *rest && *rest != '\n' && *rest != '\r'; rest++)
            headless_push_key(static_cast<unsigned char>(*rest));
    } else if (cmd == "shot") {
        if (w.size() != 2) {
            set_error(error, error_size, "shot needs one file name");
            return false;
        }
        // The picture is taken when take reaches this item, so its place in the queue decides
        // which screen is saved.
        push_item(ITEM_SHOT, make_event(DE_NONE), w[1]);
    } else if (cmd == "quit") {
        push_item(ITEM_QUIT, make_event(DE_QUIT), "");
    } else {
        snprintf(message, sizeof message, "unknown command \"%s\"", cmd.c_str());
        set_error(error, error_size, message);
        return false;
    }
    return true;
}

bool headless_load_script(const char* path, char* error, int error_size) {
    FILE* file = zolt_fopen(path, "r");
    char message[400];
    if (!file) {
        snprintf(message, sizeof message, "cannot open the events file %s", path);
        set_error(error, error_size, message);
        return false;
    }
    char line[1024];
    int number = 0;
    bool ok = true;
    // Cleared so that a reason reported after the loop cannot stem from an earlier, unrelated
    // call.
    errno = 0;
    while (ok && fgets(line, sizeof line, file)) {
        number++;
        char why[200];
        if (!headless_parse_line(line, why, sizeof why)) {
            snprintf(message, sizeof message, "events file %s line %d: %s", path, number, why);
            set_error(error, error_size, message);
            ok = false;
        }
    }
    // a folder opens like a file but cannot be read: not an empty script
    if (ok && ferror(file)) {
        snprintf(message, sizeof message, "cannot read the events file %s: %s", path,
                 strerror(errno ? errno : EIO));
        set_error(error, error_size, message);
        ok = false;
    }
    fclose(file);
    return ok;
}

// the backend operations

bool headless_open(const char* events_file) {
    last_error.clear();
    // a fresh start: nothing queued, logged or hooked from an earlier opening
    queue.clear();
    tones.clear();
    shots = 0;
    idle_hook = nullptr;
    script_x = 320;
    script_y = 240;
    // The clock must be in place before the script is loaded, because its wait lines read the time
    // while they are parsed.
    clock_set_source(virtual_source);
    virtual_installed = true;
    // The virtual time is not set back to 0 on opening; the first items are due from wherever it
    // stands.
    due_base = virtual_ms;
    script_mode = events_file != nullptr;
    if (script_mode) {
        char error[500];
        if (!headless_load_script(events_file, error, sizeof error)) {
            last_error = error;
            // A failed opening gives the normal time source back, since the virtual one would
            // otherwise stay in force.
            clock_set_source(nullptr);
            virtual_installed = false;
            return false;
        }
    }
    return true;
}

void headless_close() {
    if (virtual_installed) clock_set_source(nullptr);
    virtual_installed = false;
    // Dropped so that no shot can read a frame its owner has freed after closing.
    live_frame = nullptr;
    live_palette = nullptr;
}

const char* headless_error() { return last_error.c_str(); }

void headless_present(const Frame& frame, const Palette& palette) {
    // Only the address is kept, so a shot shows what the frame holds when the shot is taken,
    // including drawing done after this call.
    live_frame = &frame;
    live_palette = &palette;
}

void headless_tone(int hz, int ms) { tones.push_back(Headless_Tone{hz, ms, clock_ms()}); }

static void save_shot(const std::string& file) {
    // Before the first headless_present there is nothing to save, and the shot is passed over
    // without being counted.
    if (!live_frame || !live_palette) return;
    // Lets the failure report carry 0 when the write fails without setting a reason.
    errno = 0;
    if (png_write_indexed(file.c_str(), *live_frame, *live_palette)) shots++;
    else display_screenshot_failed(file.c_str(), errno);
}

// Hands out the head of the queue when it is due (or at once when waiting):
// shots on the way are taken, the end of the queue is a quit in script mode,
// due when the script's last wait is over.
static bool take(Display_Event& event, bool waiting) {
    for (;;) {
        if (queue.empty()) {
            // Without a script an empty queue means no input to a poll, but a waiting caller gets
            // a quit, as nothing could ever end its wait.
            if (!script_mode && !waiting) return false;
            if (script_mode && due_base > clock_ms()) {
                if (!waiting) return false;
                if (due_base > virtual_ms) virtual_ms = due_base;
            }
            event = make_event(DE_QUIT);
            return true;
        }
        Item& head = queue.front();
        if (head.due > clock_ms()) {
            if (!waiting) return false;
            // Jumps forward only: with the clock near 120 and the item due at 500, time becomes
            // 500. The item is then handed out without another look at the clock.
            if (head.due > virtual_ms) virtual_ms = head.due;
        }
        // Copied because head refers into the queue and is gone after pop_front.
        Item item = head;
        queue.pop_front();
        if (item.kind == ITEM_SHOT) {
            save_shot(item.file);
            // The next item gets its own due test, so a poll may save a shot and still report no
            // event.
            continue;
        }
        event = item.event;
        if (item.kind == ITEM_QUIT) event.type = DE_QUIT;
        return true;
    }
}

bool headless_poll(Display_Event& event) {
    if (take(event, false)) return true;
    // The hook replaces this step of the clock. Without it, a poll that finds an item not yet due
    // moves virtual time by 2 ms, one for the reading in take and one here.
    if (idle_hook) idle_hook();
    else virtual_ms++;
    return false;
}

// The result needs no check: when waiting, take returns only after it has filled event.
void headless_wait(Display_Event& event) { take(event, true); }
