// A fresh sandbox key pair for billing tests, made with the openssl command.
#pragma once

#include <string>

namespace testing_support {

struct StoreKeys {
    std::string privatePath;
    std::string publicPath;
    std::string publicPem;
};

// Writes store-private.pem and store-public.pem into the folder.
StoreKeys makeStoreKeys(const std::string& dir);
std::string readText(const std::string& path);

}  // namespace testing_support
