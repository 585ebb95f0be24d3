// AppLife: starting and ending the application on the desktop host, as the Android glue and the phone
// do, for the script run and the soak alike.
//
// launchApp() makes the director's view 1024 x 768, calls the entry function and the application's
// launch routine; false when it does not launch. endApp() stores the settings and ends the director
// and the HTTP client (the application object goes with them); a new launchApp() starts afresh on the
// same data folder. closeStore() also lets go of the settings store once its file is written, so that
// the next start reads it back from the file, as a new process does.
#pragma once

#include "StandInNetwork.h"

namespace desktop {

bool launchApp();
void endApp(StandInNetwork& network);
void closeStore();

}  // namespace desktop
