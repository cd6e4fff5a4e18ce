#pragma once
// The program folder on the local file system, and where it lies: beside the running
// executable, or in the user's state folder when the executable's folder cannot be written
// (an installation for all users). A state folder is used only while it is the user's own
// (StateFolder.h); otherwise it holds no files and takes none, and the program runs on with
// its state in memory, as it does when a folder cannot be written.

#include "ProgramEnvironment.h"
#include "ProgramFolder.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class UniqueFd;

class FolderOnDisk final : public ProgramFolder {
public:
    // With `createOnWrite` the folder is the user's state folder: the first write that finds it
    // missing makes it (and its parents), for its owner only; and it is used only while it is
    // a real folder of the user's own that no one else may write to.
    explicit FolderOnDisk(std::filesystem::path folder, bool createOnWrite = false);

    // A folder that others read what this program writes there (node_exporter's textfile
    // folder), which may sit in a folder someone else can change: used only while it is a real
    // folder, not a link, of the user's own or root's, that no one else may write to. It is
    // never made.
    static FolderOnDisk Guarded(std::filesystem::path folder);

    const std::filesystem::path& Path() const { return folder_; }
    bool CreatesOnWrite() const { return createOnWrite_; }

    bool FileExists(std::string_view name) const override;
    std::optional<std::vector<std::string>> ReadLines(std::string_view name,
                                                      LineLimits limits) const override;
    bool FileHolds(std::string_view name, std::string_view content) const override;
    bool WriteWholeFile(std::string_view name, std::string_view content) override;
    FolderEntry Entry(std::string_view name) const override;
    int RemoveFile(std::string_view name) override;

    // Why a state folder or a guarded folder is not used, naming it ("the state folder
    // /x/quillaro is a link", "the folder /y is a link"), or nothing when it is used or will be
    // made. On Windows always nothing: see windows/FolderOnDisk.cpp.
    std::optional<std::string> Refusal() const;

private:
    // A folder that could not be found (an empty or relative path) holds no files and takes
    // none: nothing lands in whatever the current directory happens to be.
    bool Located() const { return folder_.is_absolute(); }

    // The folder opened for one call, checked as its guard says (Linux).
    UniqueFd Open() const;

    // Which folders are checked before use, and whose may they be.
    enum class Guard { None, UsersOwn, UsersOrRoots };

    FolderOnDisk(std::filesystem::path folder, bool createOnWrite, Guard guard);

    std::filesystem::path folder_;
    bool createOnWrite_;
    Guard guard_;
};

// What decides where the files go.
struct FolderChoice {
    std::filesystem::path ExecutableFolder;
    bool ExecutableFolderWritable = false;
    std::optional<std::string> XdgStateHome; // the variables as set, if they are
    std::optional<std::string> Home;
};

// The executable's folder when it is writable; otherwise "quillaro" in $XDG_STATE_HOME (when set
// to an absolute path) or in $HOME/.local/state, made on the first write. With neither, the
// executable's folder all the same: the program then runs on with its state in memory.
FolderOnDisk ChooseProgramFolder(const FolderChoice& choice);

// The choice for this process, from /proc/self/exe and the environment's state folders. On
// Windows: the executable's folder when a file can be made there, else %LOCALAPPDATA%\quillaro.
FolderOnDisk ProgramFolderOfThisProcess(const ProgramEnvironment& environment);

} // namespace platform
