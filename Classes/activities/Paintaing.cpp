/*
 * Lays out a palette and one randomly chosen picture, then turns taps into colour choices or
 * fills. Pictures are described by constant tables, and CreatePainting copies the chosen entry
 * into sprites and a parallel list of painted flags. touchBegan tries the palette first, then the
 * parts, and starts the success when the count of painted parts reaches the picture's requirement.
 */
#include "activities/Paintaing.h"

#include <cstdio>

#include "core/Effects.h"
#include "core/PixelCollision.h"
#include "core/Sounds.h"
#include "platform/Seams.h"
#include "scene/Create.h"
#include "scene/Sprite.h"

namespace {

// The index is shared with the button pictures, so entry i must be the colour shown by button i.
const ek::Color3B kPalette[Paintaing::kColours] = {
    {0, 194, 230}, {206, 243, 49},  {255, 105, 66},  {255, 227, 90},
    {239, 0, 255}, {255, 130, 132}, {115, 117, 115}, {255, 0, 206},
};

// The index in these tables is both the picture file's number and the order of adding, so
// reordering entries changes which part lies on top.
const ek::Vec2 kPicture0[] = {{632, 420}, {632, 414}, {639, 254}, {588, 232}};
const ek::Vec2 kPicture1[] = {{624, 396}, {532, 419}, {597, 467}, {690, 318}, {747, 381}, {633, 402},
                              {518, 478}, {547, 549}, {722, 518}, {552, 258}, {729, 230}};
const ek::Vec2 kPicture2[] = {{616, 316}, {663, 415}, {664, 415}, {664, 415},
                              {495, 334}, {478, 417}, {520, 423}, {489, 369}};
const ek::Vec2 kPicture3[] = {{511, 465}, {528, 437}, {578, 392}, {657, 339}, {654, 338}, {580, 441}};

// count must equal the length of parts, because the building loop reads that many positions.
// required may be lower, as with 10 of 11, so that some parts can stay unpainted.
struct Picture {
    const ek::Vec2* parts;
    int count;
    int required;
    float scale;
};
const Picture kPictures[] = {
    {kPicture0, 4, 4, 1.38f},
    {kPicture1, 11, 10, 1.0f},
    {kPicture2, 8, 6, 1.0f},
    {kPicture3, 6, 5, 1.0f},
};

}  // namespace

Paintaing* Paintaing::create() {
    return ek::createWithInit<Paintaing>();
}

bool Paintaing::buildActivity() {
    addSprite("Ph4_PaintPopup.png", ek::Vec2(580, 388));
    addSprite("Ph4_PaintWhitePaper.png", ek::Vec2(629, 375));
    createTimerPanel();
    CreateSidePanel();
    CreatePainting(static_cast<int>(ek::Random::arc4random() & 3));
    return true;
}

void Paintaing::CreateSidePanel() {
    ek::Vec2 at(288, 547);
    // Button 0 lands at (288, 547), 1 at (388, 547), 2 at (288, 447) and 7 at (388, 247).
    for (int i = 0; i < kColours; ++i) {
        char file[48];
        std::snprintf(file, sizeof file, "Ph4_Painting_Color%d.png", i);
        _buttons[i] = addSprite(file, at);
        _palette[i] = kPalette[i];
        // Two to a row, rows 100 apart from the top.
        at = i % 2 == 0 ? ek::Vec2(at.x + 100, at.y) : ek::Vec2(288, at.y - 100);
    }
}

void Paintaing::CreatePainting(int type) {
    // The mask keeps the table index within 0 to 3: 5 becomes 1.
    _type = type & 3;
    const Picture& picture = kPictures[_type];
    for (int i = 0; i < picture.count; ++i) {
        char file[48];
        std::snprintf(file, sizeof file, "Ph4_Painting_Image%d_%d.png", _type, i);
        ek::Sprite* part = addSprite(file, picture.parts[i], 10);
        part->setScale(picture.scale);
        _parts.push_back(part);
        _painted.push_back(false);
    }
    _required = picture.required;
    // A colour is current from the start, so a part can be filled before a button is tapped.
    _colour = _palette[0];
}

void Paintaing::touchBegan() {
    for (int i = 0; i < kColours; ++i) {
        if (!boxHolds(_buttons[i])) continue;
        playSFXX("color select tap.mp3");
        TapEffect(_buttons[i]);
        _colour = _palette[i];
        return;
    }
    const ek::Vec2 world = convertToWorldSpace(lastTouch);
    // Goes from the last part added to the first, so upper parts are tried before those they
    // cover. Skipping painted ones means a part is counted once and keeps its first colour.
    for (int i = getPartCount() - 1; i >= 0; --i) {
        if (_painted[i] || !PixelCollision::getInstance()->collidesWithPoint(_parts[i], world, false))
            continue;
        playSFXX("color fill tap.mp3");
        // Taps between the success and the report still fill; only the count reaching the
        // requirement starts it.
        if (++_paintedCount == _required) runSuccess(0.0f, 2.0f, true);
        _painted[i] = true;
        _parts[i]->setColor(_colour);
        return;
    }
}
