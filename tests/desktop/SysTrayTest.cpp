// The tray icon's record byte for byte, and the decoding of the icon's mouse messages.

#include "SysTray.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

#ifdef _WIN32
// Windows' own record, in its first published layout for a 64-bit program.
TEST(TrayIconRecord, AsTheShellReadsIt)
{
    const auto window = reinterpret_cast<HWND>(std::uintptr_t{0x1234});
    const auto icon = reinterpret_cast<HICON>(std::uintptr_t{7});
    const NOTIFYICONDATA record = TrayIconRecordFor(window, icon);

    EXPECT_EQ(record.cbSize, NOTIFYICONDATAA_V1_SIZE);
    EXPECT_EQ(record.hWnd, window);
    EXPECT_EQ(record.uID, 1u);
    EXPECT_EQ(record.uFlags, 7u); // message, icon and tip
    EXPECT_EQ(record.uCallbackMessage, WM_APP + 1);
    EXPECT_EQ(record.hIcon, icon);
    EXPECT_EQ(std::string(record.szTip, 64),
              std::string("KEMRO Quillaro v1.0") + '\0' + std::string(44, ' '));
}
#else
std::uint32_t Dword(const std::array<unsigned char, 88>& bytes, std::size_t offset)
{
    return static_cast<std::uint32_t>(bytes[offset] | bytes[offset + 1] << 8 |
                                      bytes[offset + 2] << 16 | bytes[offset + 3] << 24);
}

TEST(TrayIconRecord, AsTheShellReadsIt)
{
    const NOTIFYICONDATA record = TrayIconRecordFor(0x1234, 7);
    std::array<unsigned char, 88> bytes{};
    std::memcpy(bytes.data(), &record, bytes.size());

    EXPECT_EQ(Dword(bytes, 0), 88u);
    EXPECT_EQ(Dword(bytes, 4), 0x1234u);
    EXPECT_EQ(Dword(bytes, 8), 1u);
    EXPECT_EQ(Dword(bytes, 12), 7u);      // message, icon and tip
    EXPECT_EQ(Dword(bytes, 16), 0x8001u); // WM_APP + 1, a message of the window's own
    EXPECT_EQ(Dword(bytes, 20), 7u);
    const std::string tip(reinterpret_cast<const char*>(bytes.data() + 24), 64);
    EXPECT_EQ(tip, std::string("KEMRO Quillaro v1.0") + '\0' + std::string(44, ' '));
}
#endif

struct MessageCase {
    LPARAM message;
    TrayRequest request;
};

class DecodeTrayMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(DecodeTrayMessageTest, Decodes)
{
    EXPECT_EQ(DecodeTrayMessage(GetParam().message), GetParam().request);
}

INSTANTIATE_TEST_SUITE_P(Messages, DecodeTrayMessageTest,
                         testing::Values(MessageCase{514, TrayRequest::ShowWindow},
                                         MessageCase{515, TrayRequest::ShowWindow},
                                         MessageCase{517, TrayRequest::OpenMenu},
                                         MessageCase{512, TrayRequest::None}, // a plain move
                                         MessageCase{513, TrayRequest::None}, // left press
                                         MessageCase{516, TrayRequest::None}, // right press
                                         MessageCase{518, TrayRequest::None}, // right double
                                         MessageCase{520, TrayRequest::None}, // middle release
                                         MessageCase{0, TrayRequest::None}));

} // namespace
