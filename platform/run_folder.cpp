/*
 * Decides which folder the program works in and prepares it. choose_run_folder drives the rest: it
 * tries the current folder, then looks for installed data relative to the executable, then has
 * fill_run_folder populate the per-user folder from that data, and falls back to the data folder
 * itself. While filling, trouble with a single entry is passed over; only failure to make the top
 * folder counts as failure.
 */
#include "platform/run_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/file.h"

#ifndef ZOLT_DATA_FROM_BIN
#define ZOLT_DATA_FROM_BIN "../share/zolt"
#endif

static bool is_file(const std::string& path) {
    struct stat st;
    // stat follows links, so a link to a regular file counts as a file; a filled run folder
    // consists mostly of such links.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

static bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool holds_run_files(const std::string& folder) {
    // An empty name stands for the current folder; without the "." the path would start at the
    // root.
    return is_file((folder.empty() ? std::string(".") : folder) + "/data/pieces.bmp");
}

// For /usr/bin/zolt and "../share/zolt" the candidate is /usr/bin/../share/zolt, which realpath
// turns into /usr/share/zolt. The links made later therefore hold an absolute path without "..",
// whatever the current folder is.
std::string installed_data_folder(const std::string& program_file, const std::string& data_from_bin) {
    const size_t slash = program_file.rfind('/');
    if (slash == std::string::npos) return "";
    const std::string candidate = program_file.substr(0, slash + 1) + data_from_bin;
    if (!holds_run_files(candidate)) return "";
    char* real = realpath(candidate.c_str(), nullptr);
    if (real == nullptr) return "";
    std::string result = real;
    std::free(real);
    return result;
}

std::string installed_data_folder() {
    char buffer[PATH_MAX];
    // readlink does not terminate its result, so one byte is kept free for the zero added below.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    buffer[n] = '\0';
    return installed_data_folder(buffer, ZOLT_DATA_FROM_BIN);
}

std::string per_user_folder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/zolt";
    const char* home = std::getenv("HOME");
    // An empty HOME is treated like a missing one.
    if (home == nullptr || home[0] == '\0') {
        const struct passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') return "";
    return std::string(home) + "/.local/share/zolt";
}

// mkdir -p
static bool make_folders(const std::string& folder, int& error_number) {
    if (is_folder(folder)) return true;
    const size_t slash = folder.rfind('/');
    // Parents come first, by recursion. A slash at position 0 ends it: for "/a" there is no parent
    // to make.
    if (slash != std::string::npos && slash > 0 && !make_folders(folder.substr(0, slash), error_number))
        return false;
    // EEXIST is accepted when the folder has appeared since the check above, for example through a
    // second program starting at the same time.
    if (mkdir(folder.c_str(), 0777) == 0 || (errno == EEXIST && is_folder(folder))) return true;
    error_number = errno;
    return false;
}

static bool copy_file(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    if (in == nullptr) return false;
    // The copy grows under another name and is renamed when complete, so the final name never
    // stands for half a file.
    const std::string part = to + ".part";
    FILE* out = std::fopen(part.c_str(), "wb");
    if (out == nullptr) {
        std::fclose(in);
        return false;
    }
    char chunk[65536];
    bool ok = true;
    size_t n;
    while (ok && (n = std::fread(chunk, 1, sizeof chunk, in)) > 0) ok = std::fwrite(chunk, 1, n, out) == n;
    ok = !std::ferror(in) && ok;
    std::fclose(in);
    // fclose stands first so that the file is closed even when an earlier step failed.
    ok = std::fclose(out) == 0 && ok;
    if (ok) ok = std::rename(part.c_str(), to.c_str()) == 0;
    if (!ok) std::remove(part.c_str());
    return ok;
}

// The entry at path when it is missing or a link that leads nowhere: a link
// to target, or else a copy of it.
static void give_file(const std::string& target, const std::string& path) {
    struct stat st;
    // lstat looks at the link itself, the stat below at what it leads to; only a link whose target
    // cannot be reached gets past the return.
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode) || stat(path.c_str(), &st) == 0) return;   // there, or a live link
        unlink(path.c_str());
    }
    if (symlink(target.c_str(), path.c_str()) == 0) return;
    copy_file(target, path);
}

// A folder that cannot be opened gives an empty list, the same as an empty one.
static std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (struct dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

bool fill_run_folder(const std::string& folder, const std::string& data, std::string& error) {
    int error_number = 0;
    if (!make_folders(folder, error_number)) {
        error = std::strerror(error_number);
        return false;
    }
    // Goes one level deep: data/pieces.bmp under the data folder is given to the same place under
    // folder, but folders inside a subfolder are skipped.
    for (const std::string& name : entries(data)) {
        const std::string from = data + "/" + name, to = folder + "/" + name;
        if (is_folder(from)) {
            struct stat st;
            // a folder the user made a link of stays as it is; one that
            // leads nowhere gives way to a folder of links
            if (lstat(to.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
                if (stat(to.c_str(), &st) == 0) continue;
                unlink(to.c_str());
            }
            if (!make_folders(to, error_number)) continue;
            for (const std::string& inner : entries(from))
                if (is_file(from + "/" + inner)) give_file(from + "/" + inner, to + "/" + inner);
        } else if (is_file(from)) {
            give_file(from, to);
        }
    }
    return true;
}

std::string choose_run_folder() {
    // Resets the choice first, so that the early returns below leave the current folder in force.
    set_run_folder("");
    if (holds_run_files(".")) return "";
    const std::string data = installed_data_folder();
    if (data.empty()) return "";
    const std::string folder = per_user_folder();
    // This text remains only when per_user_folder finds nothing, as fill_run_folder is then not
    // called; when that fails it replaces the text.
    std::string error = "there is no home folder";
    // Runs at each start that gets this far, not just the first, so entries newly added to the
    // installed data are linked too.
    if (!folder.empty() && fill_run_folder(folder, data, error)) {
        set_run_folder(folder.c_str());
        return folder;
    }
    std::fprintf(stderr,
                 "warning: the folder %s could not be made (%s); Zolt runs on its installed data "
                 "in %s and keeps no settings \n",
                 folder.empty() ? "~/.local/share/zolt" : folder.c_str(), error.c_str(), data.c_str());
    set_run_folder(data.c_str());
    return data;
}
