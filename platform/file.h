#ifndef ZOLT_PLATFORM_FILE_H
#define ZOLT_PLATFORM_FILE_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// File names in the program's texts and settings are written DOS-style
// ("data\pieces.bmp", ".\", "c:\tb"). These routines accept such names and
// open the same files here: a backslash is a directory separator and a drive
// prefix such as "c:" names the run folder (the program's own folder, where
// its settings file lives), so "c:\tb" is "./tb" when the program runs in its
// own folder. Texts shown to the user keep the names as written.
//
// The run folder holds the program's own files: the settings and the game
// in progress, data\ (fonts, piece images, ECO table), books\ and the
// tablebase folder tb. Start-up chooses it (platform/run_folder.h). While it
// is the current folder (the default) every name is taken from the current
// folder. Names the user types - on the command line, in console commands,
// engine-protocol options, the file selector - always name files of the
// current folder, where they were typed; only the program's own names go
// through run_file.

// The host form of a program file name.
std::string host_path(const char* name);

// The run folder as set; "" (the default) is the current folder.
void        set_run_folder(const char* folder);
const char* run_folder();
// The name under which a program file of the run folder is opened: the name
// itself while the run folder is the current one (so messages show it as
// before), else the host path of the file inside the run folder. An absolute
// name or one with a drive prefix is returned as it is.
std::string run_file(const char* name);
// fopen of a program file name; nullptr when the file cannot be opened.
FILE*       zolt_fopen(const char* name, const char* mode);
// Whether the file can be opened for reading.
bool        fexist(const char* name);

// Tells that a file could not be written, and why (an errno value, 0 when
// not known): "warning: file NAME could not be written (REASON); it is left
// as it was" on standard output, then through report_unwritten_on_screen,
// which the screen installs when it is built (the error window while the
// graphical screen is up).
void        report_unwritten(const char* name, int error_number);
extern void (*report_unwritten_on_screen)(const char* name, int error_number);

// Each list holds at most this many names, then a null pointer.
const int DIRECTORY_LIMIT = 1000;

// The subdirectories of path (including "." and "..") sorted, followed by the
// regular files whose names end in "." + extension, sorted, ended by a null
// pointer. dirs and files receive the two counts. A directory holding more
// names than a list has room for is listed in part.
char**      directory(const char* path, const char* extension, int* dirs, int* files);
void        free_directory(char** list);

// The files a name given by the user stands for: the name itself when it
// holds no "*", "?" or "[" (nothing when there is no such file), else the
// files its pattern matches, sorted by name.
std::vector<std::string> expand_file_pattern(const char* name);

// Removes a trailing "name\..\" step: c:\games\pgn\..\ becomes c:\games\.
void        simplify_path(char* path);

#endif
