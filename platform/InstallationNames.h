#pragma once
// The names an installation of Quillaro is made of: its files, the folder of the disk helper
// shared by one-user installations, and the autostart value. The programs, the uninstaller,
// the install step and the build's install rules all take them from here, and share nothing
// else. cmake/InstallationNames.cmake reads the `inline constexpr char Name[] = "value";`
// lines of this file, so each name stays on one such line.

#include <array>

namespace installation {

inline constexpr char MainProgram[] = "quillaro";
inline constexpr char Uninstaller[] = "quillaro-uninstall";
inline constexpr char DiskHelper[] = "quillaro-ata-helper";
inline constexpr char HelpPage[] = "help.htm";
inline constexpr char StateFile[] = "smdata.bin";
inline constexpr char Report[] = "SMART_Values.htm";
inline constexpr char License[] = "License.txt";

// Written by the install step into every program folder it fills; the uninstaller removes
// files only where it finds this (or the main program).
inline constexpr char Marker[] = "quillaro-installation";

// Where one-user installations find the disk helper: root's, as a file holding capabilities
// must be, and shared by every user of the machine.
inline constexpr char SystemHelperFolder[] = "/usr/local/libexec/quillaro";

// The autostart value, below HKEY_LOCAL_MACHINE for all users or HKEY_CURRENT_USER for one.
inline constexpr char RunKeyPath[] = R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Run)";
inline constexpr char RunValueName[] = "Quillaro~@#";

// What the uninstaller removes from its folder, in this order (the marker comes last, and
// only once everything else is gone).
inline constexpr std::array<const char*, 6> RemovedFiles{MainProgram, HelpPage, StateFile,
                                                         Report,      License,  DiskHelper};

} // namespace installation
