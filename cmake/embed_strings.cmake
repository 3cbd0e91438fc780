# Writes OUT, a C++ source holding the bytes of IN as kStringTableSource.
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR byteCount "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" body "${body}")
file(WRITE "${OUT}.new"
  "// Generated from data/strings.txt at build time; do not edit.\n"
  "#include <cstddef>\n"
  "namespace quorvath {\n"
  "extern const unsigned char kStringTableSource[];\n"
  "extern const std::size_t kStringTableSourceSize;\n"
  "const unsigned char kStringTableSource[] = {\n${body}0};\n"
  "const std::size_t kStringTableSourceSize = ${byteCount};\n"
  "}  // namespace quorvath\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
