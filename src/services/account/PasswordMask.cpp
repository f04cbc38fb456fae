#include "services/account/PasswordMask.h"

#include "platform/display/TextField.h"

namespace services {

bool isPasswordPlaceholder(std::string_view password) {
    return password == "* ascunsa *" || password == "* hidden *";
}

std::string maskPassword(std::string_view password) {
    if (isPasswordPlaceholder(password)) return std::string(password);
    std::string masked;
    for (char c : password)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) masked += platform::TextField::kPasswordChar;
    return masked;
}

}  // namespace services
