#pragma once
// Resource numbers of the uninstaller, shared by Un-Installer.rc and the code that loads them.

#define IDI_PROGRAM 1
