/*
 * Turns a push authorisation state into a short English name, or "?" for a value that matches none
 * of the enumerators.
 */
#include "platform/standins/PushProvider.h"

namespace platform {

const char* pushAuthorisationName(PushAuthorisation status) {
    switch (status) {
        case PushAuthorisation::NotDetermined: return "not determined";
        case PushAuthorisation::Authorised: return "authorised";
        case PushAuthorisation::Denied: return "denied";
        case PushAuthorisation::Provisional: return "provisional";
    }
    return "?";
}

}  // namespace platform
