# Writes the edition file into a C++ source as its bytes, which the reader parses at start-up
# as it would a folder's edition.txt: cmake -DINPUT= -DOUTPUT= -P embed_edition.cmake
file(READ ${INPUT} TXR_EDITION_HEX HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1', " TXR_EDITION_BYTES "${TXR_EDITION_HEX}")
string(REPEAT "[^,]*, " 12 TXR_TWELVE_BYTES)
string(REGEX REPLACE "(${TXR_TWELVE_BYTES})" "\\1\n    " TXR_EDITION_BYTES "${TXR_EDITION_BYTES}")
file(WRITE ${OUTPUT}.tmp
  "// Generated from ${INPUT}; do not edit.\n#include \"programs/compiled_edition.h\"\n\n"
  "namespace txr {\nnamespace {\n\n"
  "constexpr char editionBytes[] = {\n    ${TXR_EDITION_BYTES}'\\0'};\n\n}  // namespace\n\n"
  "const std::string_view compiledEditionText{editionBytes, sizeof editionBytes - 1};\n\n}  // namespace txr\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
