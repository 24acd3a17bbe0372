// polyglot_import: the input as the file "in.bin".
#include "records/book.h"
#include "records/bookbuild.h"
#include "records/polyglot.h"
#include "records/tga.h"
#include "tools/fuzz/fuzz_common.h"

// Writes the input to a file and imports it, with the initial position set up before and again
// after the import.
FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_start_position();
    fuzz_write_file("in.bin", data, size);
    polyglot_import("in.bin");
    fuzz_start_position();
    return 0;
}
