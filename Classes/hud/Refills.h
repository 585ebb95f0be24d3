// Wall-clock waits that survive closing the program: the toy refill (one toy per 180 s up to 50), the
// named five-minute waits of the store, and the stamp of the first launch.
//
// A stamp is five int settings (month 0-11, day of the month, hour, minute, second) of the local time.
// The toy refill's stamp also keeps its year ("ShopGlobalTimerSavedYear1", e.g. 2027); the others
// have none. The elapsed time rebuilds the stamp in its year, or in the current year when it has none,
// normalising out-of-range fields (a stamp never written, month 0 day 0, is the last day of December
// of the year before). A toy stamp from before the year was kept, in a later month than now, is read
// as last year's, so a refill stamped in December still credits in January; the named waits take the
// stamp as it falls. A stamp after now (a clock set back) credits nothing. The clock comes from
// ek::Time.
#pragma once

#include <string>

// Credits the toys earned since the refill stamp (one daily saga point per whole period) and answers
// the seconds already spent of the current period, 0 to 180 (180 once the stamp has been renewed), or
// 0 when the balance is already 50 or more.
float InitToysUsingTime();
// Restarts the toy refill period from now (the balance strip, with 50 toys or more and at each toy it
// adds).
void stampToyRefill();

// Starts or restarts the wait of `name`; "TimeOver_<name>" is left as it is.
void setSystemTime(const std::string& name);
// Seconds left of the wait of `name`: 300 down to 0 while it runs, 300 again once it is over, and more
// than 300 when the stamp lies after now (a December stamp read in January, a clock set back). Sets
// "TimeOver_<name>" once 300 s have passed.
float getSystemTime(const std::string& name);

// Stores the first-launch stamp ("ShopGlobalTimerSaved..."); nothing reads it back.
void setTime();
