/*
 * Keeps each credential as one item in the default collection, found again by its "name" attribute
 * under a shared schema. Saving, loading and erasing follow one path: check the name, make one
 * blocking libsecret call, then turn its GError into the text of a failed result. The probe does
 * not use libsecret; it asks the service directly over a D-Bus connection of its own, so that its
 * calls can carry a time-out. The object holds no state, so nothing is cached between calls.
 */
#include "platform/store/SecretServiceCredentialStore.h"

#include <gio/gio.h>
#include <libsecret/secret.h>

#include <cstdlib>

#include "platform/Log.h"

namespace platform {
namespace {

// Static, so the pointer stays valid for every call. The schema name is part of the match, so
// changing it or the attribute would hide items saved earlier.
const SecretSchema* schema() {
    static const SecretSchema s = {
        "poker.client.Credential",
        SECRET_SCHEMA_NONE,
        {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &s;
}

// Builds "what: message", or just "what" when GLib gave no error, and frees the error. The
// caller's pointer is dangling afterwards and must not be read or passed to GLib again.
std::string takeError(GError* error, const char* what) {
    std::string why = std::string(what) + (error && error->message ? std::string(": ") + error->message : "");
    if (error) g_error_free(error);
    return why;
}

// One D-Bus call with its own time-out; the reply is dropped.
GVariant* call(GDBusConnection* bus, const char* name, const char* path, const char* iface, const char* method,
               GVariant* args, int timeoutMs, GError** error) {
    return g_dbus_connection_call_sync(bus, name, path, iface, method, args, nullptr, G_DBUS_CALL_FLAGS_NONE, timeoutMs,
                                       nullptr, error);
}

}  // namespace

bool SecretServiceCredentialStore::probe(int timeoutMs, std::string* why) {
    auto no = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    // Without an address GLib may try to start a bus through X11; that is slow and not wanted.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) return no("no session bus");

    GError* error = nullptr;
    // A private connection, not GLib's shared one, so closing it below affects nobody else. The
    // message bus flag makes GLib register with the bus, which is needed before calls can be
    // routed to a named service.
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address, static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!bus) return no(takeError(error, "session bus unreachable"));

    bool usable = false;
    std::string reason;
    // Ping touches no stored data. Each of the two calls gets the whole time-out, so with 500 ms
    // they may take up to a second together.
    GVariant* reply = call(bus, "org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.DBus.Peer", "Ping",
                           nullptr, timeoutMs, &error);
    if (!reply) {
        reason = takeError(error, "service not answering");
    } else {
        g_variant_unref(reply);
        // The error is still null here, as GLib requires, because the first call succeeded.
        reply = call(bus, "org.freedesktop.secrets", "/org/freedesktop/secrets/aliases/default",
                     "org.freedesktop.DBus.Properties", "Get",
                     g_variant_new("(ss)", "org.freedesktop.Secret.Collection", "Locked"), timeoutMs, &error);
        if (!reply) {
            reason = takeError(error, "no default collection");
        } else {
            GVariant* boxed = nullptr;
            g_variant_get(reply, "(v)", &boxed);
            // Anything but a boolean false counts as locked, so an odd reply makes the probe fail
            // instead of risking a later unlock prompt.
            bool locked = !boxed || !g_variant_is_of_type(boxed, G_VARIANT_TYPE_BOOLEAN) || g_variant_get_boolean(boxed);
            if (boxed) g_variant_unref(boxed);
            g_variant_unref(reply);
            usable = !locked;
            if (locked) reason = "default collection is locked";
        }
    }
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    if (!usable) return no(reason);
    return true;
}

CredentialResult SecretServiceCredentialStore::save(const std::string& name, const std::string& secret) {
    if (!isValidCredentialName(name)) return CredentialResult::failure("invalid credential name");
    // Registered before the call, so the log already knows the secret whatever the outcome.
    log::registerSecret(secret);
    GError* error = nullptr;
    const std::string label = "Poker client: " + name;
    // An item with the same name is replaced, not duplicated. The last nullptr ends the attribute
    // list.
    gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                                             &error, "name", name.c_str(), nullptr);
    if (!ok) return CredentialResult::failure(takeError(error, "secret service refused to store"));
    return CredentialResult::success();
}

CredentialResult SecretServiceCredentialStore::load(const std::string& name) {
    if (!isValidCredentialName(name)) return CredentialResult::failure("invalid credential name");
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "name", name.c_str(), nullptr);
    // A null result alone is ambiguous: with an error the lookup failed, without one no item
    // matches. The error is therefore tested first.
    if (error) {
        if (found) secret_password_free(found);
        return CredentialResult::failure(takeError(error, "secret service lookup failed"));
    }
    if (!found) return CredentialResult::missing();
    std::string secret(found);
    secret_password_free(found);
    log::registerSecret(secret);
    return CredentialResult::success(std::move(secret));
}

CredentialResult SecretServiceCredentialStore::erase(const std::string& name) {
    if (!isValidCredentialName(name)) return CredentialResult::failure("invalid credential name");
    GError* error = nullptr;
    // The returned boolean is ignored because it is also false when nothing matched; erasing an
    // absent name thus counts as success.
    secret_password_clear_sync(schema(), nullptr, &error, "name", name.c_str(), nullptr);
    if (error) return CredentialResult::failure(takeError(error, "secret service could not erase"));
    return CredentialResult::success();
}

}  // namespace platform
