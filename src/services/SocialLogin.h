// The social login. The advert object `lll` opens the maker's login page in a web view over
// the scene (`gogoFace`); a per-frame poll (`sdaa`) watches the view's location: on the
// social network's login domain the view shows, over the backdrop `lll`; on the completion
// location of the media host the five-character code it carries goes to the login script
// (`flogin`, `floginFrame` to /php/gatewaydunevomobilf.php), whose answer is the account to
// use: its identity is stored (the pair in the protected storage replaced on purpose) and
// the start-up data reloads into the profile page (`completeHandlerF`,
// `completeHadlerFFrame`). A wrong code leaves the account as it was.
//
// Only the media host itself counts as the completion's host, the attempt's client id comes
// from the cryptographic random source, and a failing page opens in the browser only when it
// is an https address. Every load error ends the view: nothing is left waiting on it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/NamedMethods.h"
#include "platform/Settings.h"
#include "platform/Value.h"
#include "platform/display/DisplayObject.h"
#include "platform/net/Gateway.h"
#include "platform/standins/WebView.h"
#include "services/startup/GuestCredentials.h"

namespace app {
class Scene;
}

namespace services {

// Where the social login's answers show: the settings page's cover and info line.
class SocialLoginScreens {
public:
    virtual ~SocialLoginScreens() = default;
    virtual void showWrongCode(const std::string& text) = 0;
    virtual void hideCover() = 0;
};

class SocialLogin : public platform::NamedMethods, public std::enable_shared_from_this<SocialLogin> {
public:
    using ViewFactory = std::function<std::unique_ptr<platform::WebView>()>;
    struct Platform {
        platform::Gateway& gateway;
        const platform::Settings& settings;  // mediaHost, socialLoginDomain
        ViewFactory makeView;
        RandomBytes random = systemRandomBytes;
    };

    static constexpr const char* kPagePath = "/php/facebookNew.php";
    static constexpr const char* kLoginPath = "/php/gatewaydunevomobilf.php";
    static constexpr const char* kWrongCodeText = "Cod gresit (Wrong Code). Incearca din nou:";
    static constexpr int kCodeLength = 5;
    static constexpr std::uint32_t kClientIds = 100000;

    SocialLogin(app::Scene& scene, Platform platform);
    ~SocialLogin() override;
    SocialLogin(const SocialLogin&) = delete;
    SocialLogin& operator=(const SocialLogin&) = delete;

    void install(SocialLoginScreens& screens) { screens_ = &screens; }
    // The advert object `lll`, the backdrop behind the view.
    void setBackdrop(std::weak_ptr<platform::DisplayObject> lll) { backdrop_ = std::move(lll); }

    // The web view.
    void gogoFace();
    void sdaa();
    void onError(const std::string& location);
    void disposed();
    // The back key: an open view closes, and the loading overlay it showed goes with it.
    void closeByBack();
    // The login request and its reply.
    void flogin(const std::string& code, double clientId);
    void floginFrame(const platform::Value& record);
    void completeHandlerF(const platform::FormData& reply);
    void completeHadlerFFrame(const platform::Value& record);

    // The deferred calls: the poll "sdaa", "floginFrame" and "completeHadlerFFrame".
    bool invoke(std::string_view name, const platform::Value& args) override;

    // The code of a completion location of the media host: the five characters after the
    // first "="; nothing for any other location.
    static std::optional<std::string> completionCode(const std::string& location, const std::string& mediaHost);

    std::unique_ptr<platform::WebView> webView;
    bool webViewOpened = false;
    double ssj = 0;
    std::string sdu;

private:
    std::optional<double> drawClientId() const;
    void showView();
    void defer(const std::string& method, platform::Value args, const char* tip);
    void takeAccount(const platform::Value& dt);

    app::Scene& scene_;
    Platform platform_;
    SocialLoginScreens* screens_ = nullptr;
    std::weak_ptr<platform::DisplayObject> backdrop_;
    std::optional<std::string> failed_;  // a load error, handled after the view's poll
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services
