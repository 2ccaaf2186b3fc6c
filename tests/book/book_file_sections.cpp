// Splitting and joining the sections of a book file.
#include "book_file_sections.h"

namespace txr::testing {
namespace {

// Turns the bytes of a whole book file into separately editable sections and back. splitBookFile
// walks the file once through a Reader whose position moves with each read, so its statements have
// to stay in file order, and joinBookFile appends the fields in that same order. Sizes read from
// the file decide how much later reads take, so the input has to be a complete book file.
class Reader {
 public:
  explicit Reader(const Bytes& bytes) : bytes_(bytes) {}
  std::uint16_t u16() {
    const auto value = static_cast<std::uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
    at_ += 2;
    return value;
  }
  std::uint32_t u32() {
    const std::uint32_t low = u16();
    // The low half is read in a statement of its own because the operands of | have no fixed
    // evaluation order, and each u16 call moves the position.
    return low | std::uint32_t{u16()} << 16;
  }
  std::uint8_t u8() { return bytes_[at_++]; }
  Bytes take(std::size_t count) {
    Bytes out(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
    at_ += count;
    return out;
  }
  Bytes rest() { return take(bytes_.size() - at_); }

 private:
  const Bytes& bytes_;
  std::size_t at_ = 0;
};

void put16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void put32(Bytes& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}
void append(Bytes& out, const Bytes& section) { out.insert(out.end(), section.begin(), section.end()); }

}  // namespace

BookFileSections splitBookFile(const Bytes& file) {
  Reader in(file);
  BookFileSections s;
  s.font = in.take(in.u16());
  s.classCount = in.u16();
  // joinBookFile writes as many bases as this vector holds, whatever classCount says, so a test
  // can change the count alone.
  for (unsigned c = 0; c < s.classCount; ++c) s.classBase.push_back(in.u32());
  s.wordEndCount = in.u16();
  s.lengthBytes = in.u16();
  for (CheckpointRecord& record : s.records) {
    record.streamByte = in.u32();
    record.bitsLeft = in.u8();
    record.onceCounterStart = in.u16();
  }
  for (std::uint32_t& token : s.checkpointTokens) token = in.u32();
  s.lengths = in.take(s.lengthBytes);
  // The text size stands before the fragment size, although the fragments come before the texts.
  s.textBytes = in.u16();
  s.fragmentBytes = in.u16();
  s.fragments = in.take(s.fragmentBytes);
  s.texts = in.take(s.textBytes);
  s.trailing = in.rest();
  return s;
}

Bytes joinBookFile(const BookFileSections& s) {
  Bytes out;
  // The font's size is taken from the section itself; the other sizes are written from their
  // stored fields.
  put16(out, static_cast<std::uint32_t>(s.font.size()));
  append(out, s.font);
  put16(out, s.classCount);
  for (const std::uint32_t base : s.classBase) put32(out, base);
  put16(out, s.wordEndCount);
  put16(out, s.lengthBytes);
  for (const CheckpointRecord& record : s.records) {
    put32(out, record.streamByte);
    out.push_back(record.bitsLeft);
    put16(out, record.onceCounterStart);
  }
  for (const std::uint32_t token : s.checkpointTokens) put32(out, token);
  append(out, s.lengths);
  put16(out, s.textBytes);
  put16(out, s.fragmentBytes);
  append(out, s.fragments);
  append(out, s.texts);
  append(out, s.trailing);
  return out;
}

}  // namespace txr::testing
