#include "ChildProcesses.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace kit {
namespace {

// The parent process id in /proc/<pid>/stat: the field after the state, which
// follows the last ')' (the command name may hold spaces and parentheses).
pid_t parentOf(const char* pidText) {
    char path[64] = "/proc/";
    std::strncat(path, pidText, 32);
    std::strncat(path, "/stat", 8);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    char stat[512];
    const ssize_t size = ::read(fd, stat, sizeof stat - 1);
    ::close(fd);
    if (size <= 0) {
        return 0;
    }
    stat[size] = '\0';
    const char* end = std::strrchr(stat, ')');
    if (end == nullptr || end[1] == '\0' || end[2] == '\0') {
        return 0;
    }
    return static_cast<pid_t>(std::strtol(end + 4, nullptr, 10)); // ") S <ppid>"
}

void onFatalSignal(int signal) {
    endChildProcesses();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void endChildProcesses() {
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) {
        return;
    }
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9' || parentOf(entry->d_name) != self) {
            continue;
        }
        // Only the children that lead a group of their own: helpers of Qt's
        // (the web engine's processes) end with their owners.
        const auto child = static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10));
        if (::getpgid(child) == child) {
            ::kill(-child, SIGKILL);
        }
    }
    ::closedir(proc);
}

void endChildProcessesOnCrash() {
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM}) {
        std::signal(signal, onFatalSignal);
    }
}

} // namespace kit
