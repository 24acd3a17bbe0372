#ifndef ZOLT_PLATFORM_ATOMIC_FILE_H
#define ZOLT_PLATFORM_ATOMIC_FILE_H

#include <cstdio>
#include <string>

// Saving without losing the file that was there before.
//
// Atomic_File replaces a file whole or not at all. open() creates a new file
// beside the target, in the same folder (so that the final rename stays on
// one file system), and hands out a stream to write into. commit() flushes
// the stream, syncs the new file to the disk, renames it over the target and
// syncs the folder. Until the rename the old file is untouched; after it the
// new one is complete, so a program killed at any point leaves either. A
// failure at any step (full disk, no permission, a missing folder, the name
// of a folder) removes the new file, keeps the old one and makes commit()
// (or open()) return false, with the reason in error_number() and error().
// The new file takes the permissions of the old one.
//
// Append_File grows a file at its end all or nothing: commit() flushes and
// syncs, and when any write failed (a short write) the file is cut back to
// the length it had when it was opened, so that no partial record stays at
// its end.
//
// Names are program file names (platform/file.h): "books\book.htb" is the
// file books/book.htb.

// Where a stream of this module writes: the descriptor, and the first write
// error (an errno value, 0 while none).
struct File_Sink {
    int fd;
    int error;
};

class Atomic_File {
public:
    Atomic_File();
    ~Atomic_File();                 // a file not committed is abandoned
    Atomic_File(const Atomic_File&) = delete;
    Atomic_File& operator=(const Atomic_File&) = delete;
    bool        open(const char* name);
    FILE*       stream() const { return file; }
    // The new file complete and on the disk, not yet in place. Two files that
    // belong together are both finished before either is committed, so that
    // a failure in one replaces neither.
    bool        finish();
    bool        commit();           // finishes when not yet done, then renames
    void        abandon();          // removes the new file; the old one stays
    bool        is_open() const { return file != nullptr || finished; }
    int         error_number() const { return error_code; }
    const char* error() const;      // the reason of the last failure, in words
    const char* name() const { return shown_name.c_str(); }

private:
    bool        fail(int code);
    FILE*       file;
    File_Sink   sink;
    bool        finished;
    int         error_code;
    std::string shown_name;         // as the caller named it
    std::string target;             // the host path that is replaced
    std::string temp;               // the new file until the rename
};

class Append_File {
public:
    Append_File();
    ~Append_File();                 // a file not committed is cut back
    Append_File(const Append_File&) = delete;
    Append_File& operator=(const Append_File&) = delete;
    bool        open(const char* name);   // created when missing
    FILE*       stream() const { return file; }
    // Everything written is on the disk; the file can still be cut back.
    // Two files that grow together (an archive and its index) are both
    // finished before either is committed.
    bool        finish();
    bool        commit();           // finishes when not yet done, then closes
    void        abandon();          // cuts the file back to its old length
    bool        is_open() const { return file != nullptr; }
    int         error_number() const { return error_code; }
    const char* error() const;
    const char* name() const { return shown_name.c_str(); }

private:
    bool        fail(int code);
    FILE*       file;
    File_Sink   sink;
    bool        finished;
    int         error_code;
    long long   old_length;
    std::string shown_name;
};

// Writes a whole text into a file through Atomic_File; false (with the
// reason in *error_number when given) when it could not be written.
bool atomic_write_text(const char* name, const std::string& text, int* error_number = nullptr);

// ---------------------------------------------------------------- test hooks

// The steps of a save, as reported to the step hook.
enum Atomic_Step {
    ATOMIC_STEP_WRITE,          // a block of bytes has reached the new file
    ATOMIC_STEP_SYNCED,         // the new file is complete and on the disk
    ATOMIC_STEP_RENAMED,        // it has replaced the old one
};
// Called at every step of every save through this module (nullptr: none).
// Tests stop a writer there to see what a killed program leaves.
void atomic_file_on_step(void (*hook)(int step));
// From now on, files written through this module accept this many more bytes
// in all and then fail as on a full disk (ENOSPC); a negative count turns the
// fault off.
void atomic_file_fail_after(long long bytes);

#endif
