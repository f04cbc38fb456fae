/*
 * Forks, runs the body in the child after giving up root where needed, and carries its answer back
 * through a pipe. Set-up failures come back as answers too, so a caller only has to compare the
 * result with an empty string.
 */
#include "platform/support/WithoutPrivileges.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {
namespace {

constexpr uid_t kNobody = 65534;

void writeAnswer(int fd, const std::string& answer) {
    std::size_t done = 0;
    while (done < answer.size()) {
        // A pipe may take only part of the data, so the rest is offered again.
        ssize_t n = ::write(fd, answer.data() + done, answer.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

std::string runWithoutPrivileges(const std::string& folder, const std::function<std::string()>& body) {
    const bool root = ::geteuid() == 0;
    if (root && ::chown(folder.c_str(), kNobody, kNobody) != 0) return "cannot hand the folder over";
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    pid_t child = ::fork();
    if (child < 0) return "no child process";
    if (child == 0) {
        ::close(fds[0]);
        std::string answer;
        // Groups go first: after setuid the process may no longer change them.
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            answer = "cannot become an ordinary user";
        else
            answer = body();
        writeAnswer(fds[1], answer);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string answer;
    char chunk[512];
    // Reads to the end before waiting, since a child with an answer larger than the pipe's buffer
    // would otherwise block forever.
    for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;) answer.append(chunk, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Keeps a crashed child, which may have written nothing, from passing as success.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) answer += " (the child ended with status " + std::to_string(status) + ")";
    if (root && ::chown(folder.c_str(), 0, 0) != 0) answer += " (cannot take the folder back)";
    return answer;
}

}  // namespace testsupport
