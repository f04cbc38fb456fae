/*
 * Carries the saved values from the local store into the scene's state groups at start-up. Some
 * missing keys get their default written back, while others just leave the scene's own default in
 * place. Passwords come last, because that step may rewrite the start-up reply loaded before it,
 * and a single flush then saves all the changes. The small helpers check or format single values
 * and stored records.
 */
#include "app/SceneStore.h"

#include <ctime>

#include "app/Scene.h"
#include "platform/Log.h"

namespace app::scene_store {

namespace {

using platform::Value;

// Moves a password held in plain text into the protected storage; true only when reading it
// back shows the write took.
bool protect(Scene& scene, const std::string& password) {
    // A false result tells the caller to leave its plain copy in the store, so a failed write
    // never loses the password.
    auto& credentials = scene.env().credentials;
    auto saved = credentials.save(Scene::kPasswordName, password);
    if (!saved.ok()) {
        platform::log::warning("app", "password not moved to protected storage: " + saved.error);
        return false;
    }
    auto check = credentials.load(Scene::kPasswordName);
    if (!check.ok() || check.secret != password) {
        platform::log::warning("app", "password in protected storage did not read back; plain copy kept");
        return false;
    }
    return true;
}

void loadPassword(Scene& scene, Value& data) {
    auto& credentials = scene.env().credentials;
    // The identity pair, or a password an earlier version kept alone.
    auto stored = credentials.loadIdentity();
    // An empty stored password counts as none, so the plain copies below still get their chance.
    bool isProtected = stored.ok() && !stored.identity.password.empty();
    if (isProtected) scene.identity.pass2 = stored.identity.password;
    else if (stored.status == platform::IdentityResult::Status::Failed)
        platform::log::warning("app", "protected storage not readable: " + stored.error);

    const Value& plain = data["pass2"];
    if (!plain.isUndefined()) {
        std::string text = plain.toText();
        // Registered before `protect` runs, since that call can write to the log.
        platform::log::registerSecret(text);
        if (!isProtected && !text.empty()) {
            scene.identity.pass2 = text;
            isProtected = protect(scene, text);
        }
        // A protected copy is newer than a plain one left by an earlier version.
        if (isProtected) data.erase("pass2");
    }

    // A stored reply loses its password once the protected storage holds one (or has the
    // reply's own, read back); the device key is never kept.
    Value reply = data["lastReplyFromHandler2"];
    const Value& dt = reply["dt"];
    if (dt.has("parola") || dt.has("authKey")) {
        std::string parola = dt.text("parola");
        if (dt.has("parola")) platform::log::registerSecret(parola);
        // The assignment inside the condition is intended: `protect` runs only when nothing is
        // protected yet and the reply has a password, and `pass2` changes only if it succeeds.
        if (!isProtected && dt.has("parola") && !parola.empty() && (isProtected = protect(scene, parola)))
            scene.identity.pass2 = parola;
        // Both fields go when the password is protected or the reply has none. Otherwise only
        // `authKey` goes and `parola` stays, as it may be the last copy.
        if (isProtected || !dt.has("parola") || parola.empty()) {
            reply = withoutSecrets(reply);
        } else {
            Value copy = dt;
            copy.erase("authKey");
            reply.set("dt", copy);
        }
        data.set("lastReplyFromHandler2", reply);
        // `load` has already put the untrimmed reply in this field, so it is replaced along with
        // the stored one.
        scene.lists.lastReplyFromHandler1 = reply;
    }
    if (!scene.identity.pass2.empty()) platform::log::registerSecret(scene.identity.pass2);
}

// Keeps the known calls in their order. `changed` is only ever raised, so the caller must start it
// at false; it tells whether the store has to be rewritten.
Value filterCalls(const Value& stored, bool& changed) {
    Value kept = Value::array();
    for (const Value& record : stored.arrayRef()) {
        if (isKnownServiceCall(record)) {
            kept.push(record);
        } else {
            changed = true;
            platform::log::warning("app", "stored service call dropped: it names " + record.text("funct") + " / " +
                                              record.text("functionHandler"));
        }
    }
    // A stored value of another type also counts as changed, so an array replaces it.
    if (!stored.isArray()) changed = true;
    return kept;
}

}  // namespace

Value withoutSecrets(const Value& record) {
    Value copy = record;
    // A record whose `dt` is not an object is returned as it came.
    if (copy["dt"].isObject()) {
        Value dt = copy["dt"];
        dt.erase("parola");
        dt.erase("authKey");
        copy.set("dt", dt);
    }
    return copy;
}

// Accepts one or two digits from 0 to 23: "7" gives 7 and "23" gives 23, while "24", "7h" and
// "123" give 0. A rejected text therefore cannot be told from midnight.
int wholeHour(const std::string& text) {
    if (text.empty() || text.size() > 2) return 0;
    int hour = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        hour = hour * 10 + (c - '0');
    }
    return hour <= 23 ? hour : 0;
}

bool isKnownServiceCall(const Value& record) {
    // The type tests come first so that `stringRef` is only asked of strings. Both names must
    // match.
    return record.isObject() && record["funct"].isString() && record["funct"].stringRef() == kQueuedFunct &&
           record["functionHandler"].isString() && record["functionHandler"].stringRef() == kQueuedHandler;
}

std::string diagnosticsTimeStamp(double epochMs) {
    std::time_t seconds = static_cast<std::time_t>(epochMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Local time, without year or zero padding; `tm_mon` counts from 0, hence the 1 added. The 5th
    // of March at 09:07:03 becomes "3/5 9:7:3".
    return std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + " " + std::to_string(local.tm_hour) +
           ":" + std::to_string(local.tm_min) + ":" + std::to_string(local.tm_sec);
}

void load(Scene& scene) {
    // Without a store the scene keeps its defaults, and the protected password is not read either.
    if (!scene.shO) return;
    Value& data = scene.shO->data;
    // Only an undefined value counts as missing. The pointer leads into the store's data, so use
    // it before the next write there.
    auto present = [&](const char* key) -> const Value* {
        const Value& v = data[key];
        return v.isUndefined() ? nullptr : &v;
    };
    // A missing key gets its default stored.
    auto orStore = [&](const char* key, Value fallback) -> Value {
        if (auto* v = present(key)) return *v;
        data.set(key, fallback);
        return fallback;
    };

    if (auto* v = present("lastCameraSelected")) scene.navigation.lastCameraSelected = v->toNumber();
    if (!present("infoReclama"))
        data.set("infoReclama", "#init@" + diagnosticsTimeStamp(scene.env().clock.epochMs()));
    // A value that is not an array is ignored and the field keeps its empty list.
    if (auto* v = present("informationID"); v && v->isArray()) scene.lists.informationID = *v;
    if (auto* v = present("callsToPHP")) {
        bool changed = false;
        scene.lists.callsToPHP = filterCalls(*v, changed);
        if (changed) data.set("callsToPHP", scene.lists.callsToPHP);  // field and store stay equal
    } else {
        scene.lists.callsToPHP = Value::array();
        data.set("callsToPHP", Value::array());
    }
    scene.flags.sndAllow = orStore("snd", true).truthy();
    scene.flags.vibrateAllow = orStore("vibrate", true).truthy();
    scene.flags.chatMuted = orStore("chatMuted", false).truthy();
    {
        // A scheme or suffix outside the known ones is used as the default; the store keeps it.
        std::string port = orStore("rtmpPort", "rtmp://").toText();
        scene.table.rtmpPort = (port == "rtmpt://" || port == "rtmp://") ? port : "rtmp://";
    }
    if (auto* v = present("uname2")) scene.identity.username = v->toText();
    scene.flags.firstEverRun = orStore("firstEverRun", true).truthy();
    {
        std::string suffix = orStore("rtmpPort2", "").toText();
        scene.table.rtmpPort2 = (suffix.empty() || suffix == ":80") ? suffix : "";
    }
    scene.balances.jocuriRateNr = orStore("jocuriRateNr", 20).toNumber();
    scene.balances.creditsBefore = orStore("creditsBefore", 0).toNumber();
    if (auto* v = present("lastReplyFromHandler2")) {
        scene.lists.lastReplyFromHandler1 = *v;
        const Value& dt = (*v)["dt"];
        // A saved reply counts as data only if its `dt` is an object whose `errortxt` is "ok"; a
        // saved error reply leaves the flag false.
        scene.flags.GOTDATA = dt.isObject() && dt["errortxt"].toText() == "ok";
    }
    if (auto* v = present("lastGameEnded")) scene.flags.lastGameEnded = v->truthy();
    if (auto* v = present("lastGameEndTime")) scene.table.lastGameEndTime = *v;
    if (auto* v = present("lastGameCnr")) scene.table.lastGameCnr = v->toNumber();
    if (auto* v = present("lastGameTable")) scene.table.lastGameTable = v->toNumber();
    if (auto* v = present("amjucatcu"); v && v->isArray()) scene.lists.amjucatcu = *v;
    if (auto* v = present("vazutDemo")) scene.flags.vazutDemo = v->truthy();
    if (auto* v = present("bonusTime")) scene.balances.bonusTime = v->toNumber();

    // Must follow the reading of `lastReplyFromHandler2` above; run earlier, its trimmed reply
    // could not replace the one loaded there.
    loadPassword(scene, data);
    scene.flushStore();
}

}  // namespace app::scene_store
