# What "cmake --install" puts under the prefix, and the Debian package that
# CPack makes of it (cpack -G DEB in the build folder):
#
#   bin/zolt                                  the program
#   share/zolt/data/                          fonts, piece images, ECO table
#   share/zolt/books/book.htb                 the default opening book
#   share/zolt/tb/                            the tablebases the set-up made
#   share/man/man6/zolt.6                     the manual page
#   share/applications/zolt.desktop           the desktop entry
#   share/icons/hicolor/NxN/apps/zolt.png     its icon, made by tools/make_icon
#   share/doc/zolt/                           README, the data's sources and licences
#
# The installed program finds share/zolt from its own folder, so an install
# under any prefix (or DESTDIR) works; a user's own files go to the per-user
# folder (platform/run_folder.h). The ECO table, the book and the tablebases
# are made by the set-up (bash build.sh, or tools/make_data.sh): installing
# before that stops with a message that says so.
include(GNUInstallDirs)

set(ZOLT_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
    "folder under the prefix for the program (bin, or games as Debian's games use)")
set(ZOLT_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/zolt")

# The program looks for its data at this path from its own folder.
file(RELATIVE_PATH _data_from_bin "/prefix/${ZOLT_INSTALL_BINDIR}" "/prefix/${ZOLT_INSTALL_DATADIR}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/run_folder.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS ZOLT_DATA_FROM_BIN="${_data_from_bin}")

# The icon in the sizes desktop menus use, from the piece bitmap.
set(ZOLT_ICON_SIZES 32 48 64 128 256)
set(_icons "")
foreach(size ${ZOLT_ICON_SIZES})
  set(_icon "${CMAKE_BINARY_DIR}/icons/${size}x${size}/zolt.png")
  add_custom_command(OUTPUT ${_icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND make_icon ${CMAKE_SOURCE_DIR}/data/pieces.bmp ${_icon} ${size}
    DEPENDS make_icon ${CMAKE_SOURCE_DIR}/data/pieces.bmp
    COMMENT "Icon ${size}x${size} from the piece images")
  list(APPEND _icons ${_icon})
  install(FILES ${_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${_icons})

install(TARGETS zolt RUNTIME DESTINATION ${ZOLT_INSTALL_BINDIR})

# the data the set-up makes must be there
install(CODE "
  foreach(file data/eco.htb data/eco.txt books/book.htb tb/KK.tbw)
    if(NOT EXISTS \"${CMAKE_SOURCE_DIR}/\${file}\")
      message(FATAL_ERROR \"${CMAKE_SOURCE_DIR}/\${file} is missing: make the data first \"
                          \"(bash build.sh build, or bash tools/make_data.sh BUILD ${CMAKE_SOURCE_DIR})\")
    endif()
  endforeach()")
install(FILES data/pieces.bmp data/pc8x16.fnt data/pc6x8.fnt data/pc8x14.fnt
              data/eco.htb data/eco.txt
        DESTINATION ${ZOLT_INSTALL_DATADIR}/data)
install(FILES books/book.htb DESTINATION ${ZOLT_INSTALL_DATADIR}/books)
install(DIRECTORY tb/ DESTINATION ${ZOLT_INSTALL_DATADIR}/tb
        FILES_MATCHING PATTERN "*.tbw" PATTERN "*.tbb")

configure_file(packaging/zolt.6.in ${CMAKE_BINARY_DIR}/zolt.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/zolt.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/zolt.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The README, and the sources and licences of the data: data/README.md with
# the copyright files of the Debian packages the data is made from.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES data/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README.data.md)
foreach(package gnuchess-book pgn-extract fonts-dejavu-core)
  if(EXISTS /usr/share/doc/${package}/copyright)
    install(FILES /usr/share/doc/${package}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}
            RENAME copyright.${package})
  endif()
endforeach()

# The Debian package. Its library dependencies are read off the program by
# dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zolt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "the Zolt developers <zolt@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess program with a graphical board, books and tablebases")
set(CPACK_PACKAGE_DESCRIPTION
"Zolt plays chess on a 640x480 board driven by mouse and keyboard, in
English and Dutch, with opening books, PGN games, ECO classification and
endgame tablebases. It also runs as a console, as a UCI engine for other
chess programs, and headless with scripted input and screenshots.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
