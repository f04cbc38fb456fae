/*
 * Maps each advert and consent event kind to a fixed English text through one switch.
 */
#include "platform/standins/AdMediation.h"

namespace platform {

using Kind = AdEvent::Kind;

const char* adEventName(AdEvent::Kind kind) {
    // There is no default label, so a compiler that checks enum switches can point out a kind
    // added without a text.
    switch (kind) {
        case Kind::InterstitialCached: return "interstitial cached";
        case Kind::InterstitialShown: return "interstitial shown";
        case Kind::InterstitialError: return "interstitial error";
        case Kind::InterstitialClicked: return "interstitial clicked";
        case Kind::InterstitialHidden: return "interstitial hidden";
        case Kind::RewardedFetched: return "rewarded fetched";
        case Kind::RewardedShown: return "rewarded shown";
        case Kind::RewardedCompleted: return "rewarded completed";
        case Kind::RewardedClicked: return "rewarded clicked";
        case Kind::RewardedHidden: return "rewarded hidden";
        case Kind::RewardedFetchError: return "rewarded fetch error";
        case Kind::RewardedError: return "rewarded error";
        case Kind::ConsentShown: return "consent shown";
        case Kind::ConsentAccepted: return "consent accepted";
        case Kind::ConsentDeclined: return "consent declined";
    }
    // Reached only when the value matches none of the listed kinds, for example after a cast from
    // an arbitrary integer; the caller still gets a printable string.
    return "?";
}

}  // namespace platform
