# Installation beyond the programs themselves, and the Debian package (cpack -G DEB).
#
# Layout on Linux (prefix /usr):
#   lib exec folder/vezha/vezha       the program
#   lib exec folder/vezha/help/help   its help program, found beside the program
#   bin/vezha                         symbolic link to the program
#   bin/vezha-pyrometer-sim           the simulated pyrometer
#   bin/vezha-record                  the recorder without a window (src/cli)
#   lib/systemd/system/vezha-record@.service   a unit that runs it as a service
#   bin/vezha-export                  a data file as CSV, from the command line (src/cli)
#   share/applications/io.github.vezha.vezha.desktop, share/icons/hicolor/NxN/apps/vezha.png
#   share/metainfo/io.github.vezha.vezha.metainfo.xml   AppStream metadata for software centres
#   share/man/man1/*.1.gz             a manual page for each command in bin
#   share/doc/vezha/copyright, changelog.gz
# Qt resolves the link through /proc/self/exe, so applicationDirPath() is the program's own folder.

if(VEZHA_BUILD_GUI AND UNIX AND NOT APPLE)
    file(RELATIVE_PATH vezha_link_target /root/${CMAKE_INSTALL_BINDIR}
         /root/${VEZHA_INSTALL_APPDIR}/vezha)
    # install(FILES) copies a symbolic link as a link, so make it in the build tree first.
    set(vezha_link ${CMAKE_BINARY_DIR}/packaging/vezha)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
    file(CREATE_LINK ${vezha_link_target} ${vezha_link} SYMBOLIC)
    install(FILES ${vezha_link} DESTINATION ${CMAKE_INSTALL_BINDIR})

    # The desktop entry's name is the AppStream component id, which software centres match.
    install(FILES packaging/io.github.vezha.vezha.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES packaging/io.github.vezha.vezha.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    foreach(size 16 32 48 64 128 256)
        install(FILES src/resources/icons/vezha-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME vezha.png)
    endforeach()
endif()

# The unit is not enabled by installing the package: the user chooses an instance name.
if(UNIX AND NOT APPLE)
    install(FILES packaging/vezha-record@.service DESTINATION lib/systemd/system)
endif()

# Manual pages and the changelog are installed compressed as Debian wants them: gzip -9, and -n
# so that the archive holds no time stamp and the same sources give the same package.
if(UNIX AND NOT APPLE)
    find_program(VEZHA_GZIP gzip REQUIRED)
    set(vezha_gzipped)
    function(vezha_gzip source destination)
        get_filename_component(name ${source} NAME)
        set(copy ${CMAKE_BINARY_DIR}/packaging/gz/${name})
        add_custom_command(OUTPUT ${copy}.gz
            COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${source} ${copy}
            COMMAND ${VEZHA_GZIP} -9nf ${copy}
            DEPENDS ${CMAKE_SOURCE_DIR}/${source}
            COMMENT "Compressing ${source}" VERBATIM)
        install(FILES ${copy}.gz DESTINATION ${destination})
        set(vezha_gzipped ${vezha_gzipped} ${copy}.gz PARENT_SCOPE)
    endfunction()
    set(vezha_manual_pages vezha-record vezha-export vezha-pyrometer-sim)
    if(VEZHA_BUILD_GUI)
        list(APPEND vezha_manual_pages vezha)
    endif()
    foreach(page ${vezha_manual_pages})
        vezha_gzip(packaging/man/${page}.1 ${CMAKE_INSTALL_MANDIR}/man1)
    endforeach()
    vezha_gzip(packaging/changelog ${CMAKE_INSTALL_DATADIR}/doc/vezha)
    add_custom_target(vezha_gzipped_docs ALL DEPENDS ${vezha_gzipped})

    # Debian's place for the package's licences, under the package's own name.
    install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vezha)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vezha)
set(CPACK_PACKAGE_VENDOR "Vezha")
set(CPACK_PACKAGE_CONTACT "Vezha developers <vezha@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pyrometer temperature reader and recorder")
set(CPACK_PACKAGE_DESCRIPTION
    "Vezha (Вежа) reads the temperature from an optical pyrometer on a serial\n\
port, shows it in large digits and records it at a chosen interval into a\n\
list, a graph, a readable log and a data file that can be opened again later.\n\
Its user interface is in Ukrainian.\n\
The package also holds vezha-record, which records into the same files\n\
without a window (on a terminal or as the systemd service\n\
vezha-record@.service), vezha-export, which writes a data file as CSV for\n\
spreadsheets, pandas and R, and vezha-pyrometer-sim, a simulated pyrometer on\n\
a pseudo-terminal, for trying the program without a device.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies are read from the programs; the platform plugins that draw the windows
# are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
