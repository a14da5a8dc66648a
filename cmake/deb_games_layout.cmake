# CPack pre-build script for the Debian package: Debian keeps games in
# /usr/games, so the program moves there from /usr/bin in the staging tree.
# It still finds its content, ../share/marrowfen, from either folder. The
# settings file goes from /usr/etc to /etc, where a program under /usr reads it.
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
file(GLOB_RECURSE settings "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/etc/marrowfen.conf"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/etc/marrowfen.conf")
foreach(file IN LISTS settings)
  get_filename_component(etc "${file}" DIRECTORY)
  get_filename_component(usr "${etc}" DIRECTORY)
  get_filename_component(root "${usr}" DIRECTORY)
  file(MAKE_DIRECTORY "${root}/etc")
  file(RENAME "${file}" "${root}/etc/marrowfen.conf")
  file(REMOVE_RECURSE "${etc}")
endforeach()
