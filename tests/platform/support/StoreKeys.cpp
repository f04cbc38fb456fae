/*
 * Runs the shell script that fills a folder with a key pair, then loads the public half as text; a
 * non-zero status from the script throws instead of returning paths to files it may not have
 * written.
 */
#include "platform/support/StoreKeys.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

StoreKeys makeStoreKeys(const std::string& dir) {
    std::string command = std::string("'") + POKER_SOURCE_DIR + "/scripts/make-store-keys.sh' '" + dir + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("make-store-keys.sh failed");
    StoreKeys keys{dir + "/store-private.pem", dir + "/store-public.pem", {}};
    keys.publicPem = readText(keys.publicPath);
    return keys;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace testing_support
