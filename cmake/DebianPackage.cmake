# The Debian package, built by scripts/build-deb.sh with CPack's DEB generator from the install
# component `debian`:
#   /usr/bin                   the programs
#   /usr/libexec/quillaro      the disk helpers, given their capabilities by the postinst
#   /usr/share/applications, /usr/share/icons, /usr/share/man
#   /usr/share/doc/quillaro    the help page, the drive-set format, copyright (the licence) and
#                              the changelog
#   /etc/xdg/autostart         the start at login, a conffile
#   /lib/systemd/system, /usr/lib/systemd/user   quillaro-check's timers, none enabled
# Each user's state file and report live in their own state folder: /usr/bin is not theirs.
set(_debian ${PROJECT_SOURCE_DIR}/installer/debian)
set(_debian_build ${PROJECT_BINARY_DIR}/debian)

install(TARGETS ${QUILLARO_MainProgram} quillaro-dump quillaro-volumes quillaro-check
        RUNTIME DESTINATION bin COMPONENT debian)
install(FILES ${_debian}/quillaro.desktop DESTINATION share/applications COMPONENT debian)
install(FILES ${PROJECT_SOURCE_DIR}/window/qt/resources/quillaro.png
        DESTINATION share/icons/hicolor/64x64/apps COMPONENT debian)
install(FILES ${_debian}/autostart.desktop DESTINATION /etc/xdg/autostart
        RENAME quillaro.desktop COMPONENT debian)

# The manual pages and Debian's changelog go in compressed, as Debian policy wants them.
set(_manuals)
foreach(_page quillaro.1 quillaro-dump.1 quillaro-volumes.1 quillaro-check.1)
  list(APPEND _manuals ${_debian}/${_page})
endforeach()
foreach(_file IN LISTS _manuals ITEMS ${_debian}/changelog.Debian)
  get_filename_component(_name ${_file} NAME)
  add_custom_command(OUTPUT ${_debian_build}/${_name}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${_debian_build}
                     COMMAND gzip -9nc ${_file} > ${_debian_build}/${_name}.gz
                     DEPENDS ${_file} VERBATIM)
  list(APPEND _compressed ${_debian_build}/${_name}.gz)
endforeach()
add_custom_target(debian-compressed-docs ALL DEPENDS ${_compressed})
# What the package holds, built alone by scripts/build-deb.sh.
add_custom_target(debian-contents)
add_dependencies(debian-contents ${QUILLARO_MainProgram} quillaro-dump quillaro-volumes
                 quillaro-check debian-compressed-docs)
list(TRANSFORM _manuals REPLACE "^.*/(.*)$" "${_debian_build}/\\1.gz")
install(FILES ${_manuals} DESTINATION share/man/man1 COMPONENT debian)
# The help page; the drive-set format and the NVMe rows it refers to, which the tools' --help
# names. The licence is the copyright file's.
install(FILES ${_debian}/copyright ${_debian_build}/changelog.Debian.gz
              ${PROJECT_BINARY_DIR}/${QUILLARO_HelpPage}
              ${PROJECT_SOURCE_DIR}/doc/driveset.md ${PROJECT_SOURCE_DIR}/doc/nvme-rows.md
        DESTINATION share/doc/quillaro COMPONENT debian)
install(FILES ${_debian}/lintian-overrides DESTINATION share/lintian/overrides RENAME quillaro
        COMPONENT debian)

# quillaro-check's systemd units, their program where the package puts it. The maintainer scripts
# enable none: the admin chooses the user's timer, the system's, or neither.
set(_units ${PROJECT_SOURCE_DIR}/tools/quillaro-check/systemd)
foreach(_unit IN ITEMS system/quillaro-check-textfile.service system/quillaro-check-textfile.timer
                       system/quillaro-self-test@.service system/quillaro-self-test-short.timer
                       system/quillaro-self-test-extended.timer
                       user/quillaro-check.service user/quillaro-check.timer)
  file(READ ${_units}/${_unit} _text)
  string(REPLACE "/usr/local/bin/quillaro-check" "/usr/bin/quillaro-check" _text "${_text}")
  file(WRITE ${_debian_build}/systemd/${_unit} "${_text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_units}/${_unit})
endforeach()
install(DIRECTORY ${_debian_build}/systemd/system/ DESTINATION /lib/systemd/system
        COMPONENT debian)
# Prometheus' alerting rules for the textfile, for the admin to add to rule_files.
install(FILES ${PROJECT_SOURCE_DIR}/tools/quillaro-check/prometheus/quillaro-alerts.yml
        DESTINATION share/doc/quillaro/examples COMPONENT debian)
install(DIRECTORY ${_debian_build}/systemd/user/ DESTINATION /usr/lib/systemd/user
        COMPONENT debian)

# The helpers and the capabilities each is granted: one line per helper.
set(_helpers
  "${QUILLARO_DiskHelper}=cap_sys_rawio,cap_dac_read_search+p"
  "${QUILLARO_NvmeHelper}=cap_sys_admin,cap_dac_read_search+p"
)
set(QUILLARO_DEBIAN_GRANTS)
set(QUILLARO_DEBIAN_REVOKES)
foreach(_helper IN LISTS _helpers)
  string(REPLACE "=" ";" _helper ${_helper})
  list(GET _helper 0 _file)
  list(GET _helper 1 _capabilities)
  set(_path ${QUILLARO_PackageHelperFolder}/${_file})
  install(TARGETS ${_file} RUNTIME DESTINATION ${QUILLARO_PackageHelperFolder} COMPONENT debian)
  add_dependencies(debian-contents ${_file})
  list(APPEND QUILLARO_DEBIAN_GRANTS "  grant ${_path} ${_capabilities}")
  list(APPEND QUILLARO_DEBIAN_REVOKES "    setcap -r ${_path} 2>/dev/null || true")
endforeach()
list(JOIN QUILLARO_DEBIAN_GRANTS "\n" QUILLARO_DEBIAN_GRANTS)
list(JOIN QUILLARO_DEBIAN_REVOKES "\n" QUILLARO_DEBIAN_REVOKES)
# The system timers the maintainer scripts look after and the services they start, and where the
# textfile's check writes its metrics.
set(QUILLARO_DEBIAN_TIMERS "quillaro-check-textfile.timer quillaro-self-test-short.timer \
quillaro-self-test-extended.timer")
set(QUILLARO_DEBIAN_SERVICES "quillaro-check-textfile.service quillaro-self-test@short.service \
quillaro-self-test@extended.service")
set(QUILLARO_DEBIAN_TEXTFILE_FOLDER /var/lib/prometheus/node-exporter)
foreach(_script postinst prerm postrm)
  configure_file(${_debian}/${_script}.in ${_debian_build}/${_script} @ONLY)
  file(CHMOD ${_debian_build}/${_script} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()

# Stripped as Debian strips: the compilers' .comment notes go too (CPack's strip keeps them).
set(_binaries)
foreach(_program ${QUILLARO_MainProgram} quillaro-dump quillaro-volumes quillaro-check)
  list(APPEND _binaries "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/$<TARGET_FILE_NAME:${_program}>")
endforeach()
foreach(_helper ${QUILLARO_DiskHelper} ${QUILLARO_NvmeHelper})
  list(APPEND _binaries "\$ENV{DESTDIR}${QUILLARO_PackageHelperFolder}/$<TARGET_FILE_NAME:${_helper}>")
endforeach()
install(CODE "foreach(_binary ${_binaries})
  execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment \${_binary}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()" COMPONENT debian)

# One package of the `debian` component alone.
set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_NAME quillaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Quillaro developers <developers@quillaro.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "disk-health monitor for the notification area")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillaro reads a drive's identify data and its S.M.A.R.T. attribute values
and thresholds, shows them in a tabbed window and grades the drive's health
GOOD, FAIR, POOR or CRITICAL. It lives in the notification area, re-reads the
drive every few minutes and warns when a value drops. Two small helpers, one
for ATA and one for NVMe drives, each with two capabilities, read the drives;
nothing else runs with privileges.
.
quillaro-check checks every drive for scripts, monitoring plugins, systemd
timers and Prometheus' node_exporter textfile collector.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# setcap for the postinst; Qt's X11 platform plugin and the fonts of the classic look.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcap2-bin, qt6-qpa-plugins, fonts-liberation, fonts-ocr-a, fonts-dejavu-core")
# smartctl's drive database, which quillaro-check and quillaro-dump read for attribute names, raw
# value formats and model families; without it they use the default names.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "smartmontools")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${_debian}/conffiles ${_debian_build}/postinst ${_debian_build}/prerm ${_debian_build}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
