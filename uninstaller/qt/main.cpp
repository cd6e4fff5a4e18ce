// Un-Installer: removes Quillaro's autostart and menu entries and the files of its program
// folder after the user confirms. Of the environment it reads only where those entries live,
// here.

#include "ClassicLook.h"
#include "FolderOnDisk.h"
#include "Form1.h"
#include "Form1Window.h"
#include "MenuEntryFiles.h"
#include "ProgramEnvironment.h"
#include "QtMessageBoxes.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>

int main(int argc, char* argv[])
{
    const platform::ProgramEnvironment environment =
        platform::ReadProgramEnvironment([](const char* name) { return std::getenv(name); });
    InstallFontSubstitutes();
    QApplication app(argc, argv);
    ApplyClassicLook();

    const std::filesystem::path program(QApplication::applicationFilePath().toStdString());
    platform::QtMessageBoxes boxes;
    const auto registry = platform::MachineRegistry(environment);
    platform::FolderOnDisk folder(program.parent_path());
    platform::xdg::MenuEntryFiles menu(platform::xdg::ApplicationsFoldersFor(environment));
    uninstaller::Form1 form({.Boxes = boxes,
                             .Registry = *registry,
                             .Folder = folder,
                             .ProgramName = program.filename().string(),
                             .FolderPath = program.parent_path(),
                             .Menu = &menu});
    form.Load();
    if (!form.IsLoaded())
        return 0;
    uninstaller::Form1Window window(form);
    window.show();
    return QApplication::exec();
}
