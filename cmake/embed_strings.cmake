# Writes OUT, a C++ source holding the bytes of IN as SYMBOL (default
# kStringTableSource) and its size as SYMBOLSize. With STORIES (paths
# separated by "|"), each of those files follows IN, in name order, after a
# line "#file story/NAME" (a note to the reader, which numbers the lines of
# each file from there).
if(NOT DEFINED SYMBOL)
  set(SYMBOL kStringTableSource)
endif()
get_filename_component(sourceName "${IN}" NAME)
file(READ "${IN}" hex HEX)
set(sources "data/${sourceName}")
if(DEFINED STORIES)
  string(REPLACE "|" ";" stories "${STORIES}")
  list(SORT stories)
  foreach(story ${stories})
    get_filename_component(storyName "${story}" NAME)
    string(HEX "\n#file story/${storyName}\n" marker)
    file(READ "${story}" storyHex HEX)
    string(APPEND hex "${marker}${storyHex}")
  endforeach()
  set(sources "${sources} and data/story/*.txt")
endif()
string(LENGTH "${hex}" hexLength)
math(EXPR byteCount "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" body "${body}")
file(WRITE "${OUT}.new"
  "// Generated from ${sources} at build time; do not edit.\n"
  "#include <cstddef>\n"
  "namespace quorvath {\n"
  "extern const unsigned char ${SYMBOL}[];\n"
  "extern const std::size_t ${SYMBOL}Size;\n"
  "const unsigned char ${SYMBOL}[] = {\n${body}0};\n"
  "const std::size_t ${SYMBOL}Size = ${byteCount};\n"
  "}  // namespace quorvath\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
