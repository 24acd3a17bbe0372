// make_book_rebel: the input as the file "in.rbm".
#include "records/book.h"
#include "records/bookbuild.h"
#include "records/polyglot.h"
#include "records/tga.h"
#include "tools/fuzz/fuzz_common.h"

// Saves the input with its extension, then passes make_book_rebel the bare name, between two
// resets to the initial position.
FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_start_position();
    fuzz_write_file("in.rbm", data, size);
    make_book_rebel("in");
    fuzz_start_position();
    return 0;
}
