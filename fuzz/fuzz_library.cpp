// SPDX-License-Identifier: MIT
// Fuzzes the check that stands between a library file and the dynamic loader: any bytes at all
// get an answer, and one it passes names no byte past the end.
#include "toolkit/Library.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)Library_problem(bytes);
    return 0;
}
