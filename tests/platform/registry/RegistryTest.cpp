// The registry calls against scratch autostart folders: values become desktop entries and go
// away again, handles behave as on Windows, and no value name can reach outside the folder.

#include "ScratchRunKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::ReadFile;

namespace {

// The one key path the tests write under; other paths are refused, as
// KeyPathsAndHandlesBehaveAsOnWindows shows.
constexpr const char* RunKey = R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Run)";

// Passes the string's bytes as REG_SZ data with no terminating NUL counted in the size.
LONG SetValue(platform::Registry& registry, HKEY key, const std::string& name,
              const std::string& data)
{
    return registry.RegSetValueExA(key, name.c_str(), 0, REG_SZ,
                                   reinterpret_cast<const BYTE*>(data.data()),
                                   static_cast<DWORD>(data.size()));
}

// Lists folders as well as files, sorted, so a folder comes before its entries and comparisons do
// not depend on directory order.
std::vector<fs::path> FilesBelow(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Creates the Run key of root; the test fails when it cannot.
HKEY CreateRunKey(platform::Registry& registry, HKEY root)
{
    // key starts at 0, so a failed create hands back 0, which later calls refuse as an invalid
    // handle.
    HKEY key = 0;
    EXPECT_EQ(registry.RegCreateKeyA(root, RunKey, &key), ERROR_SUCCESS);
    return key;
}

class RegistryTest : public ::testing::Test {
protected:
    // These forward to the free functions with the fixture's registry; the free ones also serve
    // registries built inside a test.
    HKEY CreateRunKey(HKEY root) { return ::CreateRunKey(registry, root); }
    LONG SetValue(HKEY key, const std::string& name, const std::string& data)
    {
        return ::SetValue(registry, key, name, data);
    }

    ScratchRunKeys folders;
    // Declared after folders, so folders is built before this reference is taken from it.
    platform::Registry& registry = folders.Registry();
};

TEST_F(RegistryTest, SetValueWritesOneDesktopEntryAndDeleteRemovesIt)
{
    const HKEY key = CreateRunKey(HKEY_LOCAL_MACHINE);
    ASSERT_EQ(SetValue(key, "Quillaro~@#", R"("/opt/my apps/quillaro")"), ERROR_SUCCESS);

    // The file name is a fixed prefix, the value name lower-cased with ~, @ and # percent-encoded
    // as %7E, %40 and %23, and .desktop.
    const fs::path entry = folders.System() / "quillaro-run-quillaro%7E%40%23.desktop";
    // Only the system folder and its one entry appear under the root; the user folder is not made.
    EXPECT_EQ(FilesBelow(folders.Root()), (std::vector<fs::path>{folders.System(), entry}));
    // Exec holds the data as written, already a quoted command line, and Name holds the value name
    // unchanged.
    EXPECT_EQ(ReadFile(entry), "[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=Quillaro~@#\n"
                               "Exec=\"/opt/my apps/quillaro\"\n");
    // The entry is readable by every user and writable only by its owner.
    EXPECT_EQ(fs::status(entry).permissions(), fs::perms(0644));

    EXPECT_EQ(registry.RegDeleteValueA(key, "Quillaro~@#"), ERROR_SUCCESS);
    EXPECT_FALSE(fs::exists(entry));
    // A second delete finds nothing to remove.
    EXPECT_EQ(registry.RegDeleteValueA(key, "Quillaro~@#"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry.RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, SettingAgainReplacesTheEntryAndLeavesNoTemporaryFile)
{
    const HKEY key = CreateRunKey(HKEY_LOCAL_MACHINE);
    ASSERT_EQ(SetValue(key, "Quillaro~@#", "/old/quillaro"), ERROR_SUCCESS);
    ASSERT_EQ(SetValue(key, "Quillaro~@#", "/new/quillaro"), ERROR_SUCCESS);
    // Setting the same name again replaces the one file; a leftover temporary file would make two.
    const auto files = FilesBelow(folders.System());
    ASSERT_EQ(files.size(), 1U);
    EXPECT_NE(ReadFile(files[0]).find("Exec=\"/new/quillaro\"\n"), std::string::npos);
    registry.RegCloseKey(key);
}

TEST_F(RegistryTest, ValueNamesIgnoreCaseButStayDistinctFromOtherNames)
{
    const HKEY key = CreateRunKey(HKEY_LOCAL_MACHINE);
    ASSERT_EQ(SetValue(key, "Quillaro~@#", "/opt/quillaro/quillaro"), ERROR_SUCCESS);
    // Since the marks are encoded rather than dropped, this name maps to a file of its own,
    // quillaro-run-quillaro.desktop.
    ASSERT_EQ(SetValue(key, "Quillaro", "/opt/decoy"), ERROR_SUCCESS);

    // The delete matches the name whatever its case and removes only that entry; the other one
    // remains.
    EXPECT_EQ(registry.RegDeleteValueA(key, "QUILLARO~@#"), ERROR_SUCCESS);
    EXPECT_EQ(FilesBelow(folders.System()),
              (std::vector<fs::path>{folders.System() / "quillaro-run-quillaro.desktop"}));
    registry.RegCloseKey(key);
}

TEST_F(RegistryTest, EachRootHasItsOwnFolder)
{
    const HKEY user = CreateRunKey(HKEY_CURRENT_USER);
    ASSERT_EQ(SetValue(user, "Mine", "/usr/bin/true"), ERROR_SUCCESS);
    EXPECT_TRUE(fs::exists(folders.User() / "quillaro-run-mine.desktop"));
    // Writing under the user root leaves the system folder unmade.
    EXPECT_FALSE(fs::exists(folders.System()));
    registry.RegCloseKey(user);
}

TEST_F(RegistryTest, UserFolderFallsBackToHomeWithoutAnAbsoluteXdgConfigHome)
{
    // An unset and a relative config home both fall back to Home/.config; each pass builds a fresh
    // registry from its own environment.
    for (const std::optional<std::string>& configHome :
         {std::optional<std::string>{}, {"relative/config"}}) {
        platform::ProgramEnvironment environment;
        environment.ConfigHome = configHome;
        environment.Home = folders.Root().string();
        const auto machine = platform::MachineRegistry(environment);
        // The fixture's member CreateRunKey hides the free one, hence the :: that picks the free
        // function taking a registry.
        const HKEY key = ::CreateRunKey(*machine, HKEY_CURRENT_USER);
        ASSERT_EQ(::SetValue(*machine, key, "Mine", "/usr/bin/true"), ERROR_SUCCESS);
        EXPECT_TRUE(fs::exists(folders.Root() / ".config/autostart/quillaro-run-mine.desktop"));
        EXPECT_EQ(machine->RegDeleteValueA(key, "Mine"), ERROR_SUCCESS);
        machine->RegCloseKey(key);
    }
}

// Where the folders lie: what the environment names when that is absolute, else the defaults.
TEST(RunKeyFolders, ComeFromTheEnvironmentWhenAbsolute)
{
    platform::ProgramEnvironment environment;
    environment.Home = "/home/someone";
    // A relative system folder is ignored in favour of /etc/xdg/autostart, and with no config home
    // the user folder lies under Home/.config.
    environment.SystemAutostart = "staged/autostart";
    auto folders = platform::registry::RunKeyFoldersFor(environment);
    EXPECT_EQ(folders.System, "/etc/xdg/autostart");
    EXPECT_EQ(folders.User, "/home/someone/.config/autostart");

    environment.SystemAutostart = "/stage/etc/xdg/autostart";
    environment.ConfigHome = "/home/someone/config";
    folders = platform::registry::RunKeyFoldersFor(environment);
    EXPECT_EQ(folders.System, "/stage/etc/xdg/autostart");
    EXPECT_EQ(folders.User, "/home/someone/config/autostart");
}

TEST_F(RegistryTest, KeyPathsAndHandlesBehaveAsOnWindows)
{
    // A non-zero start shows that a failed open sets the handle back to 0.
    HKEY key = 123;
    EXPECT_EQ(registry.RegOpenKeyA(HKEY_LOCAL_MACHINE, R"(SOFTWARE\Other)", &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, 0U);
    // Keys outside Run cannot be created: opening one reports not found, creating it access
    // denied.
    EXPECT_EQ(registry.RegCreateKeyA(HKEY_LOCAL_MACHINE, R"(SOFTWARE\Other)", &key),
              ERROR_ACCESS_DENIED);
    // A handle the registry does not know, and a null out pointer, are each refused before the
    // path is looked at.
    EXPECT_EQ(registry.RegOpenKeyA(0x80000003, RunKey, &key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(registry.RegOpenKeyA(HKEY_LOCAL_MACHINE, RunKey, nullptr), ERROR_INVALID_PARAMETER);

    // Opening neither needs nor makes the folder; paths ignore case.
    ASSERT_EQ(registry.RegOpenKeyA(HKEY_LOCAL_MACHINE,
                                   R"(software\microsoft\windows\currentversion\run)", &key),
              ERROR_SUCCESS);
    EXPECT_FALSE(fs::exists(folders.System()));
    // Deleting through a key whose folder does not exist reports the value as not found.
    EXPECT_EQ(registry.RegDeleteValueA(key, "Quillaro~@#"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry.RegOpenKeyA(key, "Sub", &key), ERROR_FILE_NOT_FOUND);

    // A closed or never opened handle is refused; closing a root does nothing.
    const HKEY opened = CreateRunKey(HKEY_LOCAL_MACHINE);
    EXPECT_EQ(registry.RegCloseKey(opened), ERROR_SUCCESS);
    EXPECT_EQ(registry.RegCloseKey(opened), ERROR_INVALID_HANDLE);
    // Writing through a handle already closed is refused and writes nothing.
    EXPECT_EQ(SetValue(opened, "Late", "/usr/bin/true"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(registry.RegDeleteValueA(0, "Quillaro~@#"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(registry.RegCloseKey(0), ERROR_INVALID_HANDLE);
    // Roots are never opened, so closing one succeeds and changes nothing.
    EXPECT_EQ(registry.RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(RegistryTest, RefusedValuesWriteNothing)
{
    const HKEY key = CreateRunKey(HKEY_LOCAL_MACHINE);
    const std::string data = "/usr/bin/true";
    // Only REG_SZ is taken, and the reserved argument must be 0.
    EXPECT_EQ(registry.RegSetValueExA(key, "X", 0, 3 /* REG_BINARY */,
                                      reinterpret_cast<const BYTE*>(data.data()), 4),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(
        registry.RegSetValueExA(key, "X", 1, REG_SZ, reinterpret_cast<const BYTE*>(data.data()), 4),
        ERROR_INVALID_PARAMETER);
    // An empty name, blank data, or a newline in data or name, which would add lines to the entry,
    // are all refused.
    EXPECT_EQ(SetValue(key, "", data), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetValue(key, "X", "   "), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetValue(key, "X", "/usr/bin/true\nX-Injected=1"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetValue(key, "X\n[Other Group]", data), ERROR_INVALID_PARAMETER);
    // 250 bytes, past the file-name limit once prefix and suffix are added.
    EXPECT_EQ(SetValue(key, std::string(250, 'x'), data), ERROR_INVALID_PARAMETER);
    // Desktop entries are UTF-8: launchers refuse a file with anything else in it.
    EXPECT_EQ(SetValue(key, "Caf\xE9", data), ERROR_INVALID_PARAMETER);
    // A lone 0xE9 byte is not valid UTF-8; the cases after it are malformed sequences, each named
    // by its message.
    EXPECT_EQ(SetValue(key, "X", "/home/jos\xE9/quillaro"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetValue(key, "X", "/usr/bin/\xC0\xAF"), ERROR_INVALID_PARAMETER) << "overlong '/'";
    EXPECT_EQ(SetValue(key, "X", "/usr/bin/\xED\xA0\x80"), ERROR_INVALID_PARAMETER)
        << "a surrogate";
    EXPECT_EQ(SetValue(key, "X", "/usr/bin/\xF4\x90\x80\x80"), ERROR_INVALID_PARAMETER)
        << "past U+10FFFF";
    EXPECT_EQ(SetValue(key, "X", "/usr/bin/\xE2\x82"), ERROR_INVALID_PARAMETER) << "cut short";
    // None of the refused calls left an entry behind.
    EXPECT_TRUE(FilesBelow(folders.System()).empty());
    registry.RegCloseKey(key);
}

// The entry's file is written under a temporary name 8 bytes longer, which must fit the
// 255-byte limit as well: a name that would not is refused before anything is tried.
TEST_F(RegistryTest, ValueNamesNearTheFileNameLimit)
{
    const HKEY key = CreateRunKey(HKEY_LOCAL_MACHINE);
    // 255 minus 8 minus the 21 bytes of prefix and suffix gives 226: a 226-byte name makes a
    // 247-byte file name and a 255-byte temporary name.
    const std::size_t longest = 255 - 8 - std::string("quillaro-run-.desktop").size();
    ASSERT_EQ(SetValue(key, std::string(longest, 'x'), "/usr/bin/true"), ERROR_SUCCESS);
    EXPECT_EQ(registry.RegDeleteValueA(key, std::string(longest, 'x').c_str()), ERROR_SUCCESS);
    // Names of 227 to 235 bytes are refused both for setting and for deleting.
    for (std::size_t length = longest + 1; length <= longest + 9; ++length) {
        EXPECT_EQ(SetValue(key, std::string(length, 'x'), "/usr/bin/true"), ERROR_INVALID_PARAMETER)
            << length;
        EXPECT_EQ(registry.RegDeleteValueA(key, std::string(length, 'x').c_str()),
                  ERROR_INVALID_PARAMETER)
            << length;
    }
    EXPECT_TRUE(FilesBelow(folders.System()).empty());
    registry.RegCloseKey(key);
}

TEST_F(RegistryTest, TextEndsAtTheFirstNul)
{
    const HKEY key = CreateRunKey(HKEY_LOCAL_MACHINE);
    // 21 bytes with a NUL after the 13 of /usr/bin/true; Exec keeps only those 13.
    const std::string data("/usr/bin/true\0garbage", 21);
    ASSERT_EQ(SetValue(key, "X", data), ERROR_SUCCESS);
    EXPECT_NE(
        ReadFile(folders.System() / "quillaro-run-x.desktop").find("Exec=\"/usr/bin/true\"\n"),
        std::string::npos);
    registry.RegCloseKey(key);
}

TEST_F(RegistryTest, HostileValueNamesStayInsideTheFolder)
{
    const HKEY key = CreateRunKey(HKEY_LOCAL_MACHINE);
    // Path parts, separators, a home mark, a dot file, encoded dots, blanks, a backslash,
    // non-ASCII text, a group header and quotes.
    const std::vector<std::string> names{
        "..",
        ".",
        "../../escape",
        "/etc/escape",
        R"(..\..\escape)",
        "a/b",
        "~",
        ".hidden",
        "%2E%2E",
        "name with spaces",
        " edge ",
        "back\\slash",
        "\xC3\xA9t\xC3\xA9",
        "[Desktop Entry]",
        "'quoted'",
        "\xF0\x9F\x92\xBE disk",
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        ASSERT_EQ(SetValue(key, name, "/usr/bin/true"), ERROR_SUCCESS);
        const auto files = FilesBelow(folders.Root());
        // Each pass deletes its entry at the end, so the root holds just the system folder and one
        // entry.
        ASSERT_EQ(files.size(), 2U); // the folder and this one entry
        const fs::path& entry = files[1];
        EXPECT_EQ(entry.parent_path(), folders.System());
        // symlink_status keeps a symbolic link from passing as a plain file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(entry)));
        // rfind from position 0 returns 0 only when the name starts with the prefix.
        EXPECT_EQ(entry.filename().string().rfind("quillaro-run-", 0), 0U);
        EXPECT_EQ(entry.extension(), ".desktop");
        // Every hostile name must still make an entry the validator accepts.
        EXPECT_EQ(std::system(("desktop-file-validate '" + entry.string() + "'").c_str()), 0)
            << ReadFile(entry);
        ASSERT_EQ(registry.RegDeleteValueA(key, name.c_str()), ERROR_SUCCESS);
    }
    registry.RegCloseKey(key);
}

TEST_F(RegistryTest, FailuresToWriteAreReported)
{
    // A plain file stands where a folder would have to be made, so the autostart folder below it
    // cannot be created.
    testsupport::WriteFile(folders.Root() / "not-a-folder", "");
    // The system folder lies under that file and the user folder is left empty.
    platform::registry::RunKeyRegistry blocked({folders.Root() / "not-a-folder/autostart", {}});
    HKEY key = 0;
    // The failure is reported by the create itself, and the handle stays 0.
    EXPECT_NE(blocked.RegCreateKeyA(HKEY_LOCAL_MACHINE, RunKey, &key), ERROR_SUCCESS);
    EXPECT_EQ(key, 0U);
}

} // namespace
