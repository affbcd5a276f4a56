// Runs commands RUNS times each, taking turns so that a machine getting busier or quieter
// moves them alike, and prints the median wall time of one run of each, from start to exit,
// process start included, in milliseconds, one line per command. A failed run stops it.
//
//   fuselark_run_time RUNS -- PROGRAM [ARGS...] [-- PROGRAM [ARGS...]]...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// One run of the command; its wall time in ms, or a negative value when it failed.
double TimeOneRun(std::vector<char*>& command) {
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execvp(command[0], command.data());
        std::perror("fuselark_run_time: exec");
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc >= 4 ? std::atoi(argv[1]) : 0;
    std::vector<std::vector<char*>> commands;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            commands.emplace_back();
        } else if (!commands.empty()) {
            commands.back().push_back(argv[i]);
        }
    }
    bool usable = runs > 0 && !commands.empty();
    for (std::vector<char*>& command : commands) {
        usable = usable && !command.empty();
        command.push_back(nullptr);
    }
    if (!usable) {
        std::fprintf(stderr,
                     "usage: fuselark_run_time RUNS -- PROGRAM [ARGS...] [-- PROGRAM "
                     "[ARGS...]]...\n");
        return 2;
    }
    std::vector<std::vector<double>> times(commands.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t c = 0; c < commands.size(); ++c) {
            double ms = TimeOneRun(commands[c]);
            if (ms < 0) {
                std::fprintf(stderr, "fuselark_run_time: %s failed\n", commands[c][0]);
                return 1;
            }
            times[c].push_back(ms);
        }
    }
    for (std::vector<double>& t : times) {
        std::sort(t.begin(), t.end());
        std::size_t n = t.size();
        std::printf("%.3f\n", n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2);
    }
    return 0;
}
