/*
 * Turns the program's file names, with drive letters and backslashes, into host paths, and builds
 * opening, listing and pattern matching on that. Names with a drive letter resolve against the run
 * folder, so set_run_folder() has to come before their use. directory() returns a static array
 * that the next call overwrites; pass it to free_directory() before listing again.
 */
#include "platform/file.h"

#include <dirent.h>
#include <glob.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>


static char* ff_dir[DIRECTORY_LIMIT];
static char* ff_file[DIRECTORY_LIMIT];
static char* ff_item[DIRECTORY_LIMIT];

static std::string the_run_folder;

void set_run_folder(const char* folder) { the_run_folder = folder ? folder : ""; }

const char* run_folder() { return the_run_folder.c_str(); }

static bool has_drive(const std::string& s) {
    return s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
}

std::string host_path(const char* name) {
    std::string s(name ? name : "");
    if (has_drive(s)) {
        // the program's drive is its run folder: "c:\tb" is the folder tb
        // beside the settings file
        s.erase(0, 2);
        s.insert(0, the_run_folder.empty() ? std::string(".") : the_run_folder);
        const size_t n = the_run_folder.empty() ? 1 : the_run_folder.size();
        // With run folder "run", "c:\tb" becomes "run\tb" and needs no slash, while "c:tb" becomes
        // "runtb" and gets one at index 3. A bare "c:" is the folder itself.
        if (s.size() > n && s[n] != '\\' && s[n] != '/') s.insert(n, "/");
    }
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

std::string run_file(const char* name) {
    std::string s(name ? name : "");
    // Absolute names and names with a drive are returned as written; host_path() places the latter
    // when the file is opened.
    if (the_run_folder.empty() || s.empty() || s[0] == '/' || s[0] == '\\' || has_drive(s)) return s;
    s = host_path(s.c_str());
    while (s.size() >= 2 && s[0] == '.' && s[1] == '/') s.erase(0, 2);
    return the_run_folder + "/" + s;
}

FILE* zolt_fopen(const char* name, const char* mode) {
    std::string path = host_path(name);
    if (path.empty()) return nullptr;
    return std::fopen(path.c_str(), mode);
}

bool fexist(const char* name) {
    FILE* f = zolt_fopen(name, "r");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

void (*report_unwritten_on_screen)(const char* name, int error_number) = nullptr;

void report_unwritten(const char* name, int error_number) {
    printf("warning: file %s could not be written (%s); it is left as it was \n", name,
           error_number ? strerror(error_number) : "write error");
    fflush(stdout);
    if (report_unwritten_on_screen) report_unwritten_on_screen(name, error_number);
}

static bool by_strcmp(const char* a, const char* b) { return std::strcmp(a, b) < 0; }

static bool ends_with_extension(const char* name, const char* extension) {
    size_t n = std::strlen(name), e = std::strlen(extension);
    // Keeps n - e - 1 from wrapping around, as the sizes are unsigned. For "book.htb" and "htb", n
    // is 8 and e is 3, so the dot is expected at index 4.
    if (n < e + 1) return false;
    return name[n - e - 1] == '.' && std::strcmp(name + n - e, extension) == 0;
}

char** directory(const char* path, const char* extension, int* dirs, int* files) {
    int nd = 0, nf = 0;
    std::string dir = host_path(path);
    if (dir.empty()) dir = "./";
    if (dir.back() != '/') dir += '/';
    if (DIR* d = opendir(dir.c_str())) {
        while (struct dirent* e = readdir(d)) {
            struct stat st;
            std::string full = dir + e->d_name;
            // stat() follows links, so a link counts as what it points to and a dangling one is
            // skipped.
            if (stat(full.c_str(), &st) != 0) continue;
            if (S_ISDIR(st.st_mode)) {
                // One slot stays free for the null that ends the list.
                if (nd < DIRECTORY_LIMIT - 1) ff_dir[nd++] = strdup(e->d_name);
            } else if (S_ISREG(st.st_mode) && ends_with_extension(e->d_name, extension)) {
                if (nf < DIRECTORY_LIMIT - 1) ff_file[nf++] = strdup(e->d_name);
            }
        }
        closedir(d);
    }
    std::sort(ff_dir, ff_dir + nd, by_strcmp);
    std::sort(ff_file, ff_file + nf, by_strcmp);
    ff_dir[nd] = nullptr;
    ff_file[nf] = nullptr;
    // The combined list has the same room; files beyond it are left out.
    int n = 0;
    for (int i = 0; i < nd && n < DIRECTORY_LIMIT - 1; i++) ff_item[n++] = ff_dir[i];
    int shown_files = 0;
    for (int i = 0; i < nf && n < DIRECTORY_LIMIT - 1; i++, shown_files++) ff_item[n++] = ff_file[i];
    // Names that did not fit are not in ff_item, so free_directory() could not reach them. If the
    // limit were 100, 60 folders and 60 files would leave room for 39 files, and 21 would be freed
    // here.
    for (int i = shown_files; i < nf; i++) std::free(ff_file[i]);
    ff_item[n] = nullptr;
    *dirs = nd;
    *files = shown_files;
    return ff_item;
}

void free_directory(char** list) {
    for (int i = 0; list[i] != nullptr; i++) {
        std::free(list[i]);
        // A second call on the same list then stops at the first slot.
        list[i] = nullptr;
    }
}

std::vector<std::string> expand_file_pattern(const char* name) {
    std::vector<std::string> names;
    if (name == nullptr || !name[0]) return names;
    // A plain name comes back as the caller wrote it, and only if it can be opened; matches of a
    // pattern come back as host paths.
    if (std::strpbrk(name, "*?[") == nullptr) {
        if (fexist(name)) names.push_back(name);
        return names;
    }
    glob_t found;
    if (glob(host_path(name).c_str(), 0, nullptr, &found) == 0)
        for (size_t i = 0; i < found.gl_pathc; i++) names.push_back(found.gl_pathv[i]);
    globfree(&found);
    return names;
}

void simplify_path(char* path) {
    size_t n = std::strlen(path);
    if (n <= 2 || n < 3 || std::strcmp(path + n - 3, "..\\") != 0) return;
    // After a part ending in a dot, as in "..\..\", there is no folder name to cancel, so the path
    // stays.
    if (n >= 5 && path[n - 5] == '.' && path[n - 4] == '\\') return;
    // cut just after the third backslash counted from the end
    int seen = 0;
    // In "c:\a\b\..\" the backslashes from the end are at 9, 6 and 4, so the cut at index 5 leaves
    // "c:\a\".
    for (size_t i = n; i-- > 0;) {
        if (path[i] == '\\' && ++seen == 3) {
            path[i + 1] = '\0';
            return;
        }
    }
    // fewer than three backslashes: nothing to cut
}
