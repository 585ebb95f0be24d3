// AlertPopup: the one-button notice about ads and the connection.
//
// Minimal for now: a layer named "InternetPopup" that keeps the text and layout code it was given.
// The bridge opens it offline and when a download cannot go on; the full popup (frame, header,
// icon, OK button, touch handling) replaces this.
#pragma once

#include <string>

#include "scene/Layer.h"

class AlertPopup : public ek::Layer {
public:
    static AlertPopup* create();
    bool init() override;

    // Stores the text and the layout code (0: with the internet icon).
    void SetTextName(const std::string& text, int layout);
    const std::string& getTextName() const { return _text; }
    int getLayout() const { return _layout; }

private:
    std::string _text;
    int _layout = 0;
};
