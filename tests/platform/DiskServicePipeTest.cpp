// The disk service's pipe on the system's own named pipes: who may use it, as its security
// descriptor reads back; a drive read through it; a client that sends anything but a request
// refused while the service keeps serving; who may start a self-test through it, as a client's
// token tells. (Wine gives a pipe server the client process's own token whatever the client
// restricted, so a refused client is shown by its token, and on the pipe by a client the test
// grants reads only.) (Wine makes a second first instance of a pipe
// regardless of FILE_FLAG_FIRST_PIPE_INSTANCE, so that refusal is the system's alone to show.)

#include "DiskServicePipe.h"
#include "ClientGrant.h"
#include "PipeIo.h"
#include "PipeListener.h"
#include "PipeSecurity.h"
#include "SelfTests.h"
#include "ServiceDiskBackend.h"
#include "mSMARTCall.h"
#include "sim/DriveSet.h"
#include "sim/SimulatedDriver.h"

#include <gtest/gtest.h>

#include <sddl.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace platform::windows;
using platform::disk::Access;
using platform::disk::DiskRequest;
using platform::diskservice::ReplyStatus;

namespace {

bool AllowsOnly(PACL acl, WELL_KNOWN_SID_TYPE who, DWORD rights)
{
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof sid;
    if (CreateWellKnownSid(who, nullptr, sid, &size) == 0)
        return false;
    for (DWORD i = 0; i < acl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        if (GetAce(acl, i, reinterpret_cast<void**>(&ace)) == 0)
            return false;
        if (EqualSid(&ace->SidStart, sid) != 0)
            return ace->Header.AceType == ACCESS_ALLOWED_ACE_TYPE && ace->Mask == rights;
    }
    return false;
}

TEST(DiskServicePipe, OnlyTheSystemAndAdministratorsMayServeIt)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_NE(ConvertStringSecurityDescriptorToSecurityDescriptorA(
                  PipeSecurityText().c_str(), SDDL_REVISION_1, &descriptor, nullptr),
              0)
        << PipeSecurityText();
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL acl = nullptr;
    ASSERT_NE(GetSecurityDescriptorDacl(descriptor, &present, &acl, &defaulted), 0);
    ASSERT_TRUE(present && acl != nullptr);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    EXPECT_NE(control & SE_DACL_PROTECTED, 0) << "nothing inherited";

    EXPECT_EQ(acl->AceCount, 4);
    EXPECT_TRUE(AllowsOnly(acl, WinLocalSystemSid, FILE_ALL_ACCESS));
    EXPECT_TRUE(AllowsOnly(acl, WinBuiltinAdministratorsSid, FILE_ALL_ACCESS));
    for (const auto user : {WinInteractiveSid, WinAuthenticatedUserSid}) {
        EXPECT_TRUE(AllowsOnly(acl, user, kPipeUserRights)) << user;
        // Connect, read and write; never an instance of their own, nor the descriptor.
        EXPECT_EQ(kPipeUserRights & FILE_CREATE_PIPE_INSTANCE, 0u);
        EXPECT_EQ(kPipeUserRights & (WRITE_DAC | WRITE_OWNER), 0u);
        EXPECT_EQ(kPipeUserRights & (FILE_READ_DATA | FILE_WRITE_DATA),
                  FILE_READ_DATA | FILE_WRITE_DATA);
    }
    LocalFree(descriptor);
}

// The token of this process, or a restricted copy of it with the Administrators group held for
// deny only (as an administrator's without elevation holds it), as a pipe server gets a client's:
// an impersonation token at identification level.
UniqueHandle ClientToken(bool administratorsDenyOnly)
{
    HANDLE process = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, &process) == 0)
        return nullptr;
    UniqueHandle source(process);
    if (administratorsDenyOnly) {
        BYTE administrators[SECURITY_MAX_SID_SIZE];
        DWORD size = sizeof administrators;
        CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size);
        SID_AND_ATTRIBUTES denyOnly{administrators, 0};
        HANDLE restricted = nullptr;
        if (CreateRestrictedToken(source.get(), 0, 1, &denyOnly, 0, nullptr, 0, nullptr,
                                  &restricted) == 0)
            return nullptr;
        source.reset(restricted);
    }
    HANDLE client = nullptr;
    if (DuplicateTokenEx(source.get(), TOKEN_QUERY, nullptr, SecurityIdentification,
                         TokenImpersonation, &client) == 0)
        return nullptr;
    return UniqueHandle(client);
}

TEST(ClientGrant, OnlyATokenWithAdministratorsEnabledMayChangeADrive)
{
    const UniqueHandle elevated = ClientToken(false);
    const UniqueHandle notElevated = ClientToken(true);
    ASSERT_TRUE(elevated && notElevated) << GetLastError();
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof administrators;
    ASSERT_NE(CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size), 0);
    BOOL member = FALSE;
    ASSERT_NE(CheckTokenMembership(nullptr, administrators, &member), 0);
    if (member == FALSE)
        GTEST_SKIP() << "runs elevated only (as Wine runs every program)";
    EXPECT_EQ(GrantOfToken(elevated.get()), Access::ChangesDrive);
    EXPECT_EQ(GrantOfToken(notElevated.get()), Access::Read);
    EXPECT_EQ(GrantOfToken(nullptr), Access::ChangesDrive) << "this thread's own: elevated";
    EXPECT_EQ(GrantOfPipeClient(INVALID_HANDLE_VALUE), Access::Read) << "no client to ask";
}

// A client thread's disks: the drives served, and every request that reached them.
class RecordedDisks final : public platform::DiskBackend {
public:
    RecordedDisks(platform::sim::DriveSet drives, std::mutex& mutex,
                  std::vector<DiskRequest>& requests)
        : driver_(std::move(drives)), mutex_(mutex), requests_(requests)
    {
    }

    BOOL GetVersionExA(OSVERSIONINFOA& info) override { return driver_.GetVersionExA(info); }
    HANDLE CreateFileA(const char* path, DWORD access, DWORD share, DWORD disposition) override
    {
        return driver_.CreateFileA(path, access, share, disposition);
    }
    BOOL DeviceIoControl(HANDLE device, DWORD code, const void* in, DWORD inSize, void* out,
                         DWORD outSize, DWORD& returned) override
    {
        if (const auto call = platform::disk::RequestOfCall(code, in, inSize)) {
            const std::lock_guard lock(mutex_);
            requests_.push_back(call->request);
        }
        return driver_.DeviceIoControl(device, code, in, inSize, out, outSize, returned);
    }
    BOOL CloseHandle(HANDLE handle) override { return driver_.CloseHandle(handle); }
    DWORD GetLastError() const override { return driver_.GetLastError(); }

private:
    platform::sim::SimulatedDriver driver_;
    std::mutex& mutex_;
    std::vector<DiskRequest>& requests_;
};

// The service's listener on a pipe of this test's own, over the recorded drives or others the
// test serves, granting each client what its token holds unless the test makes every client a
// standard user.
class RunningListener : public testing::Test {
protected:
    const std::string pipe =
        R"(\\.\pipe\quillaro-disk-test-)" + std::to_string(GetCurrentProcessId());
    std::mutex drivesMutex; // each client's thread takes the drives served when it starts
    platform::sim::DriveSet drives = platform::sim::LoadDriveSet(QUILLARO_REAL_DRIVES_SET);
    std::vector<DiskRequest> driverRequests; // under drivesMutex
    std::atomic<bool> standardUsers = false;
    PipeListener listener{
        pipe,
        [this] {
            const std::lock_guard lock(drivesMutex);
            return std::make_unique<RecordedDisks>(drives, drivesMutex, driverRequests);
        },
        [this](HANDLE client) { return standardUsers ? Access::Read : GrantOfPipeClient(client); }};
    std::future<DWORD> running = std::async(std::launch::async, [this] { return listener.Run(); });

    ~RunningListener() override
    {
        listener.Stop();
        EXPECT_EQ(running.get(), ERROR_SUCCESS);
        EXPECT_TRUE(listener.AwaitClients(std::chrono::seconds(5)));
    }

    std::unique_ptr<platform::diskservice::ServiceConnection> Connect()
    {
        DWORD error = 0;
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (auto connection = ConnectToDiskService(error, pipe.c_str()))
                return connection;
            Sleep(20); // the listener is still making its first instance
        }
        ADD_FAILURE() << "no connection: error " << error;
        return nullptr;
    }
};

TEST_F(RunningListener, ReadsTheDrivesAsTheDriverItself)
{
    platform::diskservice::ServiceDiskBackend program(
        [this](DWORD& error) { return ConnectToDiskService(error, pipe.c_str()); });
    Connect(); // waits for the listener
    // ATA drives, then NVMe drives, whose identify data is the longest message on the pipe.
    for (const char* set : {QUILLARO_REAL_DRIVES_SET, QUILLARO_NVME_SET}) {
        {
            const std::lock_guard lock(drivesMutex);
            drives = platform::sim::LoadDriveSet(set);
        }
        platform::sim::SimulatedDriver direct(drives);
        ASSERT_NE(ReadDrive(direct, 0).Kind, DriveKind::NotInstalled) << set;
        for (DriveSlot slot = 0; slot < 4; ++slot)
            EXPECT_EQ(ReadDrive(program, slot), ReadDrive(direct, slot)) << set << " " << slot;
    }
    EXPECT_EQ(program.Notes().AccessProblem, "");
}

TEST_F(RunningListener, RefusesAnythingButARequestAndKeepsServing)
{
    // A message beyond the pipe's buffer cannot even be written whole: its client is let go
    // unanswered.
    const struct {
        const char* what;
        std::vector<std::uint8_t> message;
        bool answered;
    } malformed[] = {
        {"another position", {4, 2}, true},
        {"an unknown request", {0, 19}, true},
        {"an oversized message", std::vector<std::uint8_t>(48, 2), true},
        {"a short message", {0}, true},
        {"a message beyond the buffer", std::vector<std::uint8_t>(65536, 2), false},
    };
    for (const auto& m : malformed) {
        const auto connection = Connect();
        ASSERT_NE(connection, nullptr);
        const auto reply = connection->Exchange(m.message);
        ASSERT_EQ(reply.has_value(), m.answered) << m.what;
        if (reply) {
            EXPECT_EQ(platform::diskservice::ParseReply(
                          *reply, platform::diskservice::DiskRequest::Identify),
                      platform::diskservice::Refusal())
                << m.what;
        }
        // The refused client is let go.
        EXPECT_FALSE(connection->Exchange(std::vector<std::uint8_t>{0, 2})) << m.what;

        const auto next = Connect();
        ASSERT_NE(next, nullptr);
        const auto answer = next->Exchange(std::vector<std::uint8_t>{0, 2});
        ASSERT_TRUE(answer) << "after " << m.what;
        EXPECT_EQ((*answer)[0], static_cast<std::uint8_t>(ReplyStatus::Answered)) << m.what;
    }
}

// A start through the pipe, as a program makes it: an elevated client's reaches the driver; a
// standard user's is refused before any call, which the drive layer reads as a want of rights,
// the position's note says why, and the program goes on reading.
TEST_F(RunningListener, OnlyAnElevatedClientsStartReachesTheDriver)
{
    Connect(); // waits for the listener
    for (const bool standardUser : {false, true}) {
        standardUsers = standardUser;
        {
            const std::lock_guard lock(drivesMutex);
            driverRequests.clear();
        }
        platform::diskservice::ServiceDiskBackend program(
            [this](DWORD& error) { return ConnectToDiskService(error, pipe.c_str()); });
        EXPECT_EQ(StartSelfTest(program, 0, SelfTestCommand::Short),
                  standardUser ? SelfTestStart::NeedsRights : SelfTestStart::Started);
        {
            const std::lock_guard lock(drivesMutex);
            EXPECT_EQ(std::ranges::count(driverRequests, DiskRequest::StartShortSelfTest),
                      standardUser ? 0 : 1);
        }
        if (standardUser) {
            EXPECT_EQ(program.Notes().At(0).AccessProblem,
                      "the start of a short self-test needs administrator rights");
        }
        const auto tests = ReadSelfTests(program, 0);
        ASSERT_TRUE(tests) << "reads go on";
        EXPECT_TRUE(tests->capability.selfTests);
    }
}

// More clients than threads: four that hold their connections open, asking once a second as a
// client may, lock no one out. While another program waits, each is let go after its turn, and
// that program's read gets through as the drive answers it.
TEST_F(RunningListener, ClientsThatHoldTheirConnectionsLockNoOneOut)
{
    Connect(); // waits for the listener
    std::atomic<bool> done = false;
    std::vector<std::thread> holders;
    for (int holder = 0; holder < PipeListener::kMaxClients + 1; ++holder)
        holders.emplace_back([&] {
            while (!done) {
                DWORD error = 0;
                const auto connection = ConnectToDiskService(error, pipe.c_str());
                while (connection && !done && connection->Exchange(std::vector<std::uint8_t>{0, 2}))
                    for (int tick = 0; tick < 10 && !done; ++tick)
                        Sleep(100);
            }
        });
    Sleep(1000); // every thread of the service taken, and a holder waiting for one

    platform::diskservice::ServiceDiskBackend program(
        [this](DWORD& error) { return ConnectToDiskService(error, pipe.c_str()); });
    platform::sim::SimulatedDriver direct(drives);
    EXPECT_EQ(ReadDrive(program, 0), ReadDrive(direct, 0));
    EXPECT_EQ(program.Notes().AccessProblem, "");
    EXPECT_EQ(program.Notes().At(0).AccessProblem, "");
    done = true;
    for (std::thread& holder : holders)
        holder.join();
}

} // namespace
