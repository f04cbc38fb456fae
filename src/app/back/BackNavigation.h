// The back action `uExitFrame` and the way back to the main menu `goExit`. One press closes
// exactly one layer: the first open one in a fixed order of priority, not the top-most in
// drawing order. Always first come the advert moment, the tournament notice and the
// social-login view; then the back rows, which the windows' openers declare beside their
// windows with their rank (WindowTable's BackRow), are tried in rank order; with none that
// holds, `goExit` leaves for the main menu.
//
// The rows as the client declares them:
//   1 hide the social-login cover of the account settings   (services/account)
//   2 hide the main menu's notice                            (lobby/main_menu)
//   3 send the bonus wheel away                              (lobby/wheel)
//   4 close the tutorial (goes on with row 5 without a menu) (lobby/tutorial)
//   5 close the tournament details                           (lobby/tournaments)
//   6 close the player card                                  (lobby/people)
//   7 leave the table for the people window                  (lobby/people)
//   8 ask to leave the table                                 (table/screen)
//   9 close the blocked-players list                         (lobby/profile)
//
// The back button queues the action for the next queue run (Scene's `uexitFunc`); the Back
// key runs it at once (Lifecycle).
#pragma once

namespace app {

class Scene;

// The rank that stands for `goExit` in what uExitFrame returns.
inline constexpr int kGoExitRank = 10;

// One press; returns the rank of the row it carried out last (kGoExitRank for goExit).
int uExitFrame(Scene& scene);
void goExit(Scene& scene);

}  // namespace app
