# The installed program folder and the disk helper, as components of `cmake --install`:
#   program             the programs, the help page, the license and the installation marker
#   disk-helper         the disk helper beside them (an installation for all users)
#   system-disk-helper  the disk helper in the system folder that one-user installations use
# scripts/install.sh picks the components for its mode and sets owners and capabilities.
include(cmake/InstallationNames.cmake)

# The programs' targets are named as their files; a name changed in the header alone makes
# the rules below fail to find the target.
install(TARGETS ${QUILLARO_MainProgram} ${QUILLARO_Uninstaller} RUNTIME DESTINATION .
        COMPONENT program)
configure_file(installer/installation-marker.in ${PROJECT_BINARY_DIR}/${QUILLARO_Marker} @ONLY)
install(FILES installer/${QUILLARO_HelpPage} installer/${QUILLARO_License}
              ${PROJECT_BINARY_DIR}/${QUILLARO_Marker}
        DESTINATION . COMPONENT program)
install(TARGETS ${QUILLARO_DiskHelper} RUNTIME DESTINATION . COMPONENT disk-helper)
install(TARGETS ${QUILLARO_DiskHelper} RUNTIME DESTINATION ${QUILLARO_SystemHelperFolder}
        COMPONENT system-disk-helper)
