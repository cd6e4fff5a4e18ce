#pragma once
// Form1, the uninstaller's only window, as plain state and event handlers: Load asks the user,
// removes the autostart value, the menu entry and the installed files from the program's own
// folder when that folder is an installation of Quillaro, and fills Label1 with what happened;
// Command1 ends the program. The Qt and Win32 views only show this state and forward the clicks.

#include "MenuEntries.h"
#include "MessageBoxes.h"
#include "Product.h"
#include "ProgramFolder.h"
#include "TwipsScale.h"
#include "Registry.h"

#include <filesystem>
#include <string>

namespace uninstaller {

class Leftovers;

// Everything the uninstaller reaches outside itself, handed to Form1 in one piece: main() fills
// it with the real services, tests with fakes.
struct Form1Services {
    platform::MessageBoxes& Boxes;   // the question before anything is removed
    platform::Registry& Registry;    // where the autostart value lives
    platform::ProgramFolder& Folder; // the uninstaller's own folder, whose installed files go
    std::string ProgramName;         // the uninstaller's own file there, which always stays
    // The folder's path, as the start and menu entries of this installation name its program:
    // an entry that starts a program elsewhere belongs to another installation and stays.
    std::filesystem::path FolderPath;
    // The applications menu's entries, where the system puts an installation into the menu.
    platform::MenuEntries* Menu = nullptr;
};

class Form1 {
public:
    // The window's design, in twips: "Quillaro v1.0 Un-Installer", a fixed border and no
    // taskbar button.
    inline static const std::string Caption = std::string(kProductTitle) + " Un-Installer";
    static constexpr Twips Width = 4620;
    static constexpr Twips Height = 1140;
    // Label1: the outcome, "Un-Install Complete!" and what stayed; empty until Load has run.
    static constexpr TwipsRect Label1Rect{120, 200, 4335, 450};
    // Command1: the "OK" button, which ends the program.
    static constexpr TwipsRect Command1Rect{1800, 600, 1095, 375};
    static constexpr const char* Command1Caption = "OK";

    static constexpr const char* Complete = "Un-Install Complete!";
    static constexpr const char* NotAnInstallation =
        "Nothing removed: this folder holds no installation of Quillaro.";

    explicit Form1(Form1Services services);

    // Load event: runs before the window is first shown.
    void Load();

    // Click of Command1 (and the close box): unloads the window.
    void Command1_Click();

    // False once the window has been unloaded; the program then ends without (further) showing it.
    bool IsLoaded() const { return loaded_; }

    // "Un-Install Complete!", followed on a second line by what could not be removed and why.
    const std::string& Label1Caption() const { return label1Caption_; }

private:
    void RemoveAutostartValue(HKEY root, Leftovers& leftovers);
    void RemoveMenuEntry(bool forEveryone, Leftovers& leftovers);
    bool StartsThisInstallation(const std::string& commandLine) const;
    void RemoveFile(const char* name, Leftovers& leftovers);
    bool IsProgramItself(std::string_view name) const;
    bool HoldsAnInstalledName() const;

    Form1Services services_;
    bool loaded_ = true;
    std::string label1Caption_;
};

} // namespace uninstaller
