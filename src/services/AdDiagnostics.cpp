#include "services/AdDiagnostics.h"

#include <cmath>

#include "platform/Log.h"

namespace services {

std::string diagnosticsTimeStamp(const std::tm& t) {
    return std::to_string(t.tm_mon + 1) + "/" + std::to_string(t.tm_mday) + " " + std::to_string(t.tm_hour) + ":" +
           std::to_string(t.tm_min) + ":" + std::to_string(t.tm_sec);
}

std::string diagnosticsTimeStamp(double epochMs) {
    std::time_t seconds = static_cast<std::time_t>(std::floor(epochMs / 1000));
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return "0/0 0:0:0";
    return diagnosticsTimeStamp(local);
}

std::string capDiagnostics(std::string text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // The first entry that starts within the newest maxBytes.
    std::size_t from = text.find('@', text.size() - maxBytes);
    if (from == std::string::npos) return {};
    return text.substr(from);
}

void AdDiagnostics::initInfoReclama() { write("#init@" + diagnosticsTimeStamp(clock_.epochMs())); }

void AdDiagnostics::addInfoReclama(std::string_view entry) {
    std::string t = text();
    t += "@";
    t += diagnosticsTimeStamp(clock_.epochMs());
    t += "#";
    t += entry;
    write(capDiagnostics(std::move(t), kMaxBytes));
}

void AdDiagnostics::initIfAbsent() {
    if (store_ && !store_->data.has(kKey)) initInfoReclama();
}

std::string AdDiagnostics::text() const {
    if (!store_) return {};
    const platform::Value& v = store_->data[kKey];
    return v.isNone() ? std::string() : v.toText();
}

void AdDiagnostics::write(std::string t) {
    if (!store_) return;
    store_->data.set(kKey, std::move(t));
    if (auto r = store_->flush(); !r) platform::log::debug("ads", "diagnostics flush failed: " + r.error);
}

}  // namespace services
