# CPack pre-build script for the Debian package: Debian keeps games in
# /usr/games, so the program moves there from /usr/bin in the staging tree.
# It still finds its content, ../share/marrowfen, from either folder.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/bin/marrowfen"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/marrowfen")
foreach(program IN LISTS programs)
  get_filename_component(bin "${program}" DIRECTORY)
  get_filename_component(usr "${bin}" DIRECTORY)
  file(MAKE_DIRECTORY "${usr}/games")
  file(RENAME "${program}" "${usr}/games/marrowfen")
  file(GLOB left "${bin}/*")
  if(NOT left)
    file(REMOVE_RECURSE "${bin}")
  endif()
endforeach()
