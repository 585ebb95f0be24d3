// wireScreens: sets the core's screen hooks (core/ScreenHooks.h) to the screens that answer them. The
// application object calls it first thing at launch; tests that build screens without launching call
// it in their set-up. Calling it again changes nothing.
#pragma once

void wireScreens();
