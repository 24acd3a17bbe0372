/*
 * Writes files so that a save takes effect whole or leaves the earlier contents. Both classes hand
 * out a stdio stream whose buffer drains through sink_write() into the descriptor held in
 * File_Sink, where the first error waits until finish() looks at it. A caller opens, writes to
 * stream() and commits; commit() runs finish() itself if that has not been done. A failed write or
 * sync goes through fail(), which undoes the session, and the destructors use abandon() for the
 * same cleanup. The step hook and the fault budget are shared by all streams of the module.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/file.h"

static void (*step_hook)(int) = nullptr;
// Negative means no limit; otherwise it is the number of bytes that may still be written, counted
// over all streams together.
static long long fault_budget = -1;

void atomic_file_on_step(void (*hook)(int step)) { step_hook = hook; }
void atomic_file_fail_after(long long bytes) { fault_budget = bytes; }

static void step(int s) {
    if (step_hook) step_hook(s);
}

// The streams handed out write through these functions, so that every byte
// either reaches the descriptor or its error is kept for commit(), and so
// that tests can make the disk run full.
static ssize_t sink_write(void* cookie, const char* data, size_t size) {
    File_Sink* sink = static_cast<File_Sink*>(cookie);
    // After one error later blocks are refused, so no bytes land behind a gap. A cookie stream
    // takes 0 as a write error.
    if (sink->error) return 0;
    size_t done = 0;
    int why = 0;
    while (done < size) {
        size_t n = size - done;
        // With a budget of 10 and a block of 4096, the first pass writes 10 bytes and leaves a
        // budget of 0; the next pass gets n = 0 and stops with ENOSPC.
        if (fault_budget >= 0 && (long long)n > fault_budget) n = (size_t)fault_budget;
        if (n == 0) {
            why = ENOSPC;
            break;
        }
        ssize_t w = ::write(sink->fd, data + done, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            why = errno;
            break;
        }
        if (w == 0) {
            why = EIO;
            break;
        }
        done += (size_t)w;
        if (fault_budget >= 0) fault_budget -= w;
    }
    if (done > 0) step(ATOMIC_STEP_WRITE);
    if (done < size) sink->error = why ? why : EIO;
    // The short count makes stdio mark the stream as failed. It must not be negative, which is why
    // errors travel in sink->error.
    return (ssize_t)done;
}

static int sink_seek(void* cookie, off64_t* position, int whence) {
    File_Sink* sink = static_cast<File_Sink*>(cookie);
    off_t at = lseek(sink->fd, (off_t)*position, whence);
    if (at < 0) return -1;
    *position = at;
    return 0;
}

// The descriptor is closed by its owner, after it has been synced.
static int sink_close(void*) { return 0; }

// The stream keeps the pointer to sink as its cookie, so the sink has to outlive the stream and
// must not move.
static FILE* sink_stream(File_Sink* sink) {
    cookie_io_functions_t io;
    io.read = nullptr;
    io.write = sink_write;
    io.seek = sink_seek;
    io.close = sink_close;
    FILE* f = fopencookie(sink, "w", io);
    if (f) setvbuf(f, nullptr, _IOFBF, 1 << 16);
    return f;
}

// Drops what the stream still buffers and closes it without writing.
static void discard_stream(FILE*& f) {
    if (!f) return;
    // fclose() flushes pending output, so the buffer has to be emptied before it.
    __fpurge(f);
    fclose(f);
    f = nullptr;
}

// A name for the new file that no other save uses at the same time.
static std::string unique_suffix(int attempt) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    unsigned long long x = (unsigned long long)t.tv_nsec * 2654435761ull ^
                           (unsigned long long)getpid() << 20 ^ (unsigned long long)attempt << 40;
    char text[24];
    snprintf(text, sizeof text, "%08llx", x & 0xffffffffull);
    return text;
}

// A rename is lasting only when the folder's own entry is on the disk. "books/a" syncs "books",
// "/a" syncs "/", and a bare "a" syncs ".".
static void sync_folder(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int d = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return;
    // some file systems cannot sync a folder; the rename has happened anyway
    (void)fsync(d);
    close(d);
}

// ---------------------------------------------------------------- Atomic_File

Atomic_File::Atomic_File() : file(nullptr), sink{-1, 0}, finished(false), error_code(0) {}

Atomic_File::~Atomic_File() { abandon(); }

// The code comes by value, so the cleanup calls may change errno without losing the reason. It
// returns false so that callers can return its result directly.
bool Atomic_File::fail(int code) {
    error_code = code ? code : EIO;
    discard_stream(file);
    if (sink.fd >= 0) close(sink.fd);
    sink.fd = -1;
    finished = false;
    if (!temp.empty()) unlink(temp.c_str());
    temp.clear();
    return false;
}

void Atomic_File::abandon() {
    // After a successful commit() all three are empty, so the destructor leaves the saved file
    // alone.
    if (!file && sink.fd < 0 && temp.empty()) return;
    // Abandoning is not a failure in itself: the EIO that fail() records is replaced by the
    // earlier code.
    int keep = error_code;
    fail(EIO);
    error_code = keep;
}

bool Atomic_File::open(const char* name) {
    abandon();
    finished = false;
    error_code = 0;
    sink.error = 0;
    shown_name = name ? name : "";
    target = host_path(name);
    if (target.empty()) return fail(ENOENT);
    // a link is followed, so that the file it names is replaced and the link stays
    struct stat st;
    if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = realpath(target.c_str(), nullptr)) {
            target = real;
            free(real);
        }
    }
    bool exists = stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return fail(EISDIR);
    size_t slash = target.rfind('/');
    // Keeps the trailing slash, or is empty for a bare name, so it can be put straight before a
    // file name.
    std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    for (int attempt = 0; attempt < 100 && sink.fd < 0; attempt++) {
        temp = target + "." + unique_suffix(attempt) + ".tmp";
        // O_EXCL refuses a name that already exists; EEXIST then leads to another attempt, while
        // other errors end the loop.
        sink.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // The suffix adds 13 characters (a dot, eight hex digits and ".tmp"), which can push a
        // long name over the limit. The fallback drops the target's own name but stays in its
        // folder.
        if (sink.fd < 0 && errno == ENAMETOOLONG) {
            temp = folder + ".zolt." + unique_suffix(attempt) + ".tmp";
            sink.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        }
        if (sink.fd < 0 && errno != EEXIST) {
            int why = errno;
            // fail() unlinks whatever temp names, and this session did not create that file.
            temp.clear();
            return fail(why);
        }
    }
    if (sink.fd < 0) {
        temp.clear();
        return fail(EEXIST);
    }
    if (exists) {
        // the new file keeps the old one's permissions (and owner, where allowed)
        (void)fchmod(sink.fd, st.st_mode & 07777);
        if (geteuid() == 0) (void)!fchown(sink.fd, st.st_uid, st.st_gid);
    }
    file = sink_stream(&sink);
    if (!file) return fail(errno);
    return true;
}

bool Atomic_File::finish() {
    if (finished) return true;
    if (!file) {
        if (!error_code) error_code = EBADF;
        return false;
    }
    // An error stored by sink_write() wins over errno, because it is the original cause.
    if (fflush(file) != 0 && !sink.error) sink.error = errno ? errno : EIO;
    if (ferror(file) && !sink.error) sink.error = EIO;
    if (sink.error) return fail(sink.error);
    if (fsync(sink.fd) != 0) return fail(errno);
    // The buffer is already empty and sink_close() does nothing, so the descriptor stays open and
    // the result of its own close can be checked below.
    fclose(file);
    file = nullptr;
    int fd = sink.fd;
    // Cleared before the close, so that fail() does not close the same descriptor again. temp is
    // still set, so the new file can be removed.
    sink.fd = -1;
    if (close(fd) != 0) return fail(errno);
    finished = true;
    step(ATOMIC_STEP_SYNCED);
    return true;
}

bool Atomic_File::commit() {
    if (!finish()) return false;
    if (rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
    // From here the new file is the target; with temp empty, no later cleanup can unlink it.
    temp.clear();
    finished = false;
    step(ATOMIC_STEP_RENAMED);
    sync_folder(target);
    return true;
}

const char* Atomic_File::error() const { return strerror(error_code ? error_code : EIO); }

// ---------------------------------------------------------------- Append_File

Append_File::Append_File()
    : file(nullptr), sink{-1, 0}, finished(false), error_code(0), old_length(0) {}

Append_File::~Append_File() { abandon(); }

bool Append_File::fail(int code) {
    error_code = code ? code : EIO;
    // Buffered bytes are dropped before the cut, since flushing them afterwards would lengthen the
    // file again.
    discard_stream(file);
    if (sink.fd >= 0) {
        // nothing of this session stays: the file ends where it ended before
        if (ftruncate(sink.fd, (off_t)old_length) == 0) (void)fsync(sink.fd);
        close(sink.fd);
    }
    sink.fd = -1;
    finished = false;
    return false;
}

void Append_File::abandon() {
    if (!file && sink.fd < 0) return;
    int keep = error_code;
    fail(EIO);
    error_code = keep;
}

bool Append_File::open(const char* name) {
    abandon();
    finished = false;
    error_code = 0;
    sink.error = 0;
    shown_name = name ? name : "";
    std::string path = host_path(name);
    if (path.empty()) return fail(ENOENT);
    sink.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (sink.fd < 0) return fail(errno);
    struct stat st;
    if (fstat(sink.fd, &st) != 0) return fail(errno);
    if (S_ISDIR(st.st_mode)) return fail(EISDIR);
    // Taken before the first write. If a file of 1000 bytes has grown to 1300 when a write fails,
    // fail() cuts it back to 1000.
    old_length = (long long)st.st_size;
    // ftell tells the file's length from the start
    lseek(sink.fd, 0, SEEK_END);
    file = sink_stream(&sink);
    if (!file) return fail(errno);
    return true;
}

// The stream and descriptor stay open here, because cutting back needs the descriptor. Write
// nothing after this call: a second call returns at once, without flushing or checking.
bool Append_File::finish() {
    if (finished) return true;
    if (!file) {
        if (!error_code) error_code = EBADF;
        return false;
    }
    if (fflush(file) != 0 && !sink.error) sink.error = errno ? errno : EIO;
    if (ferror(file) && !sink.error) sink.error = EIO;
    if (sink.error) return fail(sink.error);
    if (fsync(sink.fd) != 0) return fail(errno);
    finished = true;
    step(ATOMIC_STEP_SYNCED);
    return true;
}

bool Append_File::commit() {
    if (!finish()) return false;
    fclose(file);
    file = nullptr;
    finished = false;
    int fd = sink.fd;
    // With file null and the descriptor at -1, abandon() returns early, so the destructor does not
    // cut back a committed file, even when the close reports an error.
    sink.fd = -1;
    if (close(fd) != 0) {
        // the bytes are on the disk already (synced above)
        error_code = errno;
        return false;
    }
    return true;
}

const char* Append_File::error() const { return strerror(error_code ? error_code : EIO); }

bool atomic_write_text(const char* name, const std::string& text, int* error_number) {
    Atomic_File out;
    bool ok = out.open(name);
    // The result of fwrite() is not needed: a write error stays in the sink and makes commit()
    // fail. An empty text gives an empty file.
    if (ok && !text.empty()) fwrite(text.data(), 1, text.size(), out.stream());
    if (ok) ok = out.commit();
    if (error_number) *error_number = ok ? 0 : out.error_number();
    return ok;
}
