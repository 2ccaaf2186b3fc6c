// calloc creates the planes in its storage (an array of bytes begins its life there), every
// byte zero, in pages the system maps only when they are first written.
#include "platform/plane_memory.h"

#include <new>

namespace txr {
namespace {

PlaneMemory::Planes* zeroPlanes() {
  auto* planes = static_cast<PlaneMemory::Planes*>(std::calloc(1, sizeof(PlaneMemory::Planes)));
  if (planes == nullptr) throw std::bad_alloc();
  return planes;
}

}  // namespace

PlaneMemory::PlaneMemory() : planes_(zeroPlanes()) {}

PlaneMemory::PlaneMemory(const PlaneMemory& other) : planes_(zeroPlanes()), written_(other.written_) {
  if (written_) *planes_ = *other.planes_;
}

PlaneMemory& PlaneMemory::operator=(const PlaneMemory& other) {
  if (this != &other) {
    if (other.written_) {
      *planes_ = *other.planes_;
      written_ = true;
    } else {
      clear();
    }
  }
  return *this;
}

void PlaneMemory::clear() {
  if (!written_) return;
  for (Plane& plane : *planes_) plane.fill(0);
  written_ = false;
}

}  // namespace txr
