// Sizes are checked twice: the sizes the container declares when it is opened, and the bytes
// actually inflated when an entry is read, since a hostile container can declare anything.
#include "press/epub/epub_container.h"

#include <zip.h>

namespace txr::press {
namespace {

// Opens a ZIP held in memory, vets its entry list and reads entries out by name. The open step
// hands the bytes to libzip, then checks the name, encryption and declared size of an entry before
// its name and index go into entries_; the first fault ends it with null and an error text.
// Reading looks the name up there, holds the inflated data to the declared size and adds its
// length to bytesRead_, which runs on over the container's whole life.
std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

std::string entryNameFault(std::string_view name) {
  if (name.empty()) return "an entry without a name";
  if (name.front() == '/' || name.front() == '\\' || (name.size() >= 2 && name[1] == ':')) {
    return "the entry " + quoted(name) + " has an absolute path";
  }
  if (name.find('\\') != std::string_view::npos) return "the entry " + quoted(name) + " has a backslash in its path";
  // Whole path segments are compared, so "a/../b" is refused while "a..b" passes.
  for (std::size_t start = 0; start <= name.size();) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    if (name.substr(start, end - start) == "..") return "the entry " + quoted(name) + " climbs out of the book with \"..\"";
    start = end + 1;
  }
  for (const char c : name) {
    // Without the cast, bytes from 0x80 up in a UTF-8 name would be negative where char is signed,
    // and count as control characters.
    if (static_cast<unsigned char>(c) < 0x20) return "the entry " + quoted(name) + " has a control character in its name";
  }
  return {};
}

std::unique_ptr<EpubContainer> EpubContainer::open(std::vector<std::uint8_t> bytes, std::string& error) {
  std::unique_ptr<EpubContainer> container(new EpubContainer);
  container->bytes_ = std::move(bytes);
  zip_error_t zipError;
  zip_error_init(&zipError);
  // The 0 leaves ownership of the buffer with bytes_, which must be filled before this call and
  // stay unchanged while the archive is open.
  zip_source_t* source = zip_source_buffer_create(container->bytes_.data(), container->bytes_.size(), 0, &zipError);
  if (source) container->archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
  if (!container->archive_) {
    error = std::string("not a readable ZIP container: ") + zip_error_strerror(&zipError);
    // A successful open takes over the source; after a failed one it is still ours to free. The
    // message is copied first, since zip_error_fini may release it.
    zip_source_free(source);
    zip_error_fini(&zipError);
    return nullptr;
  }
  zip_error_fini(&zipError);
  const zip_int64_t count = zip_get_num_entries(container->archive_, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > maxContainerEntries) {
    error = "the container holds " + std::to_string(count) + " entries; a book has at most " +
            std::to_string(maxContainerEntries);
    return nullptr;
  }
  std::uint64_t declared = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t stat;
    if (zip_stat_index(container->archive_, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)) {
      error = "entry " + std::to_string(i) + " of the container cannot be read";
      return nullptr;
    }
    const std::string name = stat.name;
    if (std::string fault = entryNameFault(name); !fault.empty()) {
      error = fault;
      return nullptr;
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
      error = "the entry " + quoted(name) + " is encrypted";
      return nullptr;
    }
    declared += stat.size;
    // Entries up to 1 MiB are exempt from the ratio. One of 2,097,152 bytes packed into 2,000
    // gives 1048, over maxExpansion, and is refused; packed into 4,000 it gives 524 and passes.
    // The max keeps a packed size of 0 from dividing by zero.
    const bool expands = (stat.valid & ZIP_STAT_COMP_SIZE) && stat.size > (1u << 20) &&
                         stat.size / std::max<zip_uint64_t>(stat.comp_size, 1) > maxExpansion;
    if (stat.size > maxEntryBytes || declared > maxContainerBytes || expands) {
      error = "the entry " + quoted(name) + " expands to " + std::to_string(stat.size) +
              " bytes, more than any book needs (a zip bomb?)";
      return nullptr;
    }
    if (!container->entries_.emplace(name, i).second) {
      error = "two entries are named " + quoted(name);
      return nullptr;
    }
  }
  return container;
}

EpubContainer::~EpubContainer() {
  // Closes the archive without writing, while bytes_, destroyed after this body, still exists.
  if (archive_) zip_discard(archive_);
}

std::optional<std::string> EpubContainer::read(std::string_view name, std::string& error) {
  const auto entry = entries_.find(name);
  if (entry == entries_.end()) {
    error = "the container has no entry " + quoted(name);
    return std::nullopt;
  }
  zip_stat_t stat;
  zip_stat_index(archive_, entry->second, 0, &stat);
  // The sum includes earlier reads, so an entry read twice counts twice.
  if (bytesRead_ + stat.size > maxContainerBytes) {
    error = "the entry " + quoted(name) + " expands beyond the size the container gives it (a zip bomb?)";
    return std::nullopt;
  }
  zip_file_t* file = zip_fopen_index(archive_, entry->second, 0);
  if (!file) {
    error = "the entry " + quoted(name) + " cannot be read: " + zip_strerror(archive_);
    return std::nullopt;
  }
  // Inflated straight into a string of the declared size; one byte past it is a bomb.
  std::string bytes(static_cast<std::size_t>(stat.size), '\0');
  std::size_t filled = 0;
  for (;;) {
    char beyond;
    // Once the string is full, a single further byte is asked for: with a declared size of 5,
    // getting a sixth byte refuses the entry and getting none ends the loop.
    const bool full = filled == bytes.size();
    const zip_int64_t n = zip_fread(file, full ? &beyond : bytes.data() + filled, full ? 1 : bytes.size() - filled);
    if (n < 0) {
      error = "the entry " + quoted(name) + " cannot be read: " + zip_file_strerror(file);
      zip_fclose(file);
      return std::nullopt;
    }
    if (n == 0) break;
    if (full) {
      error = "the entry " + quoted(name) + " expands beyond the size the container gives it (a zip bomb?)";
      zip_fclose(file);
      return std::nullopt;
    }
    filled += static_cast<std::size_t>(n);
  }
  // An entry that ends early is cut to the bytes it gave.
  bytes.resize(filled);
  bytesRead_ += filled;
  zip_fclose(file);
  return bytes;
}

}  // namespace txr::press
