#include "Form1.h"

#include "modRegEdit.h"

#include <array>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace uninstaller {

namespace {

// The installed files, in the order they are removed. On Linux the main program has no
// ".exe" suffix, and it reads the disks through a capability-holding helper beside it, which
// must not outlive the installation.
#ifdef _WIN32
constexpr std::array InstalledFiles{"Quillaro.exe", "help.htm", "smdata.bin", "SMART_Values.htm",
                                    "License.txt"};
#else
constexpr std::array InstalledFiles{"quillaro",         "help.htm",    "smdata.bin",
                                    "SMART_Values.htm", "License.txt", "quillaro-ata-helper"};
#endif

constexpr const char* RunKey = R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Run)";
constexpr const char* AutostartValue = "Quillaro~@#";

// Removes a file, never a folder, and a link rather than what it points to.
void RemoveFile(const std::filesystem::path& file)
{
#ifdef _WIN32
    ::DeleteFileA(file.string().c_str());
#else
    ::unlink(file.c_str());
#endif
}

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

} // namespace

Form1::Form1(MsgBox msgBox, std::filesystem::path programFile)
    : msgBox_(std::move(msgBox)), programFile_(std::move(programFile))
{
}

void Form1::Load()
{
    const int answer = msgBox_("Would you like to remove Quillaro v1.0 and all of its components?",
                               vbYesNo + vbQuestion + vbDefaultButton2, " Confirm to proceed...");
    if (answer != vbYes) {
        loaded_ = false;
        return;
    }
    DeleteValue(HKEY_LOCAL_MACHINE, RunKey, AutostartValue);
    RemoveInstalledFiles();
    label1Caption_ = "Un-Install Complete!";
}

void Form1::Command1_Click()
{
    loaded_ = false;
}

// Each file is deleted on its own, and a failure (missing, not removable) is passed over.
// Nothing outside the program folder is touched; the uninstaller never removes itself.
void Form1::RemoveInstalledFiles() const
{
    const auto folder = programFile_.parent_path();
    for (const char* name : InstalledFiles) {
        const auto file = folder / name;
        if (!IsSameFile(file, programFile_))
            RemoveFile(file);
    }
}

} // namespace uninstaller
