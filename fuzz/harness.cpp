// One libFuzzer harness; FUZZ_ENTRY names the entry function it drives (see FuzzEntries.h).
#include <cstdlib>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const fuzz::EntryFunction run = fuzz::entryNamed(FUZZ_ENTRY);
    if (!run) std::abort();
    run(data, size);
    return 0;
}
