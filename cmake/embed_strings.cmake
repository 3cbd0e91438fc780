# Writes OUT, a C++ source holding the bytes of IN as SYMBOL (default
# kStringTableSource) and its size as SYMBOLSize.
if(NOT DEFINED SYMBOL)
  set(SYMBOL kStringTableSource)
endif()
get_filename_component(sourceName "${IN}" NAME)
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR byteCount "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" body "${body}")
file(WRITE "${OUT}.new"
  "// Generated from data/${sourceName} at build time; do not edit.\n"
  "#include <cstddef>\n"
  "namespace quorvath {\n"
  "extern const unsigned char ${SYMBOL}[];\n"
  "extern const std::size_t ${SYMBOL}Size;\n"
  "const unsigned char ${SYMBOL}[] = {\n${body}0};\n"
  "const std::size_t ${SYMBOL}Size = ${byteCount};\n"
  "}  // namespace quorvath\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
