#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace Tools {

// Prints one line per finished item with a bar of the overall progress, e.g.
//   [##########..........]  15/30  level 15  forest  0.42 s
// Safe to call from worker threads; lines never interleave.
class ProgressLine {
public:
    ProgressLine(int total, std::FILE* out = stdout) : _total(total), _out(out) {}

    void Finished(const std::string& what);

private:
    std::mutex _mutex;
    int _total;
    int _done = 0;
    std::FILE* _out;
};

}  // namespace Tools
