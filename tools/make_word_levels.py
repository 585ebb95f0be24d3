#!/usr/bin/env python3
"""Writes the word puzzle's level and bonus-word files into Resources/.

Every level is built from one base word: its letters, shuffled, are the wheel ("WORDS"), and the
level words ("SPELL") are the words of the list below that can be spelled from the wheel, each
letter used at most as often as the wheel holds it. The first 100 levels take the base words listed
below; the later ones (up to 1000, ten maps of 100) go round the list's words of five to eight
letters that give at least four level words, in a fixed shuffled order, each time with a new wheel. Early levels keep few short words; later ones
take more and longer ones. The bonus-word file ("extra") holds every word of the list, so a word
that is not a level word of the level still counts as a bonus word there. The output depends only
on this file (fixed seeds).

Usage: tools/make_word_levels.py [--check]   (--check: exit 1 when Resources/ is out of date)
"""

import json
import os
import random
import sys
from collections import Counter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RESOURCES = os.path.join(ROOT, "Resources")
LEVEL_FILE = os.path.join(RESOURCES, "Worldlevel_2.json")
BONUS_FILE = os.path.join(RESOURCES, "World_extrawords.json")
LEVELS = 1000
LISTED_LEVELS = 100

WORDS = """
act ant ape apt arc are arm art ash ate awe bad bag ban bar bat bay bed bee bet bid big bin bit
boa bog bow box boy bud bug bun bus but buy cab can cap car cat cod cog cot cow cry cub cue cup
cut dab dad dam day den dew did die dig dim din dip doe dog dot dry due dug ear eat ebb egg ego
elf elk elm end era eve ewe eye fan far fat fed fee few fig fin fir fit fix fly foe fog for fox
fry fun fur gap gas gel gem get gin god got gum gun gut guy had ham has hat hen her hid him hip
his hit hog hop hot how hue hug hum hut ice icy ill ink inn ion ire its jab jam jar jaw jet jog
joy jug keg key kid kin kit lab lad lap law lay led leg let lid lie lip lit log lot low mad man
map mat may men met mid mix mob mop mud mug nap net new nod nor not now nut oak oar oat odd ode
off oil old one opt orb ore our out owl own pad pal pan par pat paw pay pea pen pet pie pig pin
pit pod pot pub pun pup put rag ram ran rap rat raw ray red rib rid rim rip rob rod rot row rub
rug run rut rye sad sag sat saw say sea see set sew she shy sip sir sit six ski sky sly sob sod
son sow soy spa spy sub sun tab tag tan tap tar tea ten tie tin tip toe ton top tow toy try tub
tug two urn use van vet via vow wag war was wax way web wed wet who why wig win wit woe won wow
yak yam yes yet you zip zoo
able ache acre aged aide also arch area army aunt bake bald bale band bank bare bark barn base
bath bead beak beam bean bear beat bird bite blue boat bold bolt bone book boot bore born bred
cake calm came camp cane cape card care cart case cast cave coat code cold cone cope core cost
crab dare dark darn dart date dean dear dent desk dine dire dirt dome done dose dote dove down
drag draw drip drop earn east edit fade fair fame fare farm fast fate fear feat file fine fire
firm fist five fond font fore form fort gate gear gilt goat gold gone grin grip hare harm hate
head heal heap hear heat herd hero hide hint hire hold hole home hope horn hose host idea inch
iron item kite lace lake lamp lane late lead leaf lean line lion list load loan lone lord lore
lost mare mate meal mean meat mend mild mile mind mine mint mist mode mole more most name near
neat nest nose note once open oven pace pale pane part pear pine plan plot pole pond pore port
post race rage rain rate read real rent rest ride rind ripe rise road roam role rope rose rust
sail sale salt same sand sane seal seat sent side sign silt sing site slot snap sole some sore
sort spin spot star stem step tail tale tame tape tear tend tent term tide tile time tire toad
told tone tore torn tour trap tree trim trip tune vale vase vein vine vote wade wake wand ward
ware warm wash wave wide wind wine wire wise word wore worn
about actor after alert alien alone alter angel anger apron arise aside baker beard beast began
bread break cable canoe cater cedar chain chair chart cheat crane cream crate dance dealt diner
dream drone earth eaten enter fairy field fiend flame flute forty grade grain great heart horse
hotel inert inlet irate later learn least lemon liner loser meant metal miner model money mount
noise north notes ocean olive opera other pilot plane plant plate pride prune raise reach react
realm rinse roast route saint salon scare score shade share shine shore siren slate smart snare
solar spear spine spite stain stair stale stare steal stern stone store storm stove table taken
tamer tears tenor tiger toast tower trace trade train treat trend trial tribe tried unite urban
water
ardent artist barter binder caster closet corner crates dancer darken demons detail dinner
dreams driver easter eatery either empire enrage garden gentle hamper hornet insert island
lament master meteor mother orange parent pastel pirate planet player poster rental repaint
resort salmon senior silent silver sister stable strain stream string tinsel toaster treaty
winter
"""

# Base words of the levels, shortest first; each gives the wheel of one level.
BASES = """
cat tea arm bat own pan rat pal tan ten
ate ear art net pea tap tip top owl pot
note rate time tale race lane care dear rose east
stare heart tears least alert irate crane learn pride enter
stone tiger train plate saint actor alien angel later trace
paint stair score shore metal dream grain north ocean water
planet master silent garden parent insert winter corner resort salmon
painter diamond teacher printer monster strange elastic general notable
trainer mansion captain lantern cartoon pattern thunder kitchen weather mustard tornado
triangle relation dinosaur elephant together creation reaction strainer calendar painters
""".split()


def spellable(word, wheel):
    need = Counter(word)
    have = Counter(wheel)
    return all(have[c] >= n for c, n in need.items())


def level_words(base, level, vocabulary):
    found = [w for w in vocabulary if spellable(w, base)]
    # Short levels first: a few words early, up to 12 from level 60 on.
    limit = 3 if level <= 10 else 5 if level <= 30 else 8 if level <= 60 else 12
    found.sort(key=lambda w: (-len(w), w))
    chosen = [base] if base in found else []
    for w in found:
        if len(chosen) >= limit:
            break
        if w not in chosen:
            chosen.append(w)
    chosen.sort(key=lambda w: (len(w), w))
    return chosen


def build():
    vocabulary = sorted(set(WORDS.split()))
    bases = [b for b in BASES if 3 <= len(b) <= 8]
    assert len(bases) >= LISTED_LEVELS
    later = [w for w in vocabulary if 5 <= len(w) <= 8 and len(level_words(w, LEVELS, vocabulary)) >= 4]
    random.Random(1000).shuffle(later)
    levels = {}
    rng = random.Random(2026)
    for n in range(1, LEVELS + 1):
        base = bases[n - 1] if n <= LISTED_LEVELS else later[(n - LISTED_LEVELS - 1) % len(later)]
        letters = list(base)
        rng.shuffle(letters)
        words = level_words(base, n, vocabulary + [base])
        assert 1 <= len(words) <= 20, (n, base, words)
        levels["LEVEL_%d" % n] = {"SPELL": [w.upper() for w in words], "WORDS": "".join(letters).upper()}
    bonus = {"extra": vocabulary}
    return (json.dumps(levels, indent=1) + "\n", json.dumps(bonus, indent=1) + "\n")


def main():
    check = "--check" in sys.argv[1:]
    outputs = dict(zip((LEVEL_FILE, BONUS_FILE), build()))
    stale = []
    for path, text in outputs.items():
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            stale.append(path)
            if not check:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
    if check and stale:
        print("word levels out of date: " + ", ".join(os.path.relpath(p, ROOT) for p in stale))
        return 1
    print("word levels: %d levels, %d written" % (LEVELS, len(stale)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
