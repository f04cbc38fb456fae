// What the back action reads of windows that other parts of the client build: small
// interfaces those window classes implement, so the back action works over the scene's
// window fields without knowing the classes. A window that does not implement one is
// treated as having the default (no refresh, tab 0, card kind 0).
#pragma once

namespace app {

// The tournaments list (`turnee`): true once a registration changed.
class TournamentListFields {
public:
    virtual ~TournamentListFields() = default;
    virtual bool refreshNeeded() const = 0;
};

// The tournament details (`tDetails`): stops its countdown interval `checkInt`.
class TournamentDetailsFields {
public:
    virtual ~TournamentDetailsFields() = default;
    virtual void stopCheckInt() = 0;
};

// The player card (`playerInfo`): `tip` 2 is the big card opened from the people lists.
class PlayerCardFields {
public:
    virtual ~PlayerCardFields() = default;
    virtual int tip() const = 0;
};

// The people window (`prieteniWin`): the tab shown, 1 friends, 2 inbox, 3 search.
class PeopleWindowFields {
public:
    virtual ~PeopleWindowFields() = default;
    virtual int tip() const = 0;
};

}  // namespace app
