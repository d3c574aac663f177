#pragma once
// The threads that draw the parts of one picture at the same time: a large drawing is cut into bands of rows, each
// band drawn by its own thread with its own cairo surface and context over the shared pixels, while the calling
// thread draws one band itself and waits for the rest. Up to the machine's cores are used, at most four; the
// environment variable QCM_RENDER_THREADS chooses another count (1: everything on the calling thread).
#include <functional>

namespace graphics {

class RasterWorkers {
public:
    static constexpr int kMaxThreads = 4;

    // How many threads a drawing is spread over (1 to kMaxThreads, counting the calling thread).
    static int threads();
    static void SetThreads(int count);

    // Runs job(0) ... job(count - 1), spread over the threads, and returns when all have finished. A job must
    // touch only what no other job of the same run writes. Runs nested in a job run on the job's thread.
    static void Run(int count, const std::function<void(int)>& job);
};

}  // namespace graphics
