/*
 * Builds FolderOnDisk values with the guard that goes with each kind and picks the program folder
 * in a fixed order.
 */
#include "FolderOnDisk.h"

#include <utility>

namespace platform {

namespace fs = std::filesystem;

FolderOnDisk::FolderOnDisk(fs::path folder, bool createOnWrite)
    : FolderOnDisk(std::move(folder), createOnWrite, createOnWrite ? Guard::UsersOwn : Guard::None)
{
}

FolderOnDisk::FolderOnDisk(fs::path folder, bool createOnWrite, Guard guard)
    : folder_(std::move(folder)), createOnWrite_(createOnWrite), guard_(guard)
{
}

FolderOnDisk FolderOnDisk::Guarded(fs::path folder)
{
    return FolderOnDisk(std::move(folder), false, Guard::UsersOrRoots);
}

FolderOnDisk ChooseProgramFolder(const FolderChoice& choice)
{
    if (choice.ExecutableFolderWritable)
        return FolderOnDisk(choice.ExecutableFolder);
    // A relative value is passed over: with XdgStateHome "x/y" and Home "/home/u", the folder is
    // /home/u/.local/state/quillaro.
    if (choice.XdgStateHome && fs::path(*choice.XdgStateHome).is_absolute())
        return FolderOnDisk(fs::path(*choice.XdgStateHome) / "quillaro", true);
    if (choice.Home && fs::path(*choice.Home).is_absolute())
        return FolderOnDisk(fs::path(*choice.Home) / ".local" / "state" / "quillaro", true);
    // This fallback has no guard and is not made on write.
    return FolderOnDisk(choice.ExecutableFolder);
}

} // namespace platform
