#ifndef ZOLT_PLATFORM_RUN_FOLDER_H
#define ZOLT_PLATFORM_RUN_FOLDER_H

#include <string>

// Which folder holds the program's own files (platform/file.h, run_file),
// chosen once at start-up the same way for every mode:
// - the current folder when it holds the run-time files, as the repository
//   does after its set-up and as every folder the program has made does;
// - otherwise, for an installed program (one whose data folder, share/zolt,
//   stands beside the folder of the program file), the per-user folder
//   $XDG_DATA_HOME/zolt (~/.local/share/zolt when XDG_DATA_HOME is not set),
//   made on the first run and filled with links to the installed data;
// - a program without installed data (one run from its build folder) stays
//   in the current folder, as it always did.

// Whether folder holds the run-time files: the piece images data/pieces.bmp.
bool        holds_run_files(const std::string& folder);

// The data folder of a program file: the folder named by the relative path
// data_from_bin (e.g. "../share/zolt") from the program file's folder, when
// it holds the run-time files; "" otherwise.
std::string installed_data_folder(const std::string& program_file, const std::string& data_from_bin);
// The same for this program (/proc/self/exe and the path the build compiled in).
std::string installed_data_folder();

// $XDG_DATA_HOME/zolt when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/zolt (the home folder from the password file when HOME
// is not set); "" when there is no home folder.
std::string per_user_folder();

// Makes folder (and the folders above it) and gives it every entry of data
// that it lacks: a file as a link to the installed one, a folder as a folder
// of its own whose files are links (so that the user can add books or tables
// beside them). A link that no longer leads anywhere is made again; where no
// links can be made the files are copied. The user's own files are never
// touched. False, with the reason in error, when the folder cannot be made.
bool        fill_run_folder(const std::string& folder, const std::string& data, std::string& error);

// The whole choice; sets the run folder and returns it ("" for the current
// folder). When the per-user folder cannot be made, says so on standard
// error and runs on the installed data itself (the settings are then not
// kept).
std::string choose_run_folder();

#endif
