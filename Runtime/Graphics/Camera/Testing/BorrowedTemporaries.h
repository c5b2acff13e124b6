#pragma once

// Test support: what the temporary render-texture pool has handed out, so that a test can
// check that a camera render gave back every texture it borrowed.

#include <cstdint>
#include <string>
#include <vector>

// The instance IDs of the pool's textures handed out and not released; none without a pool.
std::vector<int32_t> BorrowedTemporaries();

// The names of the textures handed out now that were not handed out in `before`, joined by
// ", "; empty when every texture borrowed since was given back.
std::string TemporariesKeptSince(const std::vector<int32_t>& before);
