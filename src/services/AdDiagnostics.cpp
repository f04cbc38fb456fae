/*
 * Keeps one text under a single key of a shared stored object; each append reads it back, adds an
 * entry, trims the front and writes it with a flush.
 */
#include "services/AdDiagnostics.h"

#include "app/SceneStore.h"
#include "platform/Log.h"

namespace services {

std::string capDiagnostics(std::string text, std::size_t maxBytes) {
    // With "@a#1@b#2@c#3" (12 bytes) and a limit of 9, the search starts at index 3, finds "@" at
    // 4 and keeps "@b#2@c#3".
    if (text.size() <= maxBytes) return text;
    // The first entry that starts within the newest maxBytes.
    std::size_t from = text.find('@', text.size() - maxBytes);
    // A last entry longer than the limit has no "@" in the tail, so nothing is kept.
    if (from == std::string::npos) return {};
    return text.substr(from);
}

void AdDiagnostics::initInfoReclama() { write("#init@" + app::scene_store::diagnosticsTimeStamp(clock_.epochMs())); }

void AdDiagnostics::addInfoReclama(std::string_view entry) {
    std::string t = text();
    t += "@";
    t += app::scene_store::diagnosticsTimeStamp(clock_.epochMs());
    t += "#";
    t += entry;
    write(capDiagnostics(std::move(t), kMaxBytes));
}

std::string AdDiagnostics::text() const {
    if (!store_) return {};
    const platform::Value& v = store_->data[kKey];
    return v.isNone() ? std::string() : v.toText();
}

void AdDiagnostics::write(std::string t) {
    if (!store_) return;
    store_->data.set(kKey, std::move(t));
    if (auto r = store_->flush(); r.failedUnlogged()) platform::log::debug("ads", "diagnostics flush failed: " + r.error);
}

}  // namespace services
