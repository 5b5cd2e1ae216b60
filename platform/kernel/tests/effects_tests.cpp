// Sounds, help and beeps go to the machine's outside-effects log with what was asked.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>

#include <inkw/effects.h>
#include <inkw/machine.h>
#include <inkw_test/fresh_machine.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class Effects : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        ::unsetenv("INKWARDEN_PLAY_SOUNDS");
    }
    // A short silent WAV file at a DOS path of the machine.
    void writeWave(const std::string& dos) {
        std::string host = inkw::machine::hostPathFromDos(dos);
        fs::create_directories(fs::path(host).parent_path());
        std::ofstream out(host, std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + 8);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(8000);
        u32(8000);
        u16(1);
        u16(8);
        out.write("data", 4);
        u32(8);
        out.write("\x80\x80\x80\x80\x80\x80\x80\x80", 8);
    }
};

TEST_F(Effects, SoundsAreRecordedWithWhatCameOfThem) {
    writeWave("C:\\Inkwarden\\Sounds\\nnopap.wav");
    {
        std::ofstream(inkw::machine::hostPathFromDos("C:\\Inkwarden\\Sounds\\") + "/notwave.wav")
            << "plain text";
    }
    struct Case {
        const char* sound;
        UINT flags;
        BOOL answer;
        const char* outcome;
    } cases[] = {
        {"C:\\Inkwarden\\Sounds\\nnopap.wav", SND_ASYNC | SND_NODEFAULT, TRUE, "file"},
        {"c:\\inkwarden\\sounds\\NNOPAP.WAV", SND_SYNC, TRUE, "file"},
        {"C:\\Inkwarden\\Sounds\\missing.wav", SND_ASYNC | SND_NODEFAULT, FALSE, "missing"},
        {"C:\\Inkwarden\\Sounds\\missing.wav", SND_ASYNC, TRUE, "default"},
        {"C:\\Inkwarden\\Sounds\\notwave.wav", SND_ASYNC | SND_NODEFAULT, FALSE, "missing"},
        {"C:\\Inkwarden\\Sounds\\nnopap.wav", SND_SYNC | SND_LOOP, FALSE, "refused"},
        {"C:\\Inkwarden\\Sounds\\nnopap.wav", SND_MEMORY, FALSE, "unsupported"},
        {nullptr, 0, TRUE, "stopped"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sndPlaySoundA(c.sound, c.flags), c.answer) << (c.sound ? c.sound : "NULL");

    std::vector<inkw::effects::Effect> log = inkw::effects::read("sndPlaySoundA");
    ASSERT_EQ(log.size(), std::size(cases));
    for (size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i);
        // A memory image has no name to record.
        bool named = cases[i].sound && !(cases[i].flags & SND_MEMORY);
        EXPECT_EQ(log[i].target, named ? cases[i].sound : "");
        EXPECT_EQ(log[i].flags, cases[i].flags);
        EXPECT_EQ(log[i].outcome, cases[i].outcome);
        EXPECT_EQ(log[i].pid, static_cast<uint32_t>(GetCurrentProcessId()));
    }
    EXPECT_EQ(log[0].field("path"), inkw::machine::hostPathFromDos("C:\\Inkwarden\\Sounds\\nnopap.wav"));
    EXPECT_EQ(log[0].field("player"), "") << "no player unless the machine asks for one";
}

TEST_F(Effects, ASoundNamedWithoutAFolderIsLookedForInTheWindowsFolder) {
    char windows[MAX_PATH] = "C:\\WINDOWS";
    writeWave(std::string(windows) + "\\chimes.wav");
    EXPECT_TRUE(sndPlaySoundA("CHIMES.WAV", SND_ASYNC | SND_NODEFAULT));
    auto log = inkw::effects::read("sndPlaySoundA");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].outcome, "file");
}

// With a player on PATH and the machine asking for sound, the file is handed to the player.
TEST_F(Effects, APlayerPlaysTheFileWhenAskedFor) {
    writeWave("C:\\Inkwarden\\Sounds\\ndone.wav");
    std::string bin = root() + "/bin";
    fs::create_directories(bin);
    std::string played = root() + "/played.txt";
    {
        std::ofstream script(bin + "/paplay");
        script << "#!/bin/sh\necho \"$1\" >> '" << played << "'\n";
    }
    fs::permissions(bin + "/paplay", fs::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    ::setenv("INKWARDEN_PLAY_SOUNDS", "1", 1);
    auto lines = [&] {
        std::ifstream in(played);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    };
    const std::string host = inkw::machine::hostPathFromDos("C:\\Inkwarden\\Sounds\\ndone.wav");

    // A synchronous sound has been played when the call returns.
    EXPECT_TRUE(sndPlaySoundA("C:\\Inkwarden\\Sounds\\ndone.wav", SND_SYNC));
    EXPECT_EQ(lines(), std::vector<std::string>{host});
    // A loop plays again and again until stopped.
    EXPECT_TRUE(sndPlaySoundA("C:\\Inkwarden\\Sounds\\ndone.wav", SND_ASYNC | SND_LOOP));
    for (int i = 0; i < 2000 && lines().size() < 3; ++i) Sleep(5);
    EXPECT_GE(lines().size(), 3u);
    EXPECT_TRUE(sndPlaySoundA(nullptr, 0));
    auto log = inkw::effects::read("sndPlaySoundA");
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].field("player"), bin + "/paplay");
    ::setenv("PATH", oldPath.c_str(), 1);
    ::unsetenv("INKWARDEN_PLAY_SOUNDS");
}

// Two processes writing at once: every record arrives whole.
TEST_F(Effects, RecordsOfSeveralProcessesNeverMix) {
    ::setenv("KERNEL_CHILD_MODE", "beep", 1);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    char line[] = "child";
    ASSERT_TRUE(CreateProcessA(KERNEL_CHILD, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    ::unsetenv("KERNEL_CHILD_MODE");
    for (int i = 0; i < 200; ++i) MessageBeep(static_cast<UINT>(1000 + i));
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    auto log = inkw::effects::read("MessageBeep");
    ASSERT_EQ(log.size(), 400u);
    uint32_t nextChild = 0, nextOurs = 1000;
    for (const auto& e : log) {
        // Each process's records keep their order.
        if (e.pid == pi.dwProcessId)
            EXPECT_EQ(e.flags, nextChild++);
        else
            EXPECT_EQ(e.flags, nextOurs++);
    }
    EXPECT_EQ(nextChild, 200u);
    EXPECT_EQ(nextOurs, 1200u);
}

TEST_F(Effects, HelpRequestsAreRecorded) {
    HWND window = reinterpret_cast<HWND>(0x1234);
    const DWORD ids[] = {1001, 20100, 1002, 20101, 0, 0};
    EXPECT_TRUE(WinHelpA(window, "C:\\Inkwarden\\PSW.HLP>sub1", HELP_CONTEXT, 25501));
    EXPECT_TRUE(WinHelpA(window, "C:\\Inkwarden\\PSW.HLP", HELP_FINDER, 0));
    EXPECT_TRUE(
        WinHelpA(window, "C:\\Inkwarden\\PSW.HLP", HELP_CONTEXTMENU, reinterpret_cast<ULONG_PTR>(ids)));
    EXPECT_TRUE(WinHelpA(window, "C:\\Inkwarden\\PSW.HLP", HELP_KEY, reinterpret_cast<ULONG_PTR>("用紙")));
    EXPECT_TRUE(WinHelpA(window, nullptr, HELP_QUIT, 0));
    SetLastError(0);
    EXPECT_FALSE(WinHelpA(window, "X.HLP", 0x4444, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    auto log = inkw::effects::read("WinHelpA");
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].target, "C:\\Inkwarden\\PSW.HLP>sub1");
    EXPECT_EQ(log[0].flags, static_cast<uint32_t>(HELP_CONTEXT));
    EXPECT_EQ(log[0].data, 25501u);
    EXPECT_EQ(log[0].window, 0x1234u);
    EXPECT_EQ(log[1].flags, static_cast<uint32_t>(HELP_FINDER));
    EXPECT_EQ(log[2].field("ids"), "1001:20100,1002:20101");
    EXPECT_EQ(log[3].field("key"), "用紙");
    EXPECT_EQ(log[4].flags, static_cast<uint32_t>(HELP_QUIT));
    EXPECT_EQ(log[4].target, "");
}

TEST_F(Effects, BeepsAndTheLogItself) {
    EXPECT_TRUE(MessageBeep(0x30));  // MB_ICONEXCLAMATION
    EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
    // Whatever bytes a name holds come back as written.
    const std::string odd = "C:\\a\tb\nc\\\\d=e\x01";
    EXPECT_TRUE(sndPlaySoundA(odd.c_str(), SND_ASYNC | SND_NODEFAULT) == FALSE);
    auto all = inkw::effects::read();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].function, "MessageBeep");
    EXPECT_EQ(all[0].flags, 0x30u);
    EXPECT_EQ(all[1].flags, 0xFFFFFFFFu);
    EXPECT_EQ(all[2].target, odd);
    std::ifstream in(inkw::effects::logPath());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << "one line per record";

    inkw::effects::clear();
    EXPECT_TRUE(inkw::effects::read().empty());
}

}  // namespace
