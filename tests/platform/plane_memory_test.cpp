// The planes read as zero until written, a clear wipes whatever way they were written, and a
// copy is a copy of the bytes.
#include "platform/plane_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace txr {
namespace {

// Reads through a const reference, so the check itself cannot write to the planes.
bool allZero(const PlaneMemory& memory) {
  return std::all_of(memory.begin(), memory.end(), [](const PlaneMemory::Plane& plane) {
    return std::all_of(plane.begin(), plane.end(), [](std::uint8_t byte) { return byte == 0; });
  });
}

TEST(PlaneMemory, StartsZeroAndAClearWipesEveryKindOfWrite) {
  // The writes reach the memory in different ways: by index at the last byte of a plane, by index
  // at the very first byte, and by a loop over the planes that fills each.
  const std::function<void(PlaneMemory&)> writes[] = {
      [](PlaneMemory& m) { m[3][planeBytes - 1] = 0x01; },
      [](PlaneMemory& m) { m[0][0] = 0x80; },
      [](PlaneMemory& m) {
        for (auto& plane : m) plane.fill(0xFF);
      },
  };
  for (const auto& write : writes) {
    PlaneMemory memory;
    EXPECT_TRUE(allZero(memory));
    write(memory);
    EXPECT_FALSE(allZero(memory));
    memory.clear();
    EXPECT_TRUE(allZero(memory));
    // The second round catches a clear that works only once, or that misses writes made after it.
    write(memory);
    EXPECT_FALSE(allZero(memory)) << "written again after a clear";
    memory.clear();
    EXPECT_TRUE(allZero(memory));
  }
}

TEST(PlaneMemory, CopiesAreIndependentAndCarryTheBytes) {
  PlaneMemory original;
  original[2][100] = 0x42;
  PlaneMemory copy(original);
  EXPECT_EQ(copy[2][100], 0x42);
  copy[2][100] = 0x07;
  EXPECT_EQ(original[2][100], 0x42);

  PlaneMemory assigned;
  assigned[1][5] = 0x11;
  assigned = original;
  EXPECT_EQ(assigned[2][100], 0x42);
  // The old 0x11 must be gone: assignment replaces all the bytes, also where the source is zero.
  EXPECT_EQ(assigned[1][5], 0);
  assigned = PlaneMemory();
  EXPECT_TRUE(allZero(assigned));
  // After taking over a temporary, the memory must still accept writes and clear them.
  assigned[0][1] = 0x01;
  assigned.clear();
  EXPECT_TRUE(allZero(assigned));
}

}  // namespace
}  // namespace txr
