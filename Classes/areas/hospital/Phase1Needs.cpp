/*
 * Builds one customer's list of needs by chance, from the level, whether she is pregnant and which
 * needs are open. draw() picks the band and the station, then hands the list to addChairTools or
 * addBedTools and last to addExtras; the helpers only append, so the order of these calls is the
 * order of the list. A drawn need that is not open gives way to a fallback such as 27, 25 or 31,
 * which is added without asking open.
 */
#include "areas/hospital/Phase1Needs.h"

#include "platform/Seams.h"

namespace Phase1Needs {
namespace {

enum class Band { A, B, C, D };

Band bandOf(int level) {
    if (level <= 2) return Band::A;
    if (level <= 7) return Band::B;
    if (level <= 19) return Band::C;
    return Band::D;
}

uint32_t drawOf2() {
    return ek::Random::arc4random() & 1;
}
uint32_t drawOf3() {
    return ek::Random::arc4random() % 3;
}
uint32_t drawOf4() {
    return ek::Random::arc4random() & 3;
}
uint32_t drawOf5() {
    return ek::Random::arc4random() % 5;
}

// Tools by draw: 0 diabetes, 1 heartbeat, 2 thermometer, 3 pregnancy test, 4 injection.
const int kChairTools[] = {23, 24, 28, 26, 27};
// Extras by pick: 32, 33, 34, the weight machine.
const int kExtras[] = {32, 33, 34, 29};

// The size of the draw sets how far into kChairTools it reaches: three ways stop at 28, four add
// 26 and five add 27. Reordering the table would change who can be given which tool.
void addChairTools(std::vector<int>& list, Band band, bool pregnant, const IsOpen& open) {
    if (band == Band::A || band == Band::B) {
        const uint32_t pick = pregnant ? drawOf4() : drawOf3();
        const int tool = kChairTools[pick];
        list.push_back(open(tool) ? tool : 27);
        return;
    }
    if (band == Band::C) {
        const uint32_t pick = pregnant ? drawOf5() : drawOf3();
        const int tool = kChairTools[pick];
        list.push_back(open(tool) ? tool : 27);
        return;
    }
    const uint32_t pick = pregnant ? drawOf4() : drawOf5();
    const int tool = kChairTools[pick];
    // 27 leads both when it is drawn and when the drawn tool is closed, so a draw of 23 while 23
    // is closed gives 27, then 26 if that is open.
    if (pick == 4 || !open(tool)) {
        list.push_back(27);
        if (open(26)) list.push_back(26);
        return;
    }
    list.push_back(tool);
    // The second tool: the first column on a coin of 1 when open, else the second when open.
    int onCoin = 0;
    int otherwise = 0;
    switch (tool) {
        case 23:
            onCoin = 24;
            otherwise = 27;
            break;
        case 24:
            onCoin = 27;
            otherwise = 28;
            break;
        case 28:
            onCoin = 24;
            otherwise = 27;
            break;
        default:
            onCoin = 27;
            otherwise = 24;
            break;  // 26
    }
    // For tool 23, a coin of 1 adds 24 if open, otherwise 27 if open. A coin of 0 never tries 24,
    // so with 27 closed the list keeps one tool.
    if (drawOf2() == 1 && open(onCoin)) {
        list.push_back(onCoin);
    } else if (open(otherwise)) {
        list.push_back(otherwise);
    }
}

void addBedTools(std::vector<int>& list, Band band, bool pregnant, const IsOpen& open) {
    if (band != Band::D) {
        const uint32_t pick = pregnant ? drawOf4() : drawOf3();
        const int tools[] = {21, 22, 30};
        // A pick of 3 comes up only for a pregnant customer and means 25; pick < 3 is tested first
        // because tools has three entries.
        list.push_back(pick < 3 && open(tools[pick]) ? tools[pick] : 25);
        return;
    }
    const uint32_t pick = drawOf4();
    // A closed first tool falls through to the last branch: pick 0 with 21 closed gives 25, then
    // 30 if open, while pick 2 with 30 closed gives 25 alone.
    if (pick == 0 && open(21)) {
        list.push_back(21);
        if (open(22)) list.push_back(22);
    } else if (pick == 1 && open(22)) {
        list.push_back(22);
        if (open(25)) list.push_back(25);
    } else if (pick == 2 && open(30)) {
        list.push_back(30);
        if (open(25)) list.push_back(25);
    } else {
        list.push_back(25);
        if (open(30)) list.push_back(30);
    }
}

void addExtras(std::vector<int>& list, Band band, bool bed, const IsOpen& open) {
    if (band == Band::A) return;
    const bool ofFive = bed && (band == Band::B || band == Band::D);
    const uint32_t pick = ofFive ? drawOf5() : drawOf4();
    // A pick of 4 matches no extra and counts as not taken; testing it first keeps the index
    // inside kExtras.
    const bool taken = pick < 4 && open(kExtras[pick]);
    switch (band) {
        case Band::A:
        case Band::B:
            list.push_back(taken ? kExtras[pick] : 31);
            return;
        case Band::C:
            if (!bed) {
                if (taken && pick == 3) {
                    list.push_back(29);
                    return;
                }
                // The coin is drawn whether or not the pick is open.
                const bool coin = drawOf2() == 1;
                if (!taken) {
                    list.push_back(coin ? 31 : 32);
                } else if (pick == 2) {
                    list.push_back(coin ? 34 : 32);
                } else {
                    list.push_back(coin ? kExtras[pick] : 31);
                }
                return;
            }
            if (!taken) {
                list.push_back(31);
                return;
            }
            {
                const bool coin = drawOf2() == 1;
                if (pick == 3) {
                    list.push_back(coin ? 31 : 29);
                } else if (pick == 2) {
                    list.push_back(coin ? 34 : 32);
                } else {
                    list.push_back(coin ? kExtras[pick] : 31);
                }
            }
            return;
        case Band::D:
            // 29 goes second so that it ends the list. Pick 2 gives 34 then 32, pick 0 gives 32
            // then 31.
            if (!taken) {
                list.insert(list.end(), {31, 32});
            } else if (pick == 3) {
                list.insert(list.end(), {31, 29});
            } else {
                list.insert(list.end(), {kExtras[pick], pick == 2 ? 32 : 31});
            }
            return;
    }
}

}  // namespace

std::vector<int> tutorialList() {
    return {1, 27, 31};
}

std::vector<int> draw(int level, bool pregnant, const IsOpen& open) {
    const Band band = bandOf(level);
    std::vector<int> list;
    bool bed = false;
    if (band == Band::A) {
        if (drawOf3() != 1) {
            const uint32_t pick = drawOf5();
            list.push_back(pick < 4 && open(kExtras[pick]) ? kExtras[pick] : 31);
            return list;
        }
    } else {
        // Below level 5 nobody gets a bed, from 5 to 10 only pregnant customers can, from 11 on
        // anyone. Level 12, not pregnant, with a coin of 0, tool 22, extra pick 2 and a second
        // coin of 0 gives {4, 22, 32} when all are open.
        bed = drawOf2() == 0 && open(4) && (level > 10 || pregnant) && level >= 5;
    }
    list.push_back(bed ? 4 : 1);
    if (bed) {
        addBedTools(list, band, pregnant, open);
    } else {
        addChairTools(list, band, pregnant, open);
    }
    addExtras(list, band, bed, open);
    return list;
}

}  // namespace Phase1Needs
