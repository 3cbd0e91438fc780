# cmake -DFROM=file -DTO=file -P copy_if_missing.cmake
# Copies FROM to TO only when TO does not exist yet: the player's save in
# the game folder must survive every rebuild.
if(NOT EXISTS "${TO}")
  get_filename_component(to_dir "${TO}" DIRECTORY)
  file(MAKE_DIRECTORY "${to_dir}")
  file(COPY_FILE "${FROM}" "${TO}")
  message(STATUS "Fresh player data: ${TO}")
endif()
