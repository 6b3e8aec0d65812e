#pragma once

namespace Engine::Sdl {

// What a draw does with a picture whose pixels are not decoded yet.
enum class PictureMissPolicy {
    DecodeInBackground,  // ask the worker thread and draw nothing until it is done: no frame waits
    DecodeNow,           // decode on the spot, so the frame is exact (headless runs, tests)
};

}  // namespace Engine::Sdl
