/*
 * Makes a uniquely named folder for one test, lists its entries, and deletes it with its contents
 * when the object goes away.
 */
#include "support/temporary_folder.h"

#include <algorithm>
#include <stdexcept>
#include <stdlib.h>

namespace txr::testing {

TemporaryFolder::TemporaryFolder(const std::filesystem::path& under) {
  // mkdtemp replaces the six X's in place, so the pattern has to be a writable string.
  std::string pattern = (under / "txr-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  // A test may have taken away its own rights to the folder, which would stop the removal, so they
  // are given back first. The error code keeps both calls from throwing out of the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TemporaryFolder::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename().string());
  // A directory iterator gives no fixed order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace txr::testing
