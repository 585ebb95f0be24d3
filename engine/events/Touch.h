// Touch: one finger's contact, in design coordinates (bottom-left origin).
#pragma once

#include "base/Ref.h"
#include "base/Types.h"

namespace ek {

class Touch : public Ref {
public:
    Touch() = default;
    // Sets the current point (design coordinates); the first call also sets the start point.
    void setTouchInfo(int id, const Vec2& location);

    int getID() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }
    // Screen coordinates (top-left origin) of the current and start points.
    Vec2 getLocationInView() const;
    Vec2 getStartLocationInView() const;

private:
    int _id = 0;
    bool _started = false;
    Vec2 _location;
    Vec2 _previous;
    Vec2 _start;
};

}  // namespace ek
