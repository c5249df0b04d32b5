// lanque-bench-run: starts a program and measures it from outside, the same way for the client
// and the baseline.
//   lanque-bench-run [--line TEXT] -- PROGRAM [ARGS...]
// Passes the program's stdout through, then prints
//   line-ms T       time from just before the exec to the first stdout line equal to TEXT
//   peak-rss-kb N   the program's peak resident set size (kernel high-water mark)
//   exit N          its exit code (128 + signal when a signal ended it)
// The program's stderr goes to /dev/null (offscreen Qt prints one line per shown window).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    std::string line;
    int first = 1;
    if (first + 1 < argc && std::strcmp(argv[first], "--line") == 0) {
        line = argv[first + 1];
        first += 2;
    }
    if (first >= argc || std::strcmp(argv[first], "--") != 0 || first + 1 >= argc) {
        std::fputs("Usage: lanque-bench-run [--line TEXT] -- PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    char** program = argv + first + 1;

    int out[2];
    if (pipe(out) != 0) {
        std::perror("lanque-bench-run: pipe");
        return 1;
    }
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("lanque-bench-run: fork");
        return 1;
    }
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        execvp(program[0], program);
        _exit(127);
    }
    close(out[1]);

    double lineMs = -1;
    std::string pending;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0) {
        pending.append(buffer, static_cast<size_t>(got));
        size_t end = 0;
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string text = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (lineMs < 0 && !line.empty() && text == line)
                lineMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::printf("%s\n", text.c_str());
        }
    }
    close(out[0]);

    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("lanque-bench-run: wait4");
        return 1;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (!line.empty())
        std::printf("line-ms %.1f\n", lineMs);
    std::printf("peak-rss-kb %ld\nexit %d\n", usage.ru_maxrss, code);
    return 0;
}
