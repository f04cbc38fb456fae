/*
 * Turns a player's picture file name, social id and blocked state into a small or a large picture
 * address. Both builders first ask `socialPicture`, then fall back to the file that `fileName`
 * allows, so the two sizes agree on which source is used.
 */
#include "table/seats/SeatPictures.h"

#include "platform/Value.h"
#include "platform/net/FormCodec.h"

namespace table::seats {

namespace {

// The file name the address uses: the default for none, for a blocked player and for a name
// that could reach outside the picture folder.
std::string fileName(const PlayerPicture& p) {
    if (p.blocked || p.thumb.empty()) return kDefaultPicture;
    if (p.thumb.find('/') != std::string::npos || p.thumb.find("..") != std::string::npos) return kDefaultPicture;
    return p.thumb;
}

// An own picture wins over the social one: "a.jpg" with an id gives the gallery file, while an
// empty name or "../a.jpg" with the same id gives the social picture.
bool socialPicture(const PlayerPicture& p) {
    return !p.blocked && !p.socialId.empty() && fileName(p) == kDefaultPicture;
}

std::string https(std::string_view host, std::string_view path) { return "https://" + std::string(host) + std::string(path); }

std::string socialUrl(const PictureHosts& hosts, const std::string& id, std::string_view size) {
    return https(hosts.socialPictureHost, "/" + platform::form::encodeComponent(id) + "/picture?" + std::string(size));
}

}  // namespace

std::string seatSocialId(double faceBookId) { return faceBookId > 0 ? platform::numberToText(faceBookId) : ""; }

std::string listSocialId(const platform::Value& fid) {
    // The loose comparison is there because the value may arrive as a number or as text.
    if (fid.isNone() || fid.looseEquals(platform::Value(0))) return "";
    return fid.toText();
}

std::string smallPictureUrl(const PictureHosts& hosts, const PlayerPicture& picture) {
    if (socialPicture(picture)) return socialUrl(hosts, picture.socialId, "width=110&height=76");
    return https(hosts.imagesHost, "/usr/gallery/" + platform::form::encodeComponent(fileName(picture)));
}

std::string largePictureUrl(const PictureHosts& hosts, const PlayerPicture& picture) {
    if (socialPicture(picture)) return socialUrl(hosts, picture.socialId, "width=220&height=152");
    const std::string file = fileName(picture);
    // `kDefaultPicture` contains this word too, so empty, refused and blocked pictures without a
    // social address also end here.
    if (file.find("default") != std::string::npos) return https(hosts.imagesHost, "/usr/gallery/default300x250x2.jpg");
    return https(hosts.imagesHost, "/usr/fotos/" + platform::form::encodeComponent(file));
}

}  // namespace table::seats
