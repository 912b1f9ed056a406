// One pass of the import's line reader over a PostScript file from its first byte: the floor of
// the PostScript benchmarks.
#pragma once

#include "import/postscript/importfile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace qmbench {

inline int64_t readAllLines(postscript::ImportFile& file) {
    file.seek(1);
    std::string line;
    int64_t lines = 0, bytes = 0;
    while (!file.atEnd()) {
        postscript::readFileLine(file, line);
        ++lines;
        bytes += static_cast<int64_t>(line.size());
    }
    benchmark::DoNotOptimize(bytes);
    return lines;
}

} // namespace qmbench
