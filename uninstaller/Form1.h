#pragma once
// Form1, the uninstaller's only window, as plain state and event handlers: Load asks the user,
// removes the autostart value and the installed files from the program's own folder when that
// folder is an installation of Quillaro, and fills Label1 with what happened; Command1 ends the
// program. The Qt and Win32 views only show this state and forward the clicks.

#include "MsgBox.h"
#include "Product.h"
#include "TwipsScale.h"

#include <filesystem>
#include <string>

namespace uninstaller {

class Leftovers;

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

    // programFile is the running uninstaller itself; the files it removes sit beside it.
    Form1(MsgBox msgBox, std::filesystem::path programFile);

    // Load event: runs before the window is first shown.
    void Load();

    // Click of Command1 (and the close box): unloads the window.
    void Command1_Click();

    // False once the window has been unloaded; the program then ends without (further) showing it.
    bool IsLoaded() const { return loaded_; }

    // "Un-Install Complete!", followed on a second line by what could not be removed and why.
    const std::string& Label1Caption() const { return label1Caption_; }

private:
    void RemoveFile(const char* name, Leftovers& leftovers) const;
    bool HoldsAnInstalledName() const;

    MsgBox msgBox_;
    std::filesystem::path programFile_;
    std::filesystem::path folder_;
    bool loaded_ = true;
    std::string label1Caption_;
};

} // namespace uninstaller
