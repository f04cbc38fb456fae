// The picture addresses of a player, for his seat panel and for the people lists' rows: the
// small one (fitted into 110 x 76) and the large one the player card shows, from his picture
// file name and his social-network id. Every address is https on the host the settings name;
// the file name and the id go into it percent-encoded, and a file name that could leave the
// picture folder ("/" or "..") stands for the default picture, as does a blocked player's
// picture. Each caller decides by its own rule whether a player has a social-network id.
#pragma once

#include <string>
#include <string_view>

#include "platform/Value.h"

namespace table::seats {

inline constexpr const char* kDefaultPicture = "default.jpg";

struct PictureHosts {
    std::string_view imagesHost;
    std::string_view socialPictureHost;
};

struct PlayerPicture {
    std::string thumb;     // the picture file name; empty stands for the default
    std::string socialId;  // the social-network id, empty for none; with the default picture
                           // the social-network picture shows
    bool blocked = false;  // a blocked player always shows the default picture
};

// The seat's social-network id `faceBookId`: a number above 0, else none.
std::string seatSocialId(double faceBookId);
// A list entry's `fid`: none when missing, empty or equal to 0 (so "0" is none as well).
std::string listSocialId(const platform::Value& fid);

// imagesHost/usr/gallery/<file>, or socialPictureHost/<id>/picture?width=110&height=76.
std::string smallPictureUrl(const PictureHosts& hosts, const PlayerPicture& picture);
// imagesHost/usr/fotos/<file>, or socialPictureHost/<id>/picture?width=220&height=152; an own
// picture address holding "default" becomes imagesHost/usr/gallery/default300x250x2.jpg.
std::string largePictureUrl(const PictureHosts& hosts, const PlayerPicture& picture);

}  // namespace table::seats
