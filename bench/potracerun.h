// potrace beside the vectoriser's benchmarks: the loaded picture written as the PBM it reads
// (black where the edge bitmap takes a pixel as black), and the processor time of its run.
#pragma once

#include "platform/canvas.h"
#include "render/bitmapoverlay.h"
#include "scanpicture.h"
#include "trace/edgebitmap.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdint>
#include <fstream>
#include <string>

extern char** environ;

namespace qmbench {

inline const char* const potrace = "/usr/bin/potrace";

inline void writeScanPbm(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P4\n" << width << " " << height << "\n";
    for (int32_t y = 0; y < height; ++y) {
        std::string bits(static_cast<size_t>((width + 7) / 8), '\0');
        for (int32_t x = 0; x < width; ++x)
            if (trace::greyAt(x, y) < 63) bits[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        out << bits;
    }
}

// Processor time of one run of potrace on the PBM (its curves into an SVG nobody reads); -1
// when it could not run.
inline double potraceSeconds(const std::string& pbm) {
    const std::string out = pbm + ".svg";
    char* const argv[] = {const_cast<char*>(potrace), const_cast<char*>("-b"), const_cast<char*>("svg"),
                          const_cast<char*>("-o"), const_cast<char*>(out.c_str()), const_cast<char*>(pbm.c_str()),
                          nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, potrace, nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

} // namespace qmbench
