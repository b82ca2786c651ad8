# Removes every file an install manifest lists (run as
# cmake -P uninstall.cmake MANIFEST), below DESTDIR as the install put
# them there (the manifest names them without it), then the documentation
# folder when it is left empty.
set(manifest ${CMAKE_ARGV3})
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "No install manifest (${manifest}): nothing was installed from this build")
endif()
file(STRINGS "${manifest}" files)
foreach(listed ${files})
  set(file "$ENV{DESTDIR}${listed}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  if(folder MATCHES "/doc/rentora$" AND IS_DIRECTORY "${folder}")
    file(GLOB left "${folder}/*")
    if(NOT left)
      file(REMOVE_RECURSE "${folder}")
    endif()
  endif()
endforeach()
file(REMOVE "${manifest}")
