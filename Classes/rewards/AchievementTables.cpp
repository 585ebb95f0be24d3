/*
 * Holds the achievement texts as constant arrays and hands out an area's array and length by area
 * number. Both lookups go through tableOf, so a caller that asks for rows and count with the same
 * area gets a matching pair. The position in an array is the identity of an achievement: it
 * decides the progress id, the kind of reward and, in the popup, the name of the saved claim flag.
 * Nothing here depends on saved state, so the calls can come in any order.
 */
#include "rewards/AchievementTables.h"

#include <iterator>

namespace {

// 21 rows, so progress ids 1 to 21. Adding a row in the middle or swapping two would move later
// rows to other progress ids, rewards and saved claim flags, so a player could find an unclaimed
// row marked as achieved. The spelling is part of the translation key: correcting a word here
// without the translation table loses the translation.
const AchievementRow kHospital[] = {
    {"Power Up Fan", "Use any power up for 20 times"},
    {"3 X Combo", "Perform 3 activity combos for 150 times"},
    {"Doctor Recognition", "Serve 50 patients"},
    {"It's A Good News!!", "Perform 100 pregnancy test"},
    {"Blood Pressure Under Control", "Check blood pressure for 100 times"},
    {"Diabetes Is Normal", "Check diabeties for 50 times"},
    {"Sonography Expert", "Perform sonography for 100 times"},
    {"Stretch Mark Vanisher", "Apply strech mark cream for 100 times"},
    {"Skilled Thermometer", "Check temperature of patient for 50 times"},
    {"2 X Combo", "Perform 2 activity combos for 150 times"},
    {"Medicine Healer", "Give medicines to 50 patients"},
    {"Cashout Combo", "Perform cashout combos for 50 times"},
    {"Lovable Doctor", "Complete 15 levels without losing any patients"},
    {"Please Be Seated", "Unlock all the chairs"},
    {"Power Up Master", "Use any power up for 50 times"},
    {"Comfortable Chairs", "Fully upgrade all the chairs"},
    {"Famous In Patients", "Serve 150 customers"},
    {"Patients Love", "Serve 250 customers"},
    {"Beginner Doctor", "Reach to level 10"},
    {"Master Doctor", "Reach to level 25"},
    {"Doctor Of The Year", "Unlock all the levels"},
};

// 23 rows. The numbers in the descriptions are only text; the popup takes progress from the area's
// config class. "3 X Combo" says 50 times here and 150 in the first table, so a change of wording
// has to be matched with the target used there.
const AchievementRow kMomCare[] = {
    {"Power Up Fan", "Use any power up for 20 times"},
    {"3 X Combo", "Perform 3 activity combos for 50 times"},
    {"Good Care Taker", "Serve 50 patients"},
    {"Time To Make Juice", "Unlock both juicer machine"},
    {"Let's Do Yoga", "Unlock all the yoga mat"},
    {"Full Storage", "Unlock all the tool storage "},
    {"Juice On Demand", "Serve juice for 100 times"},
    {"Healthy Fruits", "Give fruits to patients for 100 times "},
    {"Fresh Bath", "Give bath to moms for 50 times"},
    {"2 X Combo", "Perform 2 activity combos for 50 times"},
    {"Musical Chairs", "Unlock all the music chairs "},
    {"Cashout Combo", "Perform cashout combos for 50 times "},
    {"Expert Skills", "Complete 15 levels without losing any patients"},
    {"Please Be Seated", "Unlock all the waiting chairs"},
    {"Power Up Master", "Use any power up for 50 times"},
    {"Comfortable Chairs", "Fully upgrade all the chairs"},
    {"3 X Combo Master", "Perform 3 activity combos for 150 times"},
    {"2 X Combo Master", "Perform 2 activity combos for 150 times"},
    {"Became Famous", "Serve 150 patients"},
    {"Patients Love", "Serve 250 patients"},
    {"Mediocre Care Taker", "Reach to level 10"},
    {"Master Care Taker", "Reach to level 25"},
    {"Best Care Taker In The World", "Unlock all the levels"},
};

// Ids count within one area: row 3 is the weight machines here but the pregnancy tests in the
// first table, though both read id 4 of their own area.
const AchievementRow kDelivery[] = {
    {"Power Up Fan", "Use any power up for 20 times"},
    {"3 X Combo", "Perform 3 activity combos for 150 times"},
    {"Doctor Recognition", "Serve 50 patients"},
    {"What's The Weight?", "Unlock both weight machine"},
    {"Nappyy Bed", "Unlock all the nappy bed"},
    {"Baby Wash Area", "Unlock all the baby washing area"},
    {"Milky Way", "Serve milk for 100 times"},
    {"Injection Specialist", "Give injections to patients for 100 times"},
    {"Cute Baby Bath", "Give bath to babies for 50 times"},
    {"2 X Combo", "Perform 2 activity combos for 150 times"},
    {"Delivery Bed", "Unlock all thr beds"},
    {"Cashout Combo", "Perform cashout combos for 50 times"},
    {"Impressive Doctor", "Complete 15 levels without losing any patients"},
    {"Please Be Seated", "Unlock all the waiting chairs"},
    {"Power Up Master", "Use any power up for 50 times"},
    {"Comfortable Chairs", "Fully upgrade all the chairs"},
    {"Excellent Service", "Serve 150 patients"},
    {"Best Service", "Serve 250 patients"},
    {"Beginner Doctor", "Reach to level 10"},
    {"Master Doctor", "Reach to level 25 "},
    {"Doctor Of The Year", "Unlock all the levels"},
};

// 20 rows, with no entry for waiting chairs, so the rows after "Perfect Timing" do not line up
// with the first table. "Beginner Doctor" is row 17 here and pays diamonds; there it is row 18 and
// pays coins.
const AchievementRow kPlayHouse[] = {
    {"Power Up Fan", "Use any power up for 20 times"},
    {"3 X Combo", "Perform 3 activity combos for 150 times"},
    {"Good Care Taker", "Serve 50 babies"},
    {"Sleeping Babies", "Unlock both sleeping bed"},
    {"Toys Maniac", "Unlock all the toys"},
    {"Carpets Acquired", "Unlock both the carpets"},
    {"Milky-Silky", "Serve milk for 100 times"},
    {"Healthy Fruits", "Serve fruits to babies for 100 times"},
    {"Fresh Bath", "Give bath to babies for 50 times"},
    {"2 X Combo", "Perform 2 activity combos for 150 times"},
    {"Great Care Taker", "Feed 150 babies"},
    {"Cashout Combo", "Perform cashout combos for 50 times"},
    {"Perfect Timing", "Complete 15 levels without losing any baby"},
    {"Power Up Master", "Use any power up for 50 times"},
    {"Upgraded Carpets", "Fully upgrade both the carpets"},
    {"Famous Care Taker", "Serve 150 babies"},
    {"Marvellous Care Taker", "Serve 250 babies"},
    {"Beginner Doctor", "Reach to level 10"},
    {"Master Doctor", "Reach to level 25"},
    {"Doctor Of The Year", "Unlock all the levels"},
};

// 23 rows. The last one, row 22, reads progress id 23 and pays diamonds, as 22 % 3 is 1.
const AchievementRow kKidsPark[] = {
    {"Power Up Fan", "Use any power up for 20 times"},
    {"3 X Combo", "Perform 3 activity combos for 50 times"},
    {"Kids Like You", "Serve 50 kids"},
    {"Riding The Horse", "Unlock both horse ride"},
    {"Toys Fun", "Unlock all the toys "},
    {"Climb The Wall", "Unlock both climbing wall"},
    {"Yummy Ice Cream", "Serve ice cream for 100 times"},
    {"Candy Love", "Serve candy to kids for 100 times"},
    {"Swimming Pool Fun", "Unlock swimming pool for kids"},
    {"2 X Combo", "Perform 2 activity combos for 50 times"},
    {"Hungry Kids", "Feed 150 kids in kids park"},
    {"Cashout Combo", "Perform cashout combos for 50 times"},
    {"Kids Love You", "Complete 15 levels without losing any kid"},
    {"Swingy Kids", "Upgrade all to all the swings"},
    {"Power Up Master", "Use any power up for 50 times"},
    {"Kids Love Horse ride", "Fully upgrade both the horse ride"},
    {"3 X Combo Master", "Perform 3 activity combos for 150 times"},
    {"2 X Combo Master", "Perform 2 activity combos for 150 times"},
    {"Famous In Kids", "Serve 150 kids"},
    {"You're Amazing", "Serve 250 kids"},
    {"Kids Favourite Place", "Reach to level 10"},
    {"Best Place For Kids", "Reach to level 25"},
    {"Killing It", "Unlock all the levels"},
};

// A view on one of the constant arrays above. The arrays live for the whole run, so the pointer
// can be kept and is not to be freed.
struct Table {
    const AchievementRow* rows;
    int count;
};

Table tableOf(int area) {
    // The lengths come from std::size, so a row added to an array is counted without a change
    // here. A new area needs its own case.
    switch (area) {
        case 1:
            return {kHospital, static_cast<int>(std::size(kHospital))};
        case 2:
            return {kMomCare, static_cast<int>(std::size(kMomCare))};
        case 3:
            return {kDelivery, static_cast<int>(std::size(kDelivery))};
        case 4:
            return {kPlayHouse, static_cast<int>(std::size(kPlayHouse))};
        case 5:
            return {kKidsPark, static_cast<int>(std::size(kKidsPark))};
        default:
            // With a count of 0 a loop over the rows ends before the null pointer is read.
            return {nullptr, 0};
    }
}

}  // namespace

const AchievementRow* achievementRows(int area) {
    return tableOf(area).rows;
}

int achievementRowCount(int area) {
    return tableOf(area).count;
}

bool achievementPaysCoins(int row) {
    // Takes only the row, so the pattern is the same in each area, and the row is not checked
    // against a table. Row 6 pays coins; rows 7 and 8 pay diamonds.
    return row % 3 == 0;
}
