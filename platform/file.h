#ifndef ZOLT_PLATFORM_FILE_H
#define ZOLT_PLATFORM_FILE_H

#include <cstddef>
#include <cstdio>
#include <string>

// File names in the program's texts and settings are written DOS-style
// ("data\pieces.bmp", ".\", "c:\tb"). These routines accept such names and
// open the same files here: a backslash is a directory separator and a drive
// prefix such as "c:" names the working directory (the program's own folder,
// where its settings file lives), so "c:\tb" is "./tb". Texts shown to the user keep the names
// as written.

// The host form of a program file name.
std::string host_path(const char* name);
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

// Removes a trailing "name\..\" step: c:\games\pgn\..\ becomes c:\games\.
void        simplify_path(char* path);

#endif
