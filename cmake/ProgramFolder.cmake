# The installed program folder: Quillaro installs as one self-contained, user-writable folder
# holding its programs side by side with the help page and the license, and keeps its state
# file and report beside them.
#   cmake --install <build> --prefix <folder>
# Programs join the list when they belong in the folder (the privileged disk helper too).
set(QUILLARO_INSTALLED_PROGRAMS quillaro quillaro-ata-helper quillaro-uninstall)
# The Windows folder travels as a zip: it carries the dump tool for bug reports and the install
# step's register program, which registers the Run value once the folder is in place.
if(WIN32)
  list(APPEND QUILLARO_INSTALLED_PROGRAMS quillaro-dump quillaro-register)
endif()
foreach(program IN LISTS QUILLARO_INSTALLED_PROGRAMS)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION .)
  endif()
endforeach()
install(FILES installer/help.htm installer/License.txt DESTINATION .)
