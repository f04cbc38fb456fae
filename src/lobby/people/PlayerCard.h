// The player card in its two forms: the seat card `playerInfoWin` (`tip` 1, opened from a seat
// at the table) and the list card `playerInfoBigWin` (`tip` 2, opened from a row of the people
// window, with the private conversation). It shows one player's public data from his
// `personRecord` (text `txt`, picture panel `upanel`, trophy stamp), the status line `stat`
// where the replies report, and the actions on him: friend `b1`, block `b2`, report `b3` (the
// send button on the list card), go to the table where he was last seen `b4`, and on the seat
// card the thrown items `bomb` and `bow`; block and the items ask first on the confirmation
// panel `blockb2` with its button `blockb1`. Each button has its overlay (`b1over` ...), shown
// and hidden with it; the friend button's overlay shows while it adds a friend. The card shows
// itself 300 ms after it was made, and loads its picture 500 ms after it was asked to.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/ui/Button.h"
#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "lobby/people/Conversation.h"
#include "lobby/people/PlayerCardRules.h"
#include "lobby/profile/PicturePanel.h"
#include "platform/Value.h"
#include "platform/display/TextField.h"
#include "platform/net/Gateway.h"
#include "platform/pictures/PictureLoader.h"
#include "table/connection/TimerSlot.h"

namespace lobby {

// What the card's buttons ask of the people owner.
class PlayerCardHost {
public:
    virtual ~PlayerCardHost() = default;
    virtual void addFriend(const platform::Value& uid, const std::string& name) = 0;
    virtual void delFriend(const platform::Value& uid, const std::string& name) = 0;
    virtual void blockUser(const platform::Value& uid, const std::string& name) = 0;
    virtual void reportUser(const platform::Value& uid, const std::string& name) = 0;
    // A thrown item ("bomb" or "bow") at the player, at the table.
    virtual void bombUser(const platform::Value& uid, const std::string& kind) = 0;
    // The own chips at the table (`credits2`).
    virtual double ownChips() const = 0;
};

// A button of the card with its overlay, which takes no touches.
struct CardButton {
    std::shared_ptr<app::ui::Button> button;
    platform::SpritePtr over;
    void show(bool on) const;
    bool overShown() const { return over->visible(); }
};

class PlayerCard : public app::Window {
public:
    static constexpr app::WindowRules kRules{.field = "playerInfo", .closeOrder = 12};
    static constexpr int kShowMs = 300;
    static constexpr int kPictureMs = 500;

    static std::shared_ptr<PlayerCard> create(app::WindowKit& kit, int tip, PlayerCardHost& host,
                                              platform::Gateway& gateway, platform::PictureLoader* pictures);

    // The card of `name` from his record (the steps after the card was made): texts, picture,
    // buttons for whom he is, the place he was last seen.
    void addPlayerInfo(const std::string& name, const platform::Value& record);

    // The buttons.
    void addFriendFunc();
    void showBlockSection();
    void bombf() { itemFunc("bomb"); }
    void bowf() { itemFunc("bow"); }
    void blockUserFunc();
    void hideBlockSection();
    void raportFunc();
    void goFunc();
    void tryclose();
    void loadPic(const std::string& url);
    void addStamp(int n);
    void initLater();

    // What the replies change on the card of their player.
    void friendAdded();
    void blockAnswered(bool refused);
    void reportAnswered();

    int tip = people::kSeatCard;
    std::string uname;
    platform::Value uid;
    double cnr = 0, masa = 0;
    std::string tipFunctie = "blocare";
    std::string thg;  // the picture address waiting to be loaded

    platform::TextFieldPtr txt, stat;
    std::shared_ptr<PicturePanel> upanel;
    platform::SpritePtr stamp;
    CardButton b1, b2, b3, b4;
    std::shared_ptr<app::ui::CloseButton> xbut;
    platform::SpritePtr blockb2;
    platform::TextFieldPtr blockTxt, blockTxt2, blockTxt3;  // blockb2's lines txt, txt2, txt3
    std::shared_ptr<app::ui::Button> blockb1;
    std::shared_ptr<app::ui::Button> bomb, bow;
    std::shared_ptr<Conversation> messages;  // the list card's
    platform::SpritePtr back;

    void reArrangeItems(const app::ScreenOffsets& fit) override;

private:
    PlayerCard(app::WindowKit& kit, int tip, PlayerCardHost& host, platform::Gateway& gateway,
               platform::PictureLoader* pictures);
    void build() override;
    void addBack();
    void addInfo();
    void addButtons();
    void addItems();
    void addConfirmation();
    void addConversation();
    void itemFunc(const char* kind);
    void showButtons(const people::CardButtons& shown);
    void showLastSeen(const platform::Value& record);
    void setStatus(const std::string& text) { stat->setText(text); }

    PlayerCardHost& host_;
    platform::Gateway& gateway_;
    platform::PictureLoader* pictures_;
    table::TimerSlot sd_, sd2_;
};

}  // namespace lobby
