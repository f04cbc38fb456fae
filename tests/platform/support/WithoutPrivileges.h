// Runs a piece of a test in a child process for which file modes hold: as the user "nobody"
// when the tests run as root (root reads and writes past read-only modes), as the same user
// otherwise. The child owns the given folder while it runs.
#pragma once

#include <functional>
#include <string>

namespace testsupport {

// The child's answer: "" when `body` found everything as expected, else what it found wrong.
std::string runWithoutPrivileges(const std::string& folder, const std::function<std::string()>& body);

}  // namespace testsupport
