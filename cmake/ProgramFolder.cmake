# The installed program folder and the disk helpers, as components of `cmake --install`:
#   program             the programs, the help page, the license and the installation marker
#   disk-helper         the disk helpers (ATA and NVMe) beside them (an installation for all users)
#   system-disk-helper  the disk helpers in the system folder that one-user installations use
# scripts/install.sh picks the components for its mode and sets owners and capabilities.

# The programs' targets are named as their files; a name changed in the header alone makes
# the rules below fail to find the target.
install(TARGETS ${QUILLARO_MainProgram} ${QUILLARO_Uninstaller} RUNTIME DESTINATION .
        COMPONENT program)
# The marker and the help page name the uninstaller as the folder's user finds it.
if(WIN32)
  set(QUILLARO_UninstallerFile ${QUILLARO_WindowsUninstaller})
else()
  set(QUILLARO_UninstallerFile ${QUILLARO_Uninstaller})
endif()
configure_file(installer/installation-marker.in ${PROJECT_BINARY_DIR}/${QUILLARO_Marker} @ONLY)
# The help page and the licence carry the product's title; the help page names the files too.
configure_file(installer/${QUILLARO_HelpPage}.in ${PROJECT_BINARY_DIR}/${QUILLARO_HelpPage} @ONLY)
configure_file(installer/${QUILLARO_License}.in ${PROJECT_BINARY_DIR}/${QUILLARO_License} @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${QUILLARO_HelpPage} ${PROJECT_BINARY_DIR}/${QUILLARO_License}
              ${PROJECT_BINARY_DIR}/${QUILLARO_Marker}
        DESTINATION . COMPONENT program)
if(WIN32)
  # The Windows folder travels as a zip and as an MSI: it carries the dump tool for bug reports,
  # the health check for scripts and monitoring, the install step's register program, which
  # registers the Run value once the folder is in place, and the disk service, which reads the
  # disks for programs without administrator rights (the MSI installs it as a service).
  install(TARGETS quillaro-dump quillaro-check quillaro-register quillaro-disk-service
          RUNTIME DESTINATION .
          COMPONENT program)
  return()
endif()
install(TARGETS ${QUILLARO_DiskHelper} ${QUILLARO_NvmeHelper} RUNTIME DESTINATION .
        COMPONENT disk-helper)
install(TARGETS ${QUILLARO_DiskHelper} ${QUILLARO_NvmeHelper}
        RUNTIME DESTINATION ${QUILLARO_SystemHelperFolder} COMPONENT system-disk-helper)
