// The message the press gives when content exceeds one of the format's capacities.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace txr::press {

// "<capacity>: limit <limit>, amount <amount>", or empty when the amount fits.
inline std::string capacityOverrun(std::string_view capacity, std::uint64_t limit, std::uint64_t amount) {
  if (amount <= limit) return {};
  return std::string(capacity) + ": limit " + std::to_string(limit) + ", amount " + std::to_string(amount);
}

}  // namespace txr::press
