// What the profile is made with in tests: fakes of the network, the gallery and the picture
// loader, and stand-ins of the shop's purchases and of the online services.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "lobby/profile/Profile.h"
#include "platform/net/Gateway.h"
#include "platform/net/HttpClient.h"
#include "platform/pictures/Gallery.h"
#include "platform/pictures/PictureLoader.h"
#include "services/account/AccountWindows.h"
#include "services/shop/Purchases.h"
#include "services/shop/Shop.h"
#include "services/startup/StartupPorts.h"

namespace lobbytest {

struct NoPurchases : services::Purchases {
    void purchaseSpell(const std::string&) override {}
    void StoreKitExample() override {}
    std::array<std::string, 6> priceLabels() const override { return {}; }
};

struct RecordingOnline : services::OnlinePort {
    void pushInit() override {}
    void initInfoReclama() override {}
    void reloadInventory() override { ++inventoryReloads; }
    void setAlias(const std::string&, double, const std::string&) override {}
    void StoreKitExample() override {}
    void showBanner() override {}
    int inventoryReloads = 0;
};

struct ProfileParts {
    lobby::Profile::Platform platform() { return {gateway, http, gallery, &pictures}; }
    lobby::Profile::Screens screens(services::Shop& shop, services::AccountWindows& account) {
        return {shop, account, online};
    }

    platform::FakeHttpClient http;
    platform::Gateway gateway{http, std::string("services.test")};
    platform::FakeGallery gallery;
    platform::FakePictureLoader pictures;
    NoPurchases purchases;
    RecordingOnline online;
};

}  // namespace lobbytest
