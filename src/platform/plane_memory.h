// The four bit planes of the VGA's graphics memory: 150 KiB that a book without a picture
// never draws into, so they stay in untouched zero pages until a plane is written.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace txr {

inline constexpr std::uint32_t planeBytes = 38400;  // 640 x 480 pixels, one bit each

class PlaneMemory {
 public:
  using Plane = std::array<std::uint8_t, planeBytes>;
  using Planes = std::array<Plane, 4>;

  PlaneMemory();
  PlaneMemory(const PlaneMemory& other);
  PlaneMemory& operator=(const PlaneMemory& other);
  ~PlaneMemory() = default;

  // Access that may write marks the planes as written; what it returns must not be kept
  // across a clear.
  Plane& operator[](std::size_t plane) {
    written_ = true;
    return (*planes_)[plane];
  }
  const Plane& operator[](std::size_t plane) const { return (*planes_)[plane]; }
  Planes::iterator begin() {
    written_ = true;
    return planes_->begin();
  }
  Planes::iterator end() { return planes_->end(); }
  Planes::const_iterator begin() const { return planes_->cbegin(); }
  Planes::const_iterator end() const { return planes_->cend(); }

  // Every byte of every plane to zero; planes never written since are zero already.
  void clear();

 private:
  struct Free {
    void operator()(Planes* planes) const { std::free(planes); }
  };
  std::unique_ptr<Planes, Free> planes_;
  bool written_ = false;
};

}  // namespace txr
