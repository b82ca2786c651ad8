# What `make install` (cmake --install) puts where, and the Debian package
# CPack builds from the same rules (`make deb`). Every destination is
# relative to the prefix, so that `cmake --install --prefix`, DESTDIR and
# the package's /usr all work.
include(GNUInstallDirs)

install(TARGETS rentormn catsetup rentora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The manual pages, with the release in their heading.
set(RENTORA_MAN_PAGES)
foreach(page rentormn.1 catsetup.1 rentora.1)
  configure_file(man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  list(APPEND RENTORA_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page})
endforeach()
install(FILES ${RENTORA_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(RENTORA_DOCS README.md)
if(EXISTS ${CMAKE_SOURCE_DIR}/docs/decisions.md)
  list(APPEND RENTORA_DOCS docs/decisions.md)
endif()
install(FILES ${RENTORA_DOCS} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/rentora)

# bash-completion loads a command's completion on first use from
# share/bash-completion/completions of every data directory
# (XDG_DATA_DIRS, /usr/local/share included). Its own pkg-config file names
# the system's folder; that one is used only when it lies under the prefix.
set(RENTORA_COMPLETIONS_DIR ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
pkg_get_variable(BASH_COMPLETION_DIR bash-completion completionsdir)
string(LENGTH "${CMAKE_INSTALL_PREFIX}/" prefix_length)
string(SUBSTRING "${BASH_COMPLETION_DIR}" 0 ${prefix_length} completion_root)
if(completion_root STREQUAL "${CMAKE_INSTALL_PREFIX}/")
  string(SUBSTRING "${BASH_COMPLETION_DIR}" ${prefix_length} -1 RENTORA_COMPLETIONS_DIR)
endif()
install(FILES completion/rentora DESTINATION ${RENTORA_COMPLETIONS_DIR})

# The Debian package: rentora_VERSION_ARCH.deb, its run-time dependencies
# taken from the binaries' shared libraries by dpkg-shlibdeps, and the font
# the PDF printer destination embeds.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rentora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Rentora maintainers <rentora@localhost>" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_PACKAGE_DESCRIPTION
    "RENTORMN keeps a tenant record, a ledger of dated lines with a running
balance, messages and a features sheet for every rental property, posts
charges and payments and prints statements, invoices, listings and
reports. CATSETUP records the company heading and the ledger codes; the
rentora command checks, backs up, restores and exports an office's files.")
include(CPack)
