/*
 * Matches an area to the scripted player that can play it and hides that player's type behind
 * SoakAreaPlayer. The area number picks the template argument, a cast confirms the area's class,
 * and Played then joins the player to the interface and hands its frames back to the caller's
 * callback.
 */
#include "SoakAreaPlayer.h"

#include <utility>

#include "players/DeliveryPlayer.h"
#include "players/HospitalPlayer.h"
#include "players/KidsParkPlayer.h"
#include "players/MomCarePlayer.h"
#include "players/PlayHousePlayer.h"

namespace desktop {

namespace {

template <class Player>
class Played : public SoakAreaPlayer, public Player {
public:
    using Area = std::remove_pointer_t<decltype(Player::area)>;

    Played(Area* area, uint32_t seed, unsigned rightPerStray, std::function<void()> frame)
        : _frame(std::move(frame)) {
        Player::area = area;
        Player::beClumsy(seed, rightPerStray);
    }

    // The call must stay qualified: a plain playMove() would find this override and recurse
    // without end.
    bool playMove() override { return Player::playMove(); }
    const PlayArea* playArea() const override { return Player::area; }
    int strayInputs() const override { return Player::strayInputs(); }
    // The step length is dropped because the callback takes none; it must not be empty, or this
    // call throws std::bad_function_call.
    void tick(float /*dt*/) override { _frame(); }

private:
    std::function<void()> _frame;
};

template <class Player>
std::unique_ptr<SoakAreaPlayer> playerFor(PlayArea* area, uint32_t seed, unsigned rightPerStray,
                                          std::function<void()> frame) {
    using Area = typename Played<Player>::Area;
    // The number alone is not relied on: an area numbered 2 whose class isn't the one
    // MomCarePlayer holds gives null here.
    auto* own = dynamic_cast<Area*>(area);
    if (!own) return nullptr;
    return std::make_unique<Played<Player>>(own, seed, rightPerStray, std::move(frame));
}

}  // namespace

// The area stays the caller's: the player keeps only a bare pointer to it.
std::unique_ptr<SoakAreaPlayer> makeSoakAreaPlayer(PlayArea* area, uint32_t seed, unsigned rightPerStray,
                                                   std::function<void()> frame) {
    if (!area) return nullptr;
    switch (area->getAreaNumber()) {
        case 1:
            return playerFor<ektest::HospitalPlayer>(area, seed, rightPerStray, std::move(frame));
        case 2:
            return playerFor<ektest::MomCarePlayer>(area, seed, rightPerStray, std::move(frame));
        case 3:
            return playerFor<ektest::DeliveryPlayer>(area, seed, rightPerStray, std::move(frame));
        case 4:
            return playerFor<ektest::PlayHousePlayer>(area, seed, rightPerStray, std::move(frame));
        case 5:
            return playerFor<ektest::KidsParkPlayer>(area, seed, rightPerStray, std::move(frame));
        default:
            return nullptr;
    }
}

}  // namespace desktop
