#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "game/Data.h"
#include "game/utils/DataBuffer.h"

namespace e2e {

// Steps the virtual clock while the real server answers, until `done` or the rounds run out.
inline bool pumpUntil(const std::function<void()>& step, const std::function<bool()>& done, int rounds = 6000) {
    for (int i = 0; i < rounds && !done(); ++i) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// All three riddle buffers loaded and full.
inline bool buffersFull(const game::Data& data) {
    if (data.buffers().size() != 3 || data.bufferingBuffers != 0) return false;
    for (const auto& b : data.buffers())
        if (b->unusedElements() < b->bufferSize()) return false;
    return true;
}

}  // namespace e2e
