// sndPlaySoundA: every request goes to the outside-effects log; the WAV file also sounds when
// the machine has a player (paplay or aplay on PATH) and INKWARDEN_PLAY_SOUNDS=1 asks for it.
#include <windows.h>
#include <base/barrier.h>
#include <mmsystem.h>

#include <inkw/effects.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "clock_link.h"
#include "search.h"

extern char** environ;

namespace inkw::kernel {
namespace {

struct Player {
    std::mutex lock;
    pid_t current = 0;        // the player process sounding now
    uint64_t generation = 0;  // bumped by every new request and every stop
    bool looping = false;
};

Player& player() {
    static auto* p = new Player;  // never destroyed: loop threads may outlive main
    return *p;
}

std::string playerProgram() {
    const char* want = std::getenv("INKWARDEN_PLAY_SOUNDS");
    if (!want || std::strcmp(want, "1") != 0) return {};
    for (const char* name : {"paplay", "aplay"}) {
        const char* path = std::getenv("PATH");
        std::string_view rest = path ? path : "";
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            std::string candidate = std::string(rest.substr(0, colon)) + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
            if (colon == std::string_view::npos) break;
            rest = rest.substr(colon + 1);
        }
    }
    return {};
}

bool isWave(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[12] = {};
    if (!in.read(head, sizeof head)) return false;
    return std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

std::string findSound(std::string_view name) {
    if (hasPath(name)) {
        Result<std::string> found = resolveFile(name);
        return found ? *found : std::string();
    }
    for (const std::string& dir : soundFolders())
        if (std::string found = findInFolder(dir, name); !found.empty()) return found;
    return {};
}

pid_t spawnPlayer(const std::string& program, const std::string& file) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string p = program, f = file;
    char* argv[] = {p.data(), f.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

void waitPlayer(pid_t pid) {
    int status;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Stops whatever sounds now. Called with the lock held.
void stopLocked(Player& p) {
    ++p.generation;
    p.looping = false;
    if (p.current) ::kill(p.current, SIGTERM);
    p.current = 0;
}

// Plays the file once (sync) or in the background, over and over when looping, until the next
// request bumps the generation.
void play(const std::string& program, const std::string& file, bool async, bool loop) {
    Player& p = player();
    uint64_t generation;
    {
        std::lock_guard<std::mutex> guard(p.lock);
        generation = p.generation;
    }
    auto once = [&p, program, file, generation]() -> bool {
        pid_t pid;
        {
            std::lock_guard<std::mutex> guard(p.lock);
            if (p.generation != generation) return false;
            pid = spawnPlayer(program, file);
            p.current = pid;
        }
        if (!pid) return false;
        waitPlayer(pid);
        std::lock_guard<std::mutex> guard(p.lock);
        if (p.current == pid) p.current = 0;
        return p.generation == generation;
    };
    if (!async) {
        once();
        return;
    }
    try {
        std::thread([once, loop] {
            while (once() && loop) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread for the background: the sound is recorded but stays silent.
    }
}

}  // namespace
}  // namespace inkw::kernel

using namespace inkw::kernel;

extern "C" BOOL WINAPI sndPlaySoundA(LPCSTR lpszSound, UINT fuSound) {
    return inkw::barrier::lastError("sndPlaySoundA", BOOL(FALSE), [&]() -> BOOL {
        inkw::effects::Effect e;
        e.function = "sndPlaySoundA";
        e.timeMs = inkw::kernel::clockNowMs();
        e.flags = fuSound;
        Player& p = player();

        if (fuSound & SND_MEMORY) {
            // Sounds from memory images are not built: the suite plays files.
            e.outcome = "unsupported";
            inkw::effects::record(e);
            return FALSE;
        }
        if (!lpszSound) {
            {
                std::lock_guard<std::mutex> guard(p.lock);
                stopLocked(p);
            }
            e.outcome = "stopped";
            inkw::effects::record(e);
            return TRUE;
        }
        e.target = lpszSound;
        if ((fuSound & SND_LOOP) && !(fuSound & SND_ASYNC)) {
            // A loop must run in the background, as documented.
            e.outcome = "refused";
            inkw::effects::record(e);
            return FALSE;
        }
        {
            std::lock_guard<std::mutex> guard(p.lock);
            if ((fuSound & SND_NOSTOP) && (p.current || p.looping)) {
                e.outcome = "busy";
                inkw::effects::record(e);
                return FALSE;
            }
            stopLocked(p);
            if (fuSound & SND_LOOP) p.looping = true;
        }
        std::string file = findSound(lpszSound);
        if (file.empty() || !isWave(file)) {
            {
                std::lock_guard<std::mutex> guard(p.lock);
                p.looping = false;
            }
            // Without SND_NODEFAULT the default sound stands in: on this machine, the log's record.
            e.outcome = (fuSound & SND_NODEFAULT) ? "missing" : "default";
            inkw::effects::record(e);
            return (fuSound & SND_NODEFAULT) ? FALSE : TRUE;
        }
        e.outcome = "file";
        e.extra.emplace_back("path", file);
        std::string program = playerProgram();
        if (!program.empty()) e.extra.emplace_back("player", program);
        inkw::effects::record(e);
        if (!program.empty()) play(program, file, (fuSound & SND_ASYNC) != 0, (fuSound & SND_LOOP) != 0);
        return TRUE;
    });
}
