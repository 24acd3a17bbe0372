// The atomic and appending writers: a file name (kept inside a scratch
// folder), an old file or none, a folder of that name, new content, a disk
// that runs full after some bytes, commit or abandon. Whatever happens, the
// file holds either the old content or the new (for an append: the old plus
// the new), and no scratch file is left beside it.
#include <dirent.h>
#include <sys/stat.h>

#include "platform/file.h"
#include "platform/atomic_file.h"
#include "tools/fuzz/fuzz_common.h"

FUZZ_INITIALIZE

static bool read_whole(const std::string& path, std::string& text) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    text.clear();
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return true;
}

static void remove_tree(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        if (DIR* d = opendir(path.c_str())) {
            while (dirent* e = readdir(d)) {
                if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
                remove_tree(path + "/" + e->d_name);
            }
            closedir(d);
        }
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

// Whether a folder holds a file the writers make while they write.
static bool has_scratch_file(const std::string& folder) {
    DIR* d = opendir(folder.c_str());
    if (!d) return false;
    bool found = false;
    while (dirent* e = readdir(d)) {
        size_t n = std::strlen(e->d_name);
        if (n > 4 && !std::strcmp(e->d_name + n - 4, ".tmp")) found = true;
    }
    closedir(d);
    return found;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const uint8_t flags = data[0];
    const bool append = flags & 1, old_exists = flags & 2, abandon = flags & 4,
               full_disk = flags & 8, make_folders = flags & 16, target_is_folder = flags & 32;
    const long long budget = data[1] | data[2] << 8;
    size_t name_length = data[3] % 64 + 1;
    const size_t split = data[4];
    data += 5;
    size -= 5;
    if (name_length > size) name_length = size;

    // the name from a small alphabet, both folder separators included
    static const char alphabet[] = "ab.\\/_ x";
    std::string name = "t/";
    for (size_t i = 0; i < name_length; i++) name += alphabet[data[i] % 8];
    data += name_length;
    size -= name_length;
    if (name.find("..") != std::string::npos) return 0;
    const std::string old_text(reinterpret_cast<const char*>(data), split < size ? split : size);
    const std::string new_text(reinterpret_cast<const char*>(data) + old_text.size(),
                               size - old_text.size());

    remove_tree("t");
    mkdir("t", 0777);
    const std::string path = host_path(name.c_str());
    if (path.compare(0, 2, "t/") != 0 || path.find("..") != std::string::npos) return 0;
    const size_t slash = path.rfind('/');
    const std::string folder = path.substr(0, slash);
    if (make_folders) {
        for (size_t at = 2; (at = path.find('/', at)) != std::string::npos; at++)
            mkdir(path.substr(0, at).c_str(), 0777);
    }
    bool had_old = false;
    if (target_is_folder) {
        mkdir(path.c_str(), 0777);
    } else if (old_exists) {
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            had_old = std::fwrite(old_text.data(), 1, old_text.size(), f) == old_text.size();
            had_old = std::fclose(f) == 0 && had_old;
        }
    }
    std::string before;
    had_old = had_old && read_whole(path, before);

    if (full_disk) atomic_file_fail_after(budget);
    bool ok;
    if (append) {
        Append_File out;
        ok = out.open(name.c_str());
        if (ok && !new_text.empty()) std::fwrite(new_text.data(), 1, new_text.size(), out.stream());
        if (ok && abandon) {
            out.abandon();
            ok = false;
        } else if (ok) {
            ok = out.commit();
        }
    } else {
        Atomic_File out;
        ok = out.open(name.c_str());
        if (ok && !new_text.empty()) std::fwrite(new_text.data(), 1, new_text.size(), out.stream());
        if (ok && abandon) {
            out.abandon();
            ok = false;
        } else if (ok) {
            ok = out.commit();
        }
    }
    atomic_file_fail_after(-1);

    std::string after;
    const bool has_file = read_whole(path, after);
    struct stat st;
    const bool is_folder = stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (is_folder) {
        // a folder is never replaced
        if (ok && !target_is_folder) std::abort();
    } else if (ok) {
        const std::string expected = append && had_old ? before + new_text : new_text;
        if (!has_file || after != expected) std::abort();
    } else if (had_old) {
        if (!has_file || after != before) std::abort();
    } else if (has_file && !(append && after.empty())) {
        // a failed save leaves no file where there was none (an append may
        // have created it empty)
        std::abort();
    }
    if (has_scratch_file(folder)) std::abort();
    if (full_disk && budget >= (long long)new_text.size() + 4096 && !ok && !abandon && !is_folder &&
        std::getenv("ZOLT_FUZZ_VERBOSE"))
        std::fprintf(stderr, "failed with room on the disk: %s\n", name.c_str());
    return 0;
}
