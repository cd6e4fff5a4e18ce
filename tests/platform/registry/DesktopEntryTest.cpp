// Desktop-entry text: what the words of a command line become, checked against GLib's own
// launcher (gio launch) and the freedesktop.org validator.

#include "DesktopEntry.h"
#include "CommandLine.h"
#include "ScratchRunKeys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using platform::registry::SplitCommandLine;
using platform::xdg::EntryCommandLine;
using platform::xdg::EscapeString;
using platform::xdg::ExecValue;
using testsupport::ReadFile;
using Words = std::vector<std::string>;

namespace {

TEST(SplitCommandLineTest, BlanksSeparateAndQuotesGroup)
{
    // Quotes group blanks into one word and may sit inside a word, as in a" b "c; an empty pair of
    // quotes is an empty word, an unclosed quote runs to the end of the line, and an empty line
    // has no words.
    const std::vector<std::pair<std::string, Words>> cases{
        {"/usr/bin/prog", {"/usr/bin/prog"}},
        {"  /usr/bin/prog   -a  b ", {"/usr/bin/prog", "-a", "b"}},
        {R"("/opt/my apps/prog" --tray)", {"/opt/my apps/prog", "--tray"}},
        {R"(a" b "c)", {"a b c"}},
        {R"(prog "")", {"prog", ""}},
        {R"(prog "unclosed  quote)", {"prog", "unclosed  quote"}},
        {"", {}},
    };
    for (const auto& [line, words] : cases)
        EXPECT_EQ(SplitCommandLine(line), words) << line;
}

TEST(EscapeStringTest, BackslashesAndEdgeBlanks)
{
    // A backslash doubles, and a blank becomes \s only at either end while inner blanks stay;
    // other marks pass unchanged.
    EXPECT_EQ(EscapeString(R"(a\b)"), R"(a\\b)");
    EXPECT_EQ(EscapeString(" a b "), R"(\sa b\s)");
    EXPECT_EQ(EscapeString("Quillaro~@#"), "Quillaro~@#");
}

// The uninstaller reads an entry's command line back to tell its own installation's entry
// from another's: every path an entry can start reads back as written, and an Exec line that
// says something else (a field code, a broken escape or quote) reads as no command line.
TEST(EntryCommandLineTest, ReadsBackWhatTheEntryStarts)
{
    // Each path carries something Exec quoting must survive: a blank, $, a backtick, a backslash,
    // %, single quotes, or blanks at both ends.
    for (const std::string program :
         {"/opt/quillaro/quillaro", "/opt/my apps/quillaro", R"(/opt/a$b`c\d/quillaro)",
          "/opt/100%/quillaro", "/opt/'single'/quillaro", "  /opt/edge blanks/quillaro "}) {
        const std::vector<std::string> entry{"[Desktop Entry]", "Name=Quillaro",
                                             "Exec=" + ExecValue({program, "--tray"})};
        // Whatever quoting ExecValue wrote, the read-back is each word in double quotes, joined by
        // one blank.
        EXPECT_EQ(EntryCommandLine(entry), '"' + program + R"(" "--tray")") << program;
    }
    // In turn: a field code, an unclosed quote, broken escapes ending in a lone backslash, an
    // empty Exec, and an Exec outside the [Desktop Entry] group.
    const std::vector<std::vector<std::string>> unreadable{
        {"[Desktop Entry]", "Exec=/opt/quillaro/quillaro %f"},
        {"[Desktop Entry]", R"(Exec="/opt/quillaro/quillaro)"},
        {"[Desktop Entry]", R"(Exec=/opt/x\q/quillaro\)"},
        {"[Desktop Entry]", "Exec="},
        {"[Other Group]", "Exec=/opt/quillaro/quillaro"},
    };
    for (const auto& entry : unreadable)
        EXPECT_EQ(EntryCommandLine(entry), std::nullopt) << entry.back();
}

// Runs the entry with GLib's launcher; the recorder script it starts writes one argument a line.
Words LaunchAndRecordArguments(const fs::path& entry, const fs::path& record)
{
    // The entry path goes in single quotes; 2>&1 puts gio's errors into the test output.
    const std::string command = "gio launch '" + entry.string() + "' 2>&1";
    // A failed launch returns a one-word list that no expected list can equal, so the comparison
    // fails and shows why.
    if (std::system(command.c_str()) != 0)
        return {"gio launch failed"};
    // gio launch can return before the started program has written, so this waits up to 100 times
    // 50 ms, five seconds, for the record to appear.
    for (int wait = 0; wait < 100 && !fs::exists(record); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Words arguments;
    std::string text = ReadFile(record);
    // Each newline ends one argument, so an empty argument gives an empty line; text after the
    // last newline is dropped.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
        arguments.push_back(text.substr(start, end - start));
    return arguments;
}

TEST(DesktopEntryTest, RunValueStartsExactlyTheWordsOfItsCommandLine)
{
    ScratchRunKeys folders;
    const fs::path programFolder = folders.Root() / "my programs";
    fs::create_directories(programFolder);
    const fs::path recorder = programFolder / "record-arguments";
    const fs::path record = folders.Root() / "arguments";
    // The recorder writes to a side file and renames it into place, so the wait above never sees a
    // half-written record.
    testsupport::WriteFile(recorder, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.string() +
                                         ".new'\n"
                                         "mv '" +
                                         record.string() + ".new' '" + record.string() + "'\n");
    // owner_all makes the script executable, which the launcher needs to start it.
    fs::permissions(recorder, fs::perms::owner_all);

    // Words a shell, an Exec field code or desktop-entry escaping would alter, plus an empty word
    // and non-ASCII UTF-8 text; the started program must get each unchanged.
    const Words hostile{"two words",
                        "$HOME",
                        "$(id)",
                        "`id`",
                        "%u",
                        "%%",
                        R"(back\slash)",
                        R"(\\)",
                        "semi;colon&|<>*?#~'()",
                        "",
                        "\xC3\xA9t\xC3\xA9"};
    // Each word is wrapped in double quotes only; none of them holds a double quote, so no word
    // can end its quoting early.
    std::string commandLine = '"' + recorder.string() + '"';
    for (const auto& word : hostile)
        commandLine += " \"" + word + '"';

    platform::Registry& registry = folders.Registry();
    HKEY key = 0;
    // Setting a value under the user's Run key is what writes the entry; the value name Recorder
    // comes back lower-cased in the file name quillaro-run-recorder.desktop.
    ASSERT_EQ(registry.RegCreateKeyA(HKEY_CURRENT_USER,
                                     R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Run)", &key),
              ERROR_SUCCESS);
    ASSERT_EQ(registry.RegSetValueExA(key, "Recorder", 0, REG_SZ,
                                      reinterpret_cast<const BYTE*>(commandLine.data()),
                                      static_cast<DWORD>(commandLine.size())),
              ERROR_SUCCESS);
    registry.RegCloseKey(key);

    const fs::path entry = folders.User() / "quillaro-run-recorder.desktop";
    // The validator must accept the file before the launch checks what it starts.
    EXPECT_EQ(std::system(("desktop-file-validate '" + entry.string() + "'").c_str()), 0)
        << ReadFile(entry);
    EXPECT_EQ(LaunchAndRecordArguments(entry, record), hostile) << ReadFile(entry);
}

} // namespace
