# Writes the edition file into a C++ source as a raw string literal: cmake -DINPUT= -DOUTPUT= -P
file(READ ${INPUT} TXR_EDITION_TEXT)
file(WRITE ${OUTPUT}.tmp
  "// Generated from ${INPUT}; do not edit.\n#include \"programs/compiled_edition.h\"\n\n"
  "namespace txr {\n\nconst char compiledEditionText[] = R\"txredition(${TXR_EDITION_TEXT})txredition\";\n\n}  // namespace txr\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
