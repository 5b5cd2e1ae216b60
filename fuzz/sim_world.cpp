// The printer simulator's stored world over any bytes: reading never goes past the value, and
// what is read and written again reads back to the same bytes.
#include <cstdint>
#include <vector>

#include "fuzz_machine.h"
#include "world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    stathub::World world = stathub::deserialize(bytes);
    std::vector<BYTE> once = stathub::serialize(world);
    std::vector<BYTE> twice = stathub::serialize(stathub::deserialize(once));
    if (once != twice) fuzz::broken("a stored world does not read back to the bytes it was written as");
    return 0;
}
