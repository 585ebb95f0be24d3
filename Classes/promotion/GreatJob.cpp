#include "promotion/GreatJob.h"

#include "scene/Create.h"

GreatJob* GreatJob::create() {
    return ek::createWithInit<GreatJob>();
}
