# Writes OUT, a C++ source holding FILES (paths separated by "|", taken in
# name order) as a table of EmbeddedFile entries (core/embedded_file.h)
# named SYMBOL, with SYMBOLCount entries; FOLDER names where they come from.
# No files give a table of none.
string(REPLACE "|" ";" files "${FILES}")
list(SORT files)
set(blobs "")
set(entries "")
set(count 0)
foreach(path ${files})
  get_filename_component(name "${path}" NAME)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR byteCount "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" body "${body}")
  string(APPEND blobs "const unsigned char kFile${count}[] = {\n${body}0};\n")
  string(APPEND entries "    {\"${name}\", kFile${count}, ${byteCount}},\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  set(entries "    {\"\", nullptr, 0},\n")
endif()
file(WRITE "${OUT}.new"
  "// Generated from ${FOLDER} at build time; do not edit.\n"
  "#include <cstddef>\n"
  "#include \"core/embedded_file.h\"\n"
  "namespace quorvath {\n"
  "namespace {\n"
  "${blobs}"
  "}  // namespace\n"
  "extern const EmbeddedFile ${SYMBOL}[];\n"
  "extern const std::size_t ${SYMBOL}Count;\n"
  "const EmbeddedFile ${SYMBOL}[] = {\n${entries}};\n"
  "const std::size_t ${SYMBOL}Count = ${count};\n"
  "}  // namespace quorvath\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
